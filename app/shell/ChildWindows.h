// VORTEN desktop program: where the main window's child windows open and how they are
// arranged, over any MDI area.
//
// A child window opens inside the work area: when it first shows, one that is larger than
// the area and may be resized is made as large as the area, and one that lies partly
// outside is moved in (a window larger than the area, that keeps its size, goes to the top
// left corner). Table windows place themselves (beside the window that opened them), and a
// window given its place by the program (KeepPlace) keeps it.
//
// The keys of a child window's own menu (Ctrl+F4 and Ctrl+W for Close) work only while that
// menu is open: they are the main window's Window > Close, the same for every child window.
//
// Cascade keeps every window's size: the windows that are neither minimised nor maximised
// are laid from the top left, back to front, each a title bar's height further down and
// right; a window that would reach past the area starts again at the top left corner.
#pragma once

class QMdiArea;
class QMdiSubWindow;

namespace vorten {

/// From now on the area's child windows open inside it and leave Ctrl+F4 and Ctrl+W to the
/// main window (see above).
void KeepChildWindowsInside(QMdiArea* area);

/// The window keeps the place the program gives it when it shows (it is not moved in).
void KeepPlace(QMdiSubWindow* window);

/// Makes a window no larger than its area (as far as it may be resized) and moves it inside.
void MoveInside(QMdiSubWindow* window);

/// Window > Cascade, keeping each window's size.
void CascadeKeepingSizes(QMdiArea* area);

}  // namespace vorten
