// VORTEN table views: registering the table windows with the tables.
#include "tables/view/TableViews.h"

#include <QMdiArea>
#include <QPointer>
#include <algorithm>

#include "tables/view/TableForm.h"
#include "tables/view/TableWindowHost.h"

namespace vorten {

void RegisterTableWindows(QMdiArea* area) {
  // The factory outlives this call. Through the QPointer it sees a null area once the area is
  // destroyed; from then on no child windows are made, while modal and embedded ones open without
  // an area.
  QPointer<QMdiArea> target = area;
  SetTableWindowFactory([target](TGridTable& table, TTableWindowKind kind) -> std::unique_ptr<ITableWindow> {
    if (kind == TTableWindowKind::Child && !target) return nullptr;
    return std::make_unique<TTableWindow>(table, kind, target.data());
  });
}

void UnregisterTableWindows() { SetTableWindowFactory(nullptr); }

// Stops at the first window that refuses, so later windows are not committed.
bool CommitTableWindows() {
  for (TTableForm* form : TTableForm::OpenForms())
    if (!form->LeaveCell()) return false;
  return true;
}

namespace {
// A function-local static, made on first use and kept for the program's lifetime.
std::function<void()>& EditNotice() {
  static std::function<void()> notice;
  return notice;
}
}  // namespace

void SetTableEditNotice(std::function<void()> notice) { EditNotice() = std::move(notice); }

void NotifyTableEdited() {
  if (EditNotice()) EditNotice()();
}

// Null tables are skipped; an empty list gives 0.
int WidestTableWindow(const std::vector<TGridTable*>& tables) {
  int widest = 0;
  for (TGridTable* table : tables)
    if (table) widest = std::max(widest, TTableWindow::ChildWindowSize(*table).width());
  return widest;
}

}  // namespace vorten
