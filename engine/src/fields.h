// VORTEN engine: the fixed-width fields of the report and the plot-data file.
//
//   S(w,d)  one digit before the point:   1.234E+02
//   Z(w,d)  a zero before the point:      0.1234E+03
//   F(w,d)  fixed point with d decimals
//   I(w)    integer; I(w.m) pads with zeros to m digits
//   A(w)    text, left-aligned, cut or padded
// Values are right-aligned; a value that does not fit is written as w asterisks. A
// negative zero has no minus sign. Every number is formatted without the process locale.
#pragma once

#include <string>
#include <string_view>

namespace vorten::engine {

std::string fieldS(float value, int width, int decimals);
std::string fieldZ(float value, int width, int decimals);
std::string fieldF(float value, int width, int decimals);
std::string fieldI(long value, int width, int minDigits = 0);
std::string fieldA(std::string_view text, int width);
std::string blanks(int count);

/// One line built field by field in a buffer that is kept from line to line: the same
/// fields as above, for the lines a run writes thousands of times.
class FieldLine {
public:
  /// Starts a new line (the buffer's room is kept).
  FieldLine& start() {
    text_.clear();
    return *this;
  }
  FieldLine& text(std::string_view text) {
    text_ += text;
    return *this;
  }
  FieldLine& blanks(int count);
  FieldLine& S(float value, int width, int decimals);
  FieldLine& F(float value, int width, int decimals);
  std::string_view str() const { return text_; }

private:
  std::string text_;
};

/// Text with trailing blanks removed.
std::string trimRight(std::string_view text);

/// Leading part of text of at most count characters; UTF-8 sequences are kept whole.
std::string leftChars(std::string_view text, std::size_t count);

}  // namespace vorten::engine
