// Test helper: a table window without widgets that records what the table tells it.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tables/Table.h"
#include "tables/TableWindow.h"

namespace vorten {

struct FakeWindowLog {
  int created = 0;
  std::vector<TTableWindowKind> kinds;
  std::vector<std::pair<int, int>> cellChanges;
  int majorChanges = 0;
  int retitles = 0;
  int closeRequests = 0;
  int destroyed = 0;
  std::vector<std::pair<int, int>> cursorMoves;
};

class FakeTableWindow : public ITableWindow {
public:
  FakeTableWindow(TGridTable& table, TTableWindowKind kind, std::shared_ptr<FakeWindowLog> log)
      : fTable(table), fKind(kind), fLog(std::move(log)) {}
  ~FakeTableWindow() override { ++fLog->destroyed; }

  // Opening: the window shows up to 10 rows and attaches itself, as the real one does.
  void Show() override { Open(); }
  void ShowModal() override {
    fModal = true;
    Open();
  }
  bool IsModal() const override { return fModal; }
  void RequestClose() override { ++fLog->closeRequests; }
  void CellChanged(int colIndex, int row) override { fLog->cellChanges.emplace_back(colIndex, row); }
  void MajorChange() override { ++fLog->majorChanges; }
  void Retitle() override {
    ++fLog->retitles;
    title = fTable.WindowCaption();
  }
  void MoveCursor(int colIndex, int row) override { fLog->cursorMoves.emplace_back(colIndex, row); }
  void PictureChanged() override {}
  int FirstVisibleRow() const override { return 0; }
  int VisibleRowCount() const override { return fTable.RowCount() < 10 ? fTable.RowCount() : 10; }
  int Width() const override { return 640; }
  int Height() const override { return 480; }

  TTableWindowKind Kind() const { return fKind; }
  std::string title;

private:
  void Open() {
    if (fOpened) return;
    fOpened = true;
    title = fTable.WindowCaption();
    fTable.AttachWindow();
  }
  TGridTable& fTable;
  TTableWindowKind fKind;
  std::shared_ptr<FakeWindowLog> fLog;  // shared: a window may outlive the factory
  bool fModal = false;
  bool fOpened = false;
};

// Registers a factory of fake windows for the life of the object.
class FakeWindowFactory {
public:
  FakeWindowFactory() {
    SetTableWindowFactory([shared = fShared](TGridTable& table, TTableWindowKind kind) {
      ++shared->created;
      shared->kinds.push_back(kind);
      return std::make_unique<FakeTableWindow>(table, kind, shared);
    });
  }
  ~FakeWindowFactory() { SetTableWindowFactory(nullptr); }
  FakeWindowFactory(const FakeWindowFactory&) = delete;
  FakeWindowFactory& operator=(const FakeWindowFactory&) = delete;

private:
  std::shared_ptr<FakeWindowLog> fShared = std::make_shared<FakeWindowLog>();

public:
  FakeWindowLog& log = *fShared;
};

}  // namespace vorten
