// VORTEN desktop program: the Window menu's list of child windows and the arrangement of
// minimised ones, over any MDI area.
#pragma once

class QAction;
class QMdiArea;
class QMenu;

namespace vorten {

/// Fills the menu's list of child windows after the separator: an entry per window (at
/// most 50), numbered, the active one checked; choosing one brings it to the front. The
/// separator shows only when there is a window.
void FillWindowList(QMenu* menu, QAction* separator, QMdiArea* area);

/// Puts the minimised child windows in a row along the bottom of the area, left to right,
/// in further rows above when one is full.
void ArrangeIcons(QMdiArea* area);

}  // namespace vorten
