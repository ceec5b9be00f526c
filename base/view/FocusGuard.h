// VORTEN base views: one guard for every entry that pulls the focus back after refusing it.
//
// A table cell or a numeric field that refuses its entry shows a box and then takes the
// focus back (at the next turn of the event loop). While that happens, the focus passes
// through other windows and fields; their own checks must not run then, or two windows
// that both hold a bad entry would pull the focus to and fro for ever. The owner that is
// bringing the focus back is recorded here; every other check stands aside until it is done.
#pragma once

class QObject;

namespace vorten {

/// The focus is being brought back to an entry of another owner than `self`.
bool FocusRestoringElsewhere(const QObject* self);
/// Owner starts bringing the focus back (the box is about to be shown).
void BeginFocusRestore(const QObject* owner);
/// The focus is back (or the owner is gone).
void EndFocusRestore(const QObject* owner);

}  // namespace vorten
