// VORTEN desktop program: the program's own resources (icons). The shell is a static
// library, so its resources are registered by a call, not by a static initialiser that the
// linker would drop.
#pragma once

namespace vorten {

/// Registers the icons under ":/icons/" (once; later calls do nothing).
void InitShellResources();

}  // namespace vorten
