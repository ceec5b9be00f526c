// Fuzz target: the expression evaluator on arbitrary bytes. An entry either gives a finite
// value or raises one of the program's own errors; anything else (a crash, a sanitizer
// report, another exception, a hang) is a finding.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/Errors.h"
#include "tables/Evaluator.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view entry(reinterpret_cast<const char*>(data), size);
  try {
    if (!std::isfinite(vorten::EvaluateExpression(entry))) __builtin_trap();
  } catch (const vorten::EVortenError&) {
  }
  try {
    if (!std::isfinite(vorten::EvaluateOperand(entry))) __builtin_trap();
  } catch (const vorten::EVortenError&) {
  }
  return 0;
}
