// VORTEN base: unit codes, their labels and factors, and the unit-text grammar.
#include "base/Units.h"

#include <algorithm>
#include <array>
#include <span>

namespace vorten {

namespace {

constexpr std::array<TUnitCode, 10> kCodes{{
    {"F", "lbs", "kN", "F", 224.8089237},
    {"F1", "kips", "kN", "F", 0.2248089237},
    {"F2", "tons", "kN", "F", 0.1124044745},
    {"F4", "lb-sec2/in", "Mg", "M", 5.7101483},
    {"F5", "sec", "sec", "T", 1.0},
    {"F6", "slug", "Mg", "F", 68.364249},
    {"L", "in", "m", "L", 39.37007874},
    {"L1", "in", "mm", "L", 0.03937007874},
    {"L2", "ft", "m", "L", 3.280839895},
    {"L3", "rad", "rad", "L", 1.0},
}};

// What differs between the code sets: the digits that may follow "F" and "L", the order
// in which codes are replaced in a heading, and the search orders of the one-code-per-kind
// rule (the plain "F" and "L" come last in each and are not listed there).
struct TCodeSetRules {
  std::string_view ForceDigits;
  std::string_view LengthDigits;
  std::span<const std::string_view> HeadingOrder;
  std::span<const std::string_view> ForceSearch;
  std::span<const std::string_view> LengthSearch;
};

constexpr std::string_view kFullHeading[] = {"F2", "F1", "F4", "F5", "F6", "F", "L3", "L2", "L1", "L"};
constexpr std::string_view kFullForceSearch[] = {"F6", "F5", "F4", "F2", "F1"};
constexpr std::string_view kFullLengthSearch[] = {"L2", "L1", "L3"};
constexpr std::string_view kRestrictedHeading[] = {"F2", "F1", "F", "L2", "L1", "L"};
constexpr std::string_view kRestrictedForceSearch[] = {"F2", "F1"};
constexpr std::string_view kRestrictedLengthSearch[] = {"L2", "L1"};

constexpr TCodeSetRules kFullRules{"012456", "0123", kFullHeading, kFullForceSearch, kFullLengthSearch};
constexpr TCodeSetRules kRestrictedRules{"012", "012", kRestrictedHeading, kRestrictedForceSearch,
                                         kRestrictedLengthSearch};

const TCodeSetRules& Rules(TUnitCodeSet set) { return set == TUnitCodeSet::Restricted ? kRestrictedRules : kFullRules; }

const TUnitCode& CodeEntry(char kind, char digit) {
  const std::string name = (digit == '0') ? std::string(1, kind) : std::string{kind, digit};
  for (const TUnitCode& code : kCodes)
    if (name == code.Code) return code;
  return kCodes.front();  // not reached: callers pass known digits only
}

const char* LabelOf(const TUnitCode& code, int units) {
  switch (std::clamp(units, kUnitsEnglish, kUnitsSymbolic)) {
    case kUnitsEnglish:
      return code.EnglishLabel;
    case kUnitsSI:
      return code.SILabel;
    default:
      return code.SymbolicLabel;
  }
}

long double Power(long double factor, int exponent) {
  long double result = 1;
  for (int i = 0; i < exponent; ++i) result *= factor;
  return result;
}

// Reads one term of the grammar at the front of text: kind letter, optional code digit,
// optional "^" with a one-digit exponent. Returns the term's factor and how many
// characters it used. A "^" followed by anything but a digit uses both characters and
// counts as exponent 1.
long double ReadTerm(std::string_view text, char kind, std::string_view digits, std::size_t& used) {
  std::size_t i = 1;  // text[0] == kind
  char digit = '0';
  if (i < text.size() && digits.find(text[i]) != std::string_view::npos) digit = text[i++];
  int exponent = 1;
  if (i < text.size() && text[i] == '^') {
    ++i;
    if (i < text.size()) {
      if (text[i] >= '0' && text[i] <= '9') exponent = text[i] - '0';
      ++i;
    }
  }
  used = i;
  return Power(CodeEntry(kind, digit).Factor, exponent);
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  std::size_t pos = 0;
  while ((pos = text.find(from, pos)) != std::string::npos) {
    text.replace(pos, from.size(), to);
    pos += to.size();
  }
}

// Replaces every occurrence of the first code of search found in text, else every
// occurrence of the plain kind letter.
void ReplaceOneKind(std::string& text, std::span<const std::string_view> search, std::string_view plain, int units,
                    TUnitCodeSet set) {
  for (std::string_view code : search) {
    if (text.find(code) != std::string::npos) {
      ReplaceAll(text, code, LabelOf(*FindUnitCode(code, set), units));
      return;
    }
  }
  ReplaceAll(text, plain, LabelOf(*FindUnitCode(plain, set), units));
}

}  // namespace

const TUnitCode* FindUnitCode(std::string_view code, TUnitCodeSet set) {
  if (code.empty() || code.size() > 2 || (code[0] != 'F' && code[0] != 'L')) return nullptr;
  const TCodeSetRules& rules = Rules(set);
  const std::string_view digits = code[0] == 'F' ? rules.ForceDigits : rules.LengthDigits;
  if (code.size() == 2 && digits.find(code[1]) == std::string_view::npos) return nullptr;
  return &CodeEntry(code[0], code.size() == 2 ? code[1] : '0');
}

std::string UnitLabel(std::string_view code, int units, TUnitCodeSet set) {
  const TUnitCode* entry = FindUnitCode(code, set);
  return entry ? LabelOf(*entry, units) : std::string();
}

long double UnitFactor(std::string_view side, TUnitCodeSet set) {
  const TCodeSetRules& rules = Rules(set);
  long double force = 1;
  long double length = 1;
  if (!side.empty() && side.front() == 'F') {
    std::size_t used = 0;
    force = ReadTerm(side, 'F', rules.ForceDigits, used);
    side.remove_prefix(std::min(used + 1, side.size()));  // the term and its separator
  }
  if (!side.empty() && side.front() == 'L') {
    std::size_t used = 0;
    length = ReadTerm(side, 'L', rules.LengthDigits, used);
  }
  return force * length;
}

long double UnitConversionFactor(int fromUnits, int toUnits, std::string_view unitText, TUnitCodeSet set) {
  const std::size_t slash = unitText.find('/');
  const std::string_view numerator = unitText.substr(0, slash);
  const std::string_view denominator =
      slash == std::string_view::npos ? std::string_view() : unitText.substr(slash + 1);
  const long double ratio = UnitFactor(numerator, set) / UnitFactor(denominator, set);
  if (fromUnits == kUnitsEnglish && toUnits == kUnitsSI) return 1 / ratio;
  if (fromUnits == kUnitsSI && toUnits == kUnitsEnglish) return ratio;
  return 1;
}

std::string UnitDisplayText(std::string_view unitText, int units, TUnitCodeSet set) {
  std::string text(unitText);
  for (std::string_view code : Rules(set).HeadingOrder)
    ReplaceAll(text, code, LabelOf(*FindUnitCode(code, set), units));
  return text;
}

std::string ExpandUnitCodes(std::string_view unitText, int units, TUnitCodeSet set) {
  std::string text(unitText);
  if (units >= kUnitsSymbolic) return text;
  const TCodeSetRules& rules = Rules(set);
  ReplaceOneKind(text, rules.ForceSearch, "F", units, set);
  ReplaceOneKind(text, rules.LengthSearch, "L", units, set);
  return text;
}

}  // namespace vorten
