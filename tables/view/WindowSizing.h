// VORTEN table views: the size a table window snaps to when the user drags one of its edges.
//
// A table window always shows whole columns and whole rows. When the user drags an edge
// to a proposed size W x H, four candidates are worked out, in this order: no scroll bar,
// vertical scroll bar only, horizontal scroll bar only, both. Each candidate fixes the
// first scrolled-in column and row and the numbers of columns and rows shown, and so the
// window's size; its cost is the area of the smallest rectangle holding both its size and
// W x H, less W x H. The cheapest wins (ties go to the earlier candidate). The window then
// takes that size, keeping the edge opposite the dragged one where it is.
//
// Everything here is in pixels and free of widgets, so the choice is testable alone.
#pragma once

#include <vector>

namespace vorten {

/// Edges of a window that a drag can move (a corner moves two).
struct TDraggedEdges {
  bool Left = false;
  bool Top = false;
  bool Right = false;
  bool Bottom = false;
};

/// What the choice needs to know about a window and its grid.
struct TGridGeometry {
  std::vector<int> ColumnWidths;  ///< widths of the data columns, in grid order
  int RowCount = 0;               ///< data rows
  int RowHeight = 0;              ///< height of one data row
  /// Window width besides the data columns (frame, margins, grid frame, row numbers).
  int ChromeWidth = 0;
  /// Window height besides the data rows (frame, headings, everything above and below).
  int ChromeHeight = 0;
  /// Least useful window width (the row buttons and any other fixed content must fit).
  int LeastWidth = 0;
  int VScrollBarWidth = 0;
  int HScrollBarHeight = 0;
  // The grid as it is now.
  int FirstColumn = 0;
  int ColumnsVisible = 0;
  int FirstRow = 0;
  int RowsVisible = 0;
};

/// One way of showing the grid, and the window size it gives.
struct TSizeCandidate {
  bool VScroll = false;
  bool HScroll = false;
  int FirstColumn = 0;
  int ColumnsVisible = 0;
  int FirstRow = 0;
  int RowsVisible = 0;
  int Width = 0;
  int Height = 0;
  long long Cost = 0;
};

/// "There must be at least 2 columns in grid": a grid of the row numbers alone.
inline constexpr const char* kTwoColumnsMessage = "There must be at least 2 columns in grid";

/// The four candidates for a proposed size, in the order above (EVortenError with
/// kTwoColumnsMessage when the grid has no data column).
std::vector<TSizeCandidate> SizeCandidates(const TGridGeometry& grid, TDraggedEdges dragged, int proposedWidth,
                                           int proposedHeight);

/// The cheapest candidate.
TSizeCandidate ChooseWindowSize(const TGridGeometry& grid, TDraggedEdges dragged, int proposedWidth,
                                int proposedHeight);

/// Width of the window for the columns firstColumn .. firstColumn + count - 1 (at least
/// the least useful width), and height for count rows, with or without scroll bars.
int WindowWidthFor(const TGridGeometry& grid, int firstColumn, int count, bool vScroll);
int WindowHeightFor(const TGridGeometry& grid, int rows, bool hScroll);

}  // namespace vorten
