// VORTEN table views: registering the table windows with the tables.
//
// The tables show their windows through the abstract interface of tables/TableWindow.h.
// The desktop program calls RegisterTableWindows once at start-up with its MDI area: from
// then on a table's Show opens a child window of that area (a modal dialog for ShowModal,
// a borderless panel inside the table's FormParent when it has one); chart-bearing tables
// get the window with the chart and the file and clipboard commands.
#pragma once

#include <functional>
#include <vector>

class QMdiArea;

namespace vorten {

class TGridTable;

/// Table windows become child windows of area (which must outlive the open windows).
void RegisterTableWindows(QMdiArea* area);
/// Table windows are no longer created (the open ones stay until their tables close them).
void UnregisterTableWindows();

/// Stores the entry of the current cell of every open table window, as leaving the cell
/// does (before a save, a run or a unit switch, which do not move the focus). False, after
/// the window's message and with that window in front, when an entry cannot be stored.
bool CommitTableWindows();

/// Called after every change a table window makes to its table (an entry, a choice, a
/// row command, a paste, rows read, an undo or redo); an empty function calls nothing.
void SetTableEditNotice(std::function<void()> notice);
/// A table window changed its table (for the windows themselves).
void NotifyTableEdited();

/// The width of the widest child window that one of the tables opens in (all its columns
/// shown), worked out without opening any; for the main window's first size.
int WidestTableWindow(const std::vector<TGridTable*>& tables);

}  // namespace vorten
