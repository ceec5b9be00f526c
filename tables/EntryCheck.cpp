// VORTEN tables: the checks of an entered number against the limits of its field.
#include "tables/EntryCheck.h"

#include <cmath>

#include "base/Errors.h"
#include "base/NumberFormat.h"
#include "tables/Evaluator.h"
#include "tables/Table.h"

namespace vorten {

// Rules are tested in the header's order, so the first broken rule decides the refusal. For
// example, with Min 0 excluded and IntegerOnly set, 0.5 is NotInteger rather than NotAbove. The
// negated test on Max also catches a not-a-number value that slips past the other tests.
TEntryRefusal EntryRefusal(long double value, const TEntryLimits& limits) {
  if (limits.IntegerOnly && value != std::trunc(value)) return TEntryRefusal::NotInteger;
  if (limits.MinExclusive && value <= limits.Min) return TEntryRefusal::NotAbove;
  // When Min is excluded and the value lies above it, this test cannot fail, so an excluded
  // minimum only ever yields NotAbove.
  if (value < limits.Min) return TEntryRefusal::BelowMinimum;
  if (!(value <= limits.Max)) return TEntryRefusal::AboveMaximum;
  return TEntryRefusal::None;
}

// NotInteger also receives Min here, but its message does not use the limit text.
long double RefusedLimit(TEntryRefusal refusal, const TEntryLimits& limits) {
  return refusal == TEntryRefusal::AboveMaximum ? limits.Max : limits.Min;
}

std::string EntryRefusalMessage(TEntryRefusal refusal, const std::string& limitText) {
  switch (refusal) {
    case TEntryRefusal::None:
      return {};
    case TEntryRefusal::NotInteger:
      return kIntegerMessage;
    case TEntryRefusal::NotAbove:
      return kAboveMessage + limitText;
    case TEntryRefusal::BelowMinimum:
      return kAtLeastMessage + limitText;
    case TEntryRefusal::AboveMaximum:
      return kAtMostMessage + limitText;
  }
  return {};
}

long double EvaluateEntry(std::string_view text, bool integerOnly) {
  // Only the entry's own failures are reworded for whole-number fields. Arithmetic faults and
  // other fields' errors keep their original type and message through the bare rethrow.
  try {
    return EvaluateExpression(text);
  } catch (const EAssignError&) {
    if (integerOnly) throw EAssignError(kValidIntegerMessage);
    throw;
  }
}

long double CheckedEntry(long double value, const TEntryLimits& limits) {
  // These tests run before EntryRefusal, so a non-finite value raises the same math errors as the
  // evaluator, not a limit message.
  if (std::isnan(value)) throw EInvalidOp();
  if (std::isinf(value)) throw EOverflow();
  const TEntryRefusal refusal = EntryRefusal(value, limits);
  if (refusal != TEntryRefusal::None)
    throw EAssignError(EntryRefusalMessage(refusal, FormatGeneral(RefusedLimit(refusal, limits), kDisplayDigits)));
  return value;
}

long double CheckedEntry(std::string_view text, const TEntryLimits& limits) {
  return CheckedEntry(EvaluateEntry(text, limits.IntegerOnly), limits);
}

std::string RowCountRefusal(const TGridTable& table, int rows, const std::string& name) {
  const int least = table.MinRows();
  const int most = table.MaxRows();
  // A largest number of zero or less means no upper bound. For example, with least 2, most 0 and
  // 500 rows, the result is empty.
  if (rows >= least && (most <= 0 || rows <= most)) return {};
  // A sub-table's IDPath begins with a blank: "t-z curve" and " 3".
  const std::string text = "The table \"" + (name.empty() ? table.Caption() + table.IDPath() : name) + "\" takes ";
  // With least 2, most 0 and 1 row, this gives "... takes at least 2 rows, not 1."
  if (most <= 0) return text + "at least " + std::to_string(least) + " rows, not " + std::to_string(rows) + ".";
  return text + std::to_string(least) + " to " + std::to_string(most) + " rows, not " + std::to_string(rows) + ".";
}

}  // namespace vorten
