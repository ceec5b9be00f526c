// Test helper shared by the table-driven suites: names of parameterised rows.
#pragma once

#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>

namespace vorten {

// Name of a table row in the test list: its number and its text, with every character
// other than a letter or a digit as "_".
inline std::string RowName(std::size_t index, std::string_view text) {
  std::string name = std::to_string(index);
  if (!text.empty()) name += '_';
  for (char c : text) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

}  // namespace vorten
