// VORTEN project: the project file, an input deck read and written by the program.
//
// TProgramData::Save writes the current generation (".vt4d"); TProgramData::CreateFromFile
// reads it and the two older generations:
//
//   kind  extension  generation
//   1     ".vt4d"    separate switches for the t-z and Q-w curves, nine-value layer
//                    property records (eight-value ones are read too), modification factors
//   2     ".vt3d"    one switch for both curve kinds, six-value layer property records,
//                    modification factors
//   3     ".vtd"     as kind 2 without the modification-factor records
//
// Number formats of the writer: integers as plain digits; cells as their display text
// (general format, 8 significant digits; the soil type as its code); scalar values in
// general format with 8 significant digits; layer depths in the 23-character exponent
// form; "0.0" and two blanks for a value a soil type does not use. Values are separated by
// one blank, lines end in CR LF.
//
// The title is the deck's first line up to the title's field width (kTitleLength
// characters); the rest of a longer line is ignored and the read result says so.
//
// Reading stops at the first problem (a missing value, a word that is not a number, a
// count beyond its table's capacity, a soil type that is no method's code) with a
// message for the user; everything read before it stays in the project.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "app/project/ProgramData.h"
#include "base/SafeFile.h"

namespace vorten {

/// Project file kinds, numbered as the filter of the open dialog.
inline constexpr int kProjectFileCurrent = 1;   ///< ".vt4d"
inline constexpr int kProjectFilePrevious = 2;  ///< ".vt3d"
inline constexpr int kProjectFileOldest = 3;    ///< ".vtd"

/// Kind of a project file by its extension (case-insensitive); 0 for any other extension.
int ProjectFileKind(std::string_view fileName);

/// Outcome of reading a project file.
struct TProjectReadResult {
  std::unique_ptr<TProgramData> Data;  ///< the project, possibly incomplete
  std::string Message;                 ///< empty when the whole file was read
  /// The title line was longer than kTitleLength characters: the project holds its
  /// beginning and the rest was ignored. Not a failure: Ok() does not look at it.
  bool TitleCut = false;
  bool Ok() const noexcept { return Message.empty(); }
};

/// The title kept from a deck's first line (UTF-8): its first kTitleLength characters,
/// counted as the title window counts them (a character beyond the Basic Multilingual Plane
/// counts two), never splitting one. cut tells whether anything was left out.
std::string TitleField(std::string_view line, bool& cut);

/// The deck of a project, as Save writes it: its switches (Ntipmove, Ntopload, METHODTZ,
/// METHODQW, METHOD) as UserTz, UserQw and Nloadmethod give them (the project's own
/// fields are not changed; Save updates them). Gives every soil layer's data table its row
/// number and its two rows. EVortenError for a soil layer without its data table (a soil
/// type that is no method's code) or a t-z depth without its curve table.
std::string ProjectDeckText(const TProgramData& data);

/// A value in the 23-character exponent form: a blank or "-", one digit, the point, 14
/// digits, "E", the exponent's sign and four digits (" 2.40000000000000E+0002").
std::string FormatExponent23(long double value);

}  // namespace vorten
