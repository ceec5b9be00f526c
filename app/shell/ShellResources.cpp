// VORTEN desktop program: registration of the program's own resources.
#include "app/shell/ShellResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE names a function of the global namespace.
static void InitShellIcons() { Q_INIT_RESOURCE(ShellIcons); }

namespace vorten {

void InitShellResources() {
  static const bool done = (InitShellIcons(), true);
  (void)done;
}

}  // namespace vorten
