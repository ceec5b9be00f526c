// VORTEN table views: the size a table window snaps to when the user drags one of its edges.
#include "tables/view/WindowSizing.h"

#include <algorithm>

#include "base/Errors.h"

namespace vorten {

namespace {

int ColumnCount(const TGridGeometry& grid) { return static_cast<int>(grid.ColumnWidths.size()); }

int ColumnWidth(const TGridGeometry& grid, int column) { return grid.ColumnWidths[static_cast<std::size_t>(column)]; }

int BaseWidth(const TGridGeometry& grid, bool vScroll) {
  return grid.ChromeWidth + (vScroll ? grid.VScrollBarWidth : 0);
}

// Columns with a horizontal scroll bar while a side edge is dragged: the first
// scrolled-in column always, then columns to its right, then to its left, until none is
// left or, once the window is as wide as it usefully must be, the next would reach W.
void FitColumns(const TGridGeometry& grid, bool vScroll, int proposedWidth, TSizeCandidate& c) {
  const int n = ColumnCount(grid);
  int first = std::clamp(grid.FirstColumn, 0, n - 1);
  int width = BaseWidth(grid, vScroll) + ColumnWidth(grid, first);
  int count = 1;
  const auto fits = [&](int column) {
    return !(width >= grid.LeastWidth && width + ColumnWidth(grid, column) >= proposedWidth);
  };
  for (int column = first + 1; column < n && fits(column); ++column) {
    width += ColumnWidth(grid, column);
    ++count;
  }
  for (int column = first - 1; column >= 0 && fits(column); --column) {
    width += ColumnWidth(grid, column);
    first = column;
    ++count;
  }
  c.FirstColumn = first;
  c.ColumnsVisible = count;
  c.Width = std::max(width, grid.LeastWidth);
}

// Rows with a vertical scroll bar while the top or bottom edge is dragged: one data row,
// then one more for each further row while the window stays within H.
void FitRows(const TGridGeometry& grid, bool hScroll, int proposedHeight, TSizeCandidate& c) {
  const int rows = std::max(grid.RowCount, 1);
  int count = 1;
  while (count < rows && WindowHeightFor(grid, count + 1, hScroll) <= proposedHeight) ++count;
  c.RowsVisible = count;
  c.FirstRow = std::clamp(grid.FirstRow, 0, rows - count);
  c.Height = WindowHeightFor(grid, count, hScroll);
}

TSizeCandidate Candidate(const TGridGeometry& grid, TDraggedEdges dragged, int w, int h, bool vScroll, bool hScroll) {
  TSizeCandidate c;
  c.VScroll = vScroll;
  c.HScroll = hScroll;
  const int n = ColumnCount(grid);
  const bool sideDragged = dragged.Left || dragged.Right;
  const bool topOrBottomDragged = dragged.Top || dragged.Bottom;

  if (!hScroll) {
    c.FirstColumn = 0;
    c.ColumnsVisible = n;
    c.Width = WindowWidthFor(grid, 0, n, vScroll);
  } else if (!sideDragged) {
    c.FirstColumn = std::clamp(grid.FirstColumn, 0, n - 1);
    c.ColumnsVisible = std::clamp(grid.ColumnsVisible, 1, n - c.FirstColumn);
    c.Width = WindowWidthFor(grid, c.FirstColumn, c.ColumnsVisible, vScroll);
  } else {
    FitColumns(grid, vScroll, w, c);
  }

  if (!vScroll) {
    c.FirstRow = 0;
    c.RowsVisible = grid.RowCount;
    c.Height = WindowHeightFor(grid, grid.RowCount, hScroll);
  } else if (!topOrBottomDragged) {
    const int rows = std::max(grid.RowCount, 1);
    c.RowsVisible = std::clamp(grid.RowsVisible, 1, rows);
    c.FirstRow = std::clamp(grid.FirstRow, 0, rows - c.RowsVisible);
    c.Height = WindowHeightFor(grid, c.RowsVisible, hScroll);
  } else {
    FitRows(grid, hScroll, h, c);
  }

  const long long boundW = std::max(c.Width, w);
  const long long boundH = std::max(c.Height, h);
  c.Cost = boundW * boundH - static_cast<long long>(w) * h;
  return c;
}

}  // namespace

int WindowWidthFor(const TGridGeometry& grid, int firstColumn, int count, bool vScroll) {
  int width = BaseWidth(grid, vScroll);
  for (int column = firstColumn; column < firstColumn + count && column < ColumnCount(grid); ++column)
    width += ColumnWidth(grid, column);
  return std::max(width, grid.LeastWidth);
}

int WindowHeightFor(const TGridGeometry& grid, int rows, bool hScroll) {
  return grid.ChromeHeight + rows * grid.RowHeight + (hScroll ? grid.HScrollBarHeight : 0);
}

std::vector<TSizeCandidate> SizeCandidates(const TGridGeometry& grid, TDraggedEdges dragged, int proposedWidth,
                                           int proposedHeight) {
  if (grid.ColumnWidths.empty()) throw EVortenError(kTwoColumnsMessage);
  return {Candidate(grid, dragged, proposedWidth, proposedHeight, false, false),
          Candidate(grid, dragged, proposedWidth, proposedHeight, true, false),
          Candidate(grid, dragged, proposedWidth, proposedHeight, false, true),
          Candidate(grid, dragged, proposedWidth, proposedHeight, true, true)};
}

TSizeCandidate ChooseWindowSize(const TGridGeometry& grid, TDraggedEdges dragged, int proposedWidth,
                                int proposedHeight) {
  const std::vector<TSizeCandidate> candidates = SizeCandidates(grid, dragged, proposedWidth, proposedHeight);
  const TSizeCandidate* best = &candidates.front();
  for (const TSizeCandidate& c : candidates)
    if (c.Cost < best->Cost) best = &c;
  return *best;
}

}  // namespace vorten
