// VORTEN tables: the abstract window of a grid table.
//
// A table "shows its window" through this interface; the view layer implements it with
// real widgets and registers a factory with SetTableWindowFactory. The model never knows
// the widget class, so every rule of the tables is testable without a display.
//
// Life of a window:
//   1. TGridTable::Show / ShowModal asks the factory for a window (when the table has
//      none), records it, raises the row count to MinRows and calls the window's Show or
//      ShowModal.
//   2. The window, while it opens, works out its first visible row and visible row count
//      and calls TGridTable::AttachWindow(): from then on the table's cell and structure
//      notifications go to the window and the columns keep control descriptions for it.
//   3. When the user closes the window (its close checks passed), the window calls
//      TGridTable::WindowClosed(), which releases the controls, disconnects the
//      notifications and hands the window object back to the caller to dispose of. A
//      window being closed from inside its own event handling must defer its deletion.
//   4. TGridTable::Hide, Update and the table's destruction destroy the window object
//      directly; its destructor closes the window without running close checks.
//
// With no factory registered (tests without a fake, the command-line runner), Show and
// ShowModal create no window and change nothing: FormVisible stays false.
#pragma once

#include <functional>
#include <memory>

namespace vorten {

class TGridTable;

/// How a table window is placed.
enum class TTableWindowKind {
  Child,     ///< child window of the main window, normal state
  Embedded,  ///< embedded without border at the top-left corner of the table's FormParent
  Modal,     ///< ordinary window shown modally
};

class ITableWindow {
public:
  virtual ~ITableWindow() = default;

  /// Shows the window (modeless or embedded) or brings it to the front.
  virtual void Show() = 0;
  /// Shows the window modally; returns when it has closed.
  virtual void ShowModal() = 0;
  /// True while the window is being shown modally.
  virtual bool IsModal() const = 0;
  /// Asks the window to close; its close checks run and may refuse.
  virtual void RequestClose() = 0;

  /// A cell value changed (column index of the table, row).
  virtual void CellChanged(int colIndex, int row) = 0;
  /// The table's structure changed (rows, columns, units, definition read).
  virtual void MajorChange() = 0;
  /// The caption (IDPath) changed.
  virtual void Retitle() = 0;
  /// A control over cell (column index, row) got the focus: move the grid cursor there.
  virtual void MoveCursor(int colIndex, int row) = 0;
  /// The help picture changed.
  virtual void PictureChanged() = 0;

  /// Handle under which the columns keep their controls (ColControlParent).
  virtual const void* ControlParent() const { return this; }
  /// First data row scrolled into view and the number of data rows shown.
  virtual int FirstVisibleRow() const = 0;
  virtual int VisibleRowCount() const = 0;
  /// Width of the window in pixels.
  virtual int Width() const = 0;
  virtual int Height() const = 0;
};

using TTableWindowFactory = std::function<std::unique_ptr<ITableWindow>(TGridTable& table, TTableWindowKind kind)>;

/// Registers the factory of the view layer (an empty function unregisters it).
void SetTableWindowFactory(TTableWindowFactory factory);
/// The registered factory (empty when none).
const TTableWindowFactory& TableWindowFactory();

}  // namespace vorten
