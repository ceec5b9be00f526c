// Fuzz target: the word reader's number reading. The first byte chooses, two bits per
// step, what is read next (real, integer, word, or now and then a whole line); the rest is
// the file. Checked besides the absence of crashes and other exceptions:
// - the reader always makes progress and ends with "incomplete" at the end of the file;
// - every line comes out as valid UTF-8, and no word is empty or holds a blank or tab;
// - a real read agrees with the standard library's reading of the same word, and survives
//   being written with 18 significant digits and read back;
// - an integer read is the real value of its word and lies in the 32-bit range.
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/Errors.h"
#include "base/NumberFormat.h"
#include "base/TextEncoding.h"
#include "base/WordReader.h"

namespace {

using namespace vorten;

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

void CheckReal(const std::string& word, long double value) {
  Check(std::isfinite(value));
  std::string_view text = word;
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);  // from_chars takes no '+'
  long double other = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), other);
  if (result.ec == std::errc::result_out_of_range)
    Check(std::fabs(value) < LDBL_MIN);  // only an underflow may differ
  else
    Check(result.ec == std::errc() && result.ptr == text.data() + text.size() && other == value);

  long double back = 0;
  const TParseResult again = ParseFloat(FormatGeneral(value, kEvaluatorDigits), back);
  if (again == TParseResult::OutOfRange) {
    Check(std::fabs(value) > LDBL_MAX / 1.0000000000000001L);  // rounded up past the largest
  } else {
    Check(again == TParseResult::Ok);
    Check(std::fabs(back - value) <= std::fabs(value) * 6e-18L || std::fabs(value) < LDBL_MIN);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const unsigned choices = data[0];
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  TWordReader reader = TWordReader::FromText(text);

  for (int i = 0; i < reader.LineCount(); ++i) {
    Check(IsValidUtf8(reader.Lines(i).OrigString()));
    for (const std::string& word : reader.Lines(i).Words())
      Check(!word.empty() && word.find_first_of(" \t") == std::string::npos);
  }

  const std::size_t maxSteps = text.size() + static_cast<std::size_t>(reader.LineCount()) + 2;
  for (std::size_t step = 0;; ++step) {
    Check(step <= maxSteps);
    const int line = reader.Line();
    const int item = reader.Item();
    try {
      switch ((choices >> (step % 4 * 2)) & 3u) {
        case 0: {
          const long double value = reader.ReadFloat();
          CheckReal(reader.Lines(reader.Line())[reader.Item() - 1], value);
          break;
        }
        case 1: {
          const std::int32_t value = reader.ReadInteger();
          long double real = 0;
          Check(TryParseFloat(reader.Lines(reader.Line())[reader.Item() - 1], real));
          Check(real == value);
          break;
        }
        case 2:
          Check(!reader.ReadWord().empty());
          break;
        default:
          if (step % 3 == 0) {
            Check(reader.ReadLine() == reader.Lines(line).OrigString());
          } else {
            reader.ReadFloat();
          }
          break;
      }
    } catch (const EInOutError& e) {
      if (reader.Eof()) {
        Check(std::string_view(e.what()) == kIncompleteFileMessage);
        break;
      }
      Check(std::string_view(e.what()).starts_with("Error on Line "));
    }
    Check(reader.Line() > line || reader.Item() > item);  // progress
  }
  return 0;
}
