// VORTEN tables: the checks of an entered number against the limits of its field.
//
// A number outside the tables is entered into a field with limits: a lower and an upper
// limit, the lower one possibly excluded (a length must be more than 0), whole numbers
// only where asked. The numeric field of the dialogs (base/view/DataEdit.h) and the Python
// module check entries by these rules, in this order, with these messages:
//
//   the evaluator's message (a whole-number field: "Entry must be a valid integer.")
//   "Entry must be an integer."
//   "Entry must be greater than " + lower limit                (the limit is excluded)
//   "Entry must be greater than or equal to " + lower limit
//   "Entry must be less than or equal to " + upper limit
//
// The limits are written as the field writes numbers (general format, 8 significant
// digits). A value handed over as a number rather than typed is refused like an
// arithmetic fault of the evaluator when it is not finite: an entry never stores an
// infinity or a not-a-number value.
//
// A table takes its rows between its smallest and its largest number of rows; a list of
// rows handed over whole (the Python module's) is refused outside them.
#pragma once

#include <limits>
#include <string>
#include <string_view>

namespace vorten {

class TGridTable;

inline constexpr const char* kValidIntegerMessage = "Entry must be a valid integer.";
inline constexpr const char* kIntegerMessage = "Entry must be an integer.";
inline constexpr const char* kAtLeastMessage = "Entry must be greater than or equal to ";
inline constexpr const char* kAboveMessage = "Entry must be greater than ";
inline constexpr const char* kAtMostMessage = "Entry must be less than or equal to ";

/// The largest extended value: the limit of a field that has none.
inline constexpr long double kEntryUnlimited = std::numeric_limits<long double>::max();

/// The limits of a numeric field.
struct TEntryLimits {
  long double Min = -kEntryUnlimited;
  long double Max = kEntryUnlimited;
  bool MinExclusive = false;  ///< the value must lie above Min, not on it
  bool IntegerOnly = false;   ///< whole numbers only
};

/// Which rule a value breaks, in the order they are checked.
enum class TEntryRefusal { None, NotInteger, NotAbove, BelowMinimum, AboveMaximum };

/// The first rule the value breaks (None when it fits).
TEntryRefusal EntryRefusal(long double value, const TEntryLimits& limits);

/// The limit a refusal names: Max for AboveMaximum, Min otherwise.
long double RefusedLimit(TEntryRefusal refusal, const TEntryLimits& limits);

/// The message of a refusal with the limit written as limitText (empty for None).
std::string EntryRefusalMessage(TEntryRefusal refusal, const std::string& limitText);

/// The value of typed text: the evaluator's; a whole-number field turns the evaluator's
/// refusal into EAssignError "Entry must be a valid integer.". Arithmetic faults propagate.
long double EvaluateEntry(std::string_view text, bool integerOnly);

/// Typed text checked as a field checks it: the value, or EAssignError (EMathError for an
/// arithmetic fault) with the field's message.
long double CheckedEntry(std::string_view text, const TEntryLimits& limits);

/// A value given as a number, checked as a field checks a typed one: EInvalidOp for a
/// not-a-number value, EOverflow for an infinity, EAssignError when it breaks a limit.
long double CheckedEntry(long double value, const TEntryLimits& limits);

/// Why the table cannot take rows rows (outside its smallest and largest number of rows):
/// "The table "Tip Movements" takes 2 to 100 rows, not 101." (a table without a largest
/// number: "at least 2 rows"); empty when it can. The table is named by its caption and
/// row numbers ("t-z curve 3"), or by name when one is given.
std::string RowCountRefusal(const TGridTable& table, int rows, const std::string& name = {});

}  // namespace vorten
