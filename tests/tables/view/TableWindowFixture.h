// Test helpers for the table windows: an MDI area with the table windows registered, a
// recording provider of boxes, and ways to reach a table's open form.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "tables/Table.h"
#include "tables/view/TableForm.h"
#include "tables/view/TableGrid.h"
#include "tables/view/TableViews.h"
#include "tables/view/TableWindowHost.h"
#include "tests/support/RecordingUi.h"

namespace vorten::test {

/// Lets queued work run (chart redraws, focus coming back) and deleted windows go.
inline void Settle() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

inline TTableWindow* WindowOf(const TGridTable& table) { return dynamic_cast<TTableWindow*>(table.Form()); }

inline TTableForm* FormOf(const TGridTable& table) {
  TTableWindow* window = WindowOf(table);
  return window ? window->Form() : nullptr;
}

class TableWindowTest : public testing::Test {
protected:
  void SetUp() override {
    area.resize(1600, 1200);
    area.show();
    RegisterTableWindows(&area);
  }
  void TearDown() override {
    UnregisterTableWindows();
    Settle();
  }

  /// Shows the table's window and returns its form.
  static TTableForm* Open(TGridTable& table) {
    table.Show();
    Settle();
    TTableForm* form = FormOf(table);
    EXPECT_NE(form, nullptr) << table.Caption();
    return form;
  }

  /// Types text into the editor of the current cell (replacing its text).
  static QLineEdit* Type(TTableForm& form, const QString& text) {
    form.Grid()->OpenEditor();
    QLineEdit* editor = form.Grid()->CurrentEditor();
    EXPECT_NE(editor, nullptr);
    if (editor) editor->setText(text);
    return editor;
  }

  /// Text the grid shows in a cell (view column, row).
  static QString Cell(TTableForm& form, int row, int column) {
    return form.Model()->index(row, column).data(Qt::DisplayRole).toString();
  }

  RecordingUi ui;
  QMdiArea area;
};

}  // namespace vorten::test
