// VORTEN base views: one guard for every entry that pulls the focus back after refusing it.
#include "base/view/FocusGuard.h"

namespace vorten {

namespace {
const QObject* gRestoring = nullptr;
}

bool FocusRestoringElsewhere(const QObject* self) { return gRestoring && gRestoring != self; }

void BeginFocusRestore(const QObject* owner) { gRestoring = owner; }

void EndFocusRestore(const QObject* owner) {
  if (gRestoring == owner) gRestoring = nullptr;
}

}  // namespace vorten
