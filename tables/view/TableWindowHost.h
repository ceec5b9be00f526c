// VORTEN table views: a table window as the tables see it (ITableWindow).
//
// TTableWindow puts a table's form (TTableForm, or TTableChartForm for a chart-bearing
// table) into its host widget:
//   Child     a QMdiSubWindow of the main window's MDI area (title, system menu and
//             minimise; it snaps to whole columns and rows when the user resizes it);
//   Modal     a dialog shown modally (opened from a modal window's sub-table button);
//   Embedded  a borderless panel at the top-left corner of the table's FormParent
//             (a QWidget* passed to the table as an opaque handle).
//
// A child window opens at its own size (never maximised, even when the active child is),
// within the MDI area, and stays within it when it grows (rows added or pasted): a table
// wider or taller than the area shows fewer columns or rows with a scroll bar; it opens beside the window that was
// active when it opened (the window that opened it: the table of a layer button, the window of a command), or where the
// area puts it, moved inside the area. Closing it brings that window back to the front. The keyboard goes to the grid's
// current cell when the window opens.
//
// Ownership: the table owns this object (TTableWindow.h, "Life of a window"). Destroying
// it lets go of the table at once and deletes the host widgets later (deleteLater), so a
// window can be closed from inside its own event handling. Closing by the user runs the
// form's close check first; when it passes, the table is told (WindowClosed) and this
// object is destroyed.
#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

#include "tables/TableWindow.h"

class QMdiArea;
class QMdiSubWindow;
class QDialog;
class QWidget;

namespace vorten {

class TTableForm;
struct TDraggedEdges;

class TTableWindow : public ITableWindow {
public:
  TTableWindow(TGridTable& table, TTableWindowKind kind, QMdiArea* area);
  ~TTableWindow() override;
  TTableWindow(const TTableWindow&) = delete;
  TTableWindow& operator=(const TTableWindow&) = delete;

  void Show() override;
  void ShowModal() override;
  bool IsModal() const override { return fModal; }
  void RequestClose() override;
  void CellChanged(int colIndex, int row) override;
  void MajorChange() override;
  void Retitle() override;
  void MoveCursor(int colIndex, int row) override;
  void PictureChanged() override;
  int FirstVisibleRow() const override { return 0; }
  /// Controls are placed over every row (the grid scrolls them with their cells).
  int VisibleRowCount() const override;
  int Width() const override;
  int Height() const override;

  /// The size of the child window a table opens in, all its columns shown and as many
  /// rows as a window shows at first, without opening it.
  static QSize ChildWindowSize(TGridTable& table);

  TTableForm* Form() const noexcept { return fForm; }
  /// The widget that holds the form (sub-window, dialog or the form itself when embedded).
  QWidget* Host() const noexcept { return fHost; }
  QMdiSubWindow* SubWindow() const;

private:
  friend class THostWatcher;
  void Open();
  void FitHost();
  void BringToFront();
  /// The user resized the sub-window: snap to whole columns and rows.
  void Snap(const QRect& before, const QRect& proposed);
  /// No larger than the area (fewer columns or rows), and moved inside it.
  void FitInside();
  /// A new child window: no larger than the area, beside its opener, inside the area.
  void Place();
  /// Close requested by the user; false refuses.
  bool Closing();

  TGridTable& fTable;
  TTableWindowKind fKind;
  QPointer<QMdiArea> fArea;
  QPointer<QWidget> fHost;
  QPointer<TTableForm> fForm;
  QPointer<QObject> fWatcher;       // child of the host: gone when the host goes first
  QPointer<QMdiSubWindow> fOpener;  // the child window active when this one opened
  QRect fGeometry;                  // the sub-window's geometry as last seen
  QRect fLastProposed;              // the last size the user proposed (a drag in progress)
  bool fModal = false;
  bool fOpened = false;
  bool fSnapping = false;
  bool fFitting = false;
  bool fActive = false;
};

}  // namespace vorten
