// Test helper: the message of the program's own exception that a call raises.
#pragma once

#include <string>

#include "base/Errors.h"

namespace vorten {

/// The message of the EVortenError (or subclass) that f raises; empty when it raises none.
template <class F>
std::string MessageOf(F&& f) {
  try {
    f();
  } catch (const EVortenError& e) {
    return e.what();
  }
  return {};
}

}  // namespace vorten
