// VORTEN project: the project file reader and writer.
#include "app/project/ProjectFile.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <exception>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <vector>

#include "base/Errors.h"
#include "base/NumberFormat.h"
#include "base/WordReader.h"
#include "engine/include/vorten/layer_record.h"
#include "engine/include/vorten/run_control.h"
#include "engine/include/vorten/soil_type.h"
#include "tables/ProjectTables.h"

namespace vorten {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------------------
// File kinds and number formats

int ProjectFileKind(std::string_view fileName) {
  const std::string extension = fs::path(fileName).extension().string();
  std::string lower;
  for (char c : extension) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == ".vt4d") return kProjectFileCurrent;
  if (lower == ".vt3d") return kProjectFilePrevious;
  if (lower == ".vtd") return kProjectFileOldest;
  return 0;
}

std::string FormatExponent23(long double value) {
  // Fifteen significant digits: "d.dddddddddddddde+XX" (the exponent after rounding).
  char buffer[64];
  // Precision 14 after the point gives fifteen significant digits of the magnitude; the sign is
  // added by hand below, so the mantissa text never carries one.
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 14);
  const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  const std::size_t ePos = text.find('e');
  int exponent = 0;
  std::string_view expText = text.substr(ePos + 1);
  if (expText.front() == '+') expText.remove_prefix(1);
  std::from_chars(expText.data(), expText.data() + expText.size(), exponent);

  // A blank stands in for the plus sign, so positive and negative values take the same width.
  std::string out(1, value < 0 ? '-' : ' ');
  out += text.substr(0, ePos);
  out += 'E';
  out += exponent < 0 ? '-' : '+';
  const std::string digits = std::to_string(std::abs(exponent));
  // The exponent is padded to at least four digits: 120 gives "1.20000000000000e+02" from
  // to_chars, written as " 1.20000000000000E+0002", 23 characters.
  out.append(digits.size() < 4 ? 4 - digits.size() : 0, '0');
  out += digits;
  return out;
}

namespace {

std::string General8(long double value) { return FormatGeneral(value, kDisplayDigits); }

/// One line of values: one blank between values, none after a placeholder (it carries
/// its own two blanks).
class TDeckLine {
public:
  TDeckLine& operator<<(const std::string& value) {
    // The separating blank is left out only right after a placeholder; the first value of a line
    // never gets one.
    if (!fText.empty() && !fAfterPlaceholder) fText += ' ';
    fText += value;
    fAfterPlaceholder = false;
    return *this;
  }
  TDeckLine& Placeholder() {
    if (!fText.empty() && !fAfterPlaceholder) fText += ' ';
    fText += layer_record::kPlaceholderText;
    fAfterPlaceholder = true;
    return *this;
  }
  const std::string& Text() const noexcept { return fText; }

private:
  std::string fText;
  bool fAfterPlaceholder = false;
};

class TDeckWriter {
public:
  void Line(const std::string& text) {
    fOut += text;
    fOut += kLineEnd;
  }
  void Line(const TDeckLine& line) { Line(line.Text()); }
  void Integer(int value) { Line(std::to_string(value)); }
  /// Cells of one row of a table, one line.
  void Cells(const TGridTable& table, int row, std::initializer_list<int> columns) {
    TDeckLine line;
    for (int column : columns) line << table.GetStringValue(column, row);
    Line(line);
  }
  /// Row count, then every row's cells on a line of its own.
  void Rows(const TGridTable& table, std::initializer_list<int> columns) {
    // The count is the table's own row count, so the reader's Rows gets exactly as many lines as
    // follow.
    Integer(table.RowCount());
    for (int row = 0; row < table.RowCount(); ++row) Cells(table, row, columns);
  }
  std::string& Text() noexcept { return fOut; }

private:
  std::string fOut;
};

}  // namespace

std::string ProjectDeckText(const TProgramData& data) {
  TProjectTables& tables = data.Tables();
  // The codes and switches are derived from UserTz, UserQw and Nloadmethod here rather than taken
  // from the stored fields, so the deck follows the switches even when the fields were not
  // updated.
  const TProgramData::TMethodCodes codes = data.MethodCodes();
  const TProgramData::TLoadSwitches loads = data.LoadSwitches();

  TDeckWriter out;
  out.Line(data.Title);
  out.Line(TDeckLine() << std::to_string(data.NINC) << std::to_string(data.LSO) << std::to_string(data.fUnits));
  // Both codes share one line, which ends in a blank.
  out.Line(std::to_string(codes.METHODTZ) + " " + std::to_string(codes.METHODQW) + " ");

  if (codes.METHODTZ == 2) {
    const TGridTable& depths = *tables.TblTZDepth2;
    out.Integer(depths.RowCount());
    for (int row = 0; row < depths.RowCount(); ++row) {
      const TGridTable* curve = tables.TZCurve(row);
      // A missing curve table stops the whole deck; nothing is returned, so no partial text can be
      // written.
      if (!curve) throw EVortenError("The t-z curve at depth " + std::to_string(row + 1) + " has no table of points.");
      out.Line(TDeckLine() << std::to_string(row + 1) << depths.GetStringValue(0, row)
                           << std::to_string(curve->RowCount()));
      for (int point = 0; point < curve->RowCount(); ++point) out.Cells(*curve, point, {0, 1});
    }
  }

  if (codes.METHODQW == 2) out.Rows(*tables.TblQwcurve2, {0, 1});

  if (codes.METHOD == 2) {
    const TGridTable& layers = *tables.D2;
    const int count = layers.RowCount();
    // The first pass checks every layer before any layer line is produced, and sets each data
    // table's ID and row count, so the tables are changed even when the save fails later.
    std::vector<TGridTable*> layerData(static_cast<std::size_t>(count));
    for (int row = 0; row < count; ++row) {
      const std::int32_t type = layers.GetIntValue(soil_layers::kSoilType, row);
      TGridTable* table = tables.LayerData(row);
      if (!isSoilType(type) || !table)
        throw EVortenError("Soil layer " + std::to_string(row + 1) + " has no layer data: the soil type must be 1 to " +
                           std::to_string(kSoilTypeCount) + ".");
      table->SetID(row + 1);
      table->SetRowCount(table->MinRows());
      layerData[static_cast<std::size_t>(row)] = table;
    }

    out.Integer(count);
    for (int row = 0; row < count; ++row) {
      TDeckLine line;
      line << std::to_string(row + 1) << layers.GetStringValue(soil_layers::kSoilType, row);
      // The first layer's top is written as "0.0"; each later top is the previous layer's bottom,
      // so bottoms 120 and 240 give layer 2 the top 1.2E+0002 and bottom 2.4E+0002 in the
      // 23-character form. The reader skips the top.
      line << (row == 0 ? std::string("0.0") : FormatExponent23(layers.GetFloatValue(soil_layers::kBottom, row - 1)));
      line << FormatExponent23(layers.GetFloatValue(soil_layers::kBottom, row));
      out.Line(line);
    }
    for (int row = 0; row < count; ++row) {
      const TGridTable& table = *layerData[static_cast<std::size_t>(row)];
      const std::int32_t type = layers.GetIntValue(soil_layers::kSoilType, row);
      // Each layer has two property records, one for each of the data table's first two rows.
      for (int location = 0; location < 2; ++location) {
        TDeckLine line;
        for (int slot = 0; slot < layer_record::kSlotCount; ++slot) {
          const layer_record::Slot kind = soilMethod(type).recordSlots[slot];
          // Only placeholder slots are written as placeholder text; every other slot, including
          // kSkipped, writes the cell's text.
          if (kind == layer_record::kPlaceholder || kind == layer_record::kKeptPlaceholder)
            line.Placeholder();
          else
            line << table.GetStringValue(layer_data::kColumnOf[slot], location);
        }
        out.Line(line);
      }
    }
  }

  // Column 1 comes before column 0 on each line; ReadAxialStiffness reads them in the same order.
  out.Rows(*tables.TblAE2, {1, 0});
  // Five values on one line; the reader takes HeadCoord only from a line of five words.
  out.Line(TDeckLine() << General8(data.Tolerance) << General8(data.PLength) << General8(data.HeadCoord)
                       << General8(data.OD) << General8(data.Tiparea));

  // Only the chosen load method's table is written: with Nloadmethod 2, any rows in TblTipMove are
  // dropped and a zero count is written instead.
  if (loads.Ntipmove == 1)
    out.Rows(*tables.TblTipMove, {0});
  else
    out.Line(" 0");
  if (loads.Ntopload == 1)
    out.Rows(*tables.TblTopload, {0});
  else
    out.Line(" 0");
  if (data.downdrag == 1)
    out.Rows(*tables.TblSettlement2, {0, 1});
  else
    out.Line(" 0");
  // The t-z factors and the Q-w factors each get a switch line of their own before their values;
  // the reader reads the switch as an integer and clamps it.
  if (data.ModTZ == 1) {
    out.Line(" 1");
    out.Rows(*tables.TblTZFactors2, {0, 1, 2});
  } else {
    out.Line(" 0");
  }
  if (data.ModQw == 1) {
    out.Line(" 1");
    out.Line(TDeckLine() << General8(data.QFactor) << General8(data.wFactor));
  } else {
    out.Line(" 0");
  }
  return std::move(out.Text());
}

// ---------------------------------------------------------------------------------------
// Writing files

void TProgramData::Save() {
  std::exception_ptr failure;
  try {
    // The stored codes and switches are brought in line with UserTz, UserQw and Nloadmethod before
    // the deck is built.
    UpdateLoadSwitches();
    UpdateMethodCodes();
    WriteFileReplacing(FileName, ProjectDeckText(*this));
  } catch (...) {
    failure = std::current_exception();
  }
  // The companion file is made also when the deck could not be written. It goes through
  // the same writer as the deck: a link is followed and its file replaced, a pipe or device
  // is written into without waiting for a reader, a folder is refused.
  GRLfilename = CompanionFileName(FileName);
  try {
    WriteFileReplacing(GRLfilename, {});
  } catch (...) {
    // Only the first failure is kept: a failed deck is reported over a failed companion file.
    if (!failure) failure = std::current_exception();
  }
  if (failure) std::rethrow_exception(failure);
  // Reached only when both files were written.
  ClearDataChanged();
}

// ---------------------------------------------------------------------------------------
// Reading

std::string TitleField(std::string_view line, bool& cut) {
  std::size_t units = 0;
  for (std::size_t at = 0; at < line.size();) {
    const auto lead = static_cast<unsigned char>(line[at]);
    // The length of the UTF-8 sequence (a stray byte counts as one character).
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    const std::size_t width = length == 4 ? 2 : 1;
    // With 81 ASCII characters, at reaches 80 with 80 units used; one more unit would pass
    // kTitleLength, so the first 80 bytes are kept and cut is set.
    if (units + width > static_cast<std::size_t>(kTitleLength)) {
      cut = true;
      return std::string(line.substr(0, at));
    }
    units += width;
    at += length;
  }
  cut = false;
  return std::string(line);
}

namespace {

/// Reads the records of a deck into a new project, in file order; any problem raises
/// EInOutError and stops the reading where it is.
class TDeckReader {
public:
  /// titleCut is set when the title line is longer than the title's field.
  TDeckReader(TProgramData& data, TWordReader& reader, bool& titleCut)
      : fData(data), fTables(data.Tables()), fReader(reader), fTitleCut(titleCut) {}

  void ReadCurrent() {
    ReadHeader();
    fData.METHODTZ = Integer();
    fData.METHODQW = Integer();
    // Only code 2 means a curve entered by the user; METHOD is not in the current deck and is
    // derived here the same way MethodCodes derives it.
    fData.UserTz = fData.METHODTZ == 2;
    fData.UserQw = fData.METHODQW == 2;
    fData.METHOD = fData.UserTz && fData.UserQw ? 1 : 2;
    fData.CircPile = fData.METHOD == 2;
    if (fData.METHODTZ == 2) ReadTZCurves();
    if (fData.METHODQW == 2) ReadQwCurve();
    if (fData.METHOD == 2) ReadSoilLayers(true);
    ReadAxialStiffness();
    ReadLoadsAndFactors(true);
  }

  void ReadOlder(bool withFactors) {
    ReadHeader();
    // Older decks carry METHOD itself: 1 means both curves are entered and no soil layers follow;
    // a code other than 1 or 2 reads neither curves nor layers.
    fData.METHOD = Integer();
    fData.CircPile = fData.METHOD == 2;
    if (fData.METHOD == 1) {
      fData.UserTz = true;
      fData.UserQw = true;
      fData.UpdateMethodCodes();
      ReadTZCurves();
    }
    if (fData.METHOD == 2) ReadSoilLayers(false);
    ReadAxialStiffness();
    // In older decks the Q-w curve comes after the axial stiffness, not before the soil layers as
    // in the current deck.
    if (fData.METHOD == 1) ReadQwCurve();
    ReadLoadsAndFactors(withFactors);
  }

private:
  std::int32_t Integer() { return fReader.ReadInteger(); }
  long double Float() { return fReader.ReadFloat(); }
  [[noreturn]] static void Invalid() { throw EInOutError(kIncompleteFileMessage); }

  /// A count of rows: the table's new row count (a negative count gives no rows); a
  /// count beyond the table's capacity makes the file invalid.
  int Rows(TGridTable& table) {
    const std::int32_t count = Integer();
    // A table with MaxRows 0 or less takes any count.
    if (table.MaxRows() > 0 && count > table.MaxRows()) Invalid();
    table.SetRowCount(count);
    // The loop bound is the count the table accepted, so a negative count reads no rows.
    return table.RowCount();
  }

  void ReadRow(TGridTable& table, int row, std::initializer_list<int> columns) {
    for (int column : columns) table.SetFloatValue(column, row, Float());
  }

  void ReadHeader() {
    fData.Title = TitleField(fReader.ReadLine(), fTitleCut);
    fData.NINC = Integer();
    fData.LSO = Integer();
    // The scaled scalars are all read from the deck after this, so the conversion SetUnits applies
    // to their defaults does not survive; the tables learn the units before any value is stored.
    fData.SetUnits(Integer());
  }

  void ReadTZCurves() {
    TGridTable& depths = *fTables.TblTZDepth2;
    const int count = Rows(depths);
    for (int row = 0; row < count; ++row) {
      // The curve number on the line is read and dropped; the row order gives each curve its
      // place.
      Integer();  // the curve number
      depths.SetFloatValue(0, row, Float());
      TGridTable* curve = fTables.TZCurve(row);
      if (!curve) Invalid();
      const int points = Rows(*curve);
      for (int point = 0; point < points; ++point) ReadRow(*curve, point, {0, 1});
    }
  }

  void ReadQwCurve() {
    TGridTable& curve = *fTables.TblQwcurve2;
    const int count = Rows(curve);
    for (int row = 0; row < count; ++row) ReadRow(curve, row, {0, 1});
  }

  void ReadSoilLayers(bool current) {
    TGridTable& layers = *fTables.D2;
    const int count = Rows(layers);
    for (int row = 0; row < count; ++row) {
      // The layer number and the top are read and dropped: the deck's order numbers the layers and
      // the previous bottom is the top.
      Integer();  // the layer number
      const std::int32_t type = Integer();
      if (!isSoilType(type)) Invalid();
      layers.SetIntValue(soil_layers::kSoilType, row, type);
      Float();  // the top: the previous layer's bottom
      layers.SetFloatValue(soil_layers::kBottom, row, Float());
      TGridTable* table = fTables.LayerData(row);
      if (!table) Invalid();
      table->SetID(row + 1);
      table->SetRowCount(table->MinRows());
    }
    // All layer lines come before all property records, so the records need a second pass once
    // every layer's type is known.
    for (int row = 0; row < count; ++row) {
      TGridTable& table = *fTables.LayerData(row);
      const std::int32_t type = layers.GetIntValue(soil_layers::kSoilType, row);
      for (int location = 0; location < 2; ++location) ReadProperties(table, location, type, current);
    }
  }

  /// One property record: nine values, or eight without the value a soil type never uses
  /// (kSkipped: e50 of a sand, the blow count of a clay); the older generations six, without
  /// that value, z peak and tres/tmax. The properties the record does not read become 0.
  void ReadProperties(TGridTable& table, int row, std::int32_t type, bool current) {
    using namespace layer_record;
    // z peak and tres/tmax (not in the older generations) first become 0, like every
    // property the record does not hold.
    auto apiSlot = [](int slot) { return slot == kZPeak || slot == kResidualRatio; };
    const Slot* const slots = soilMethod(type).recordSlots;
    for (int slot = 0; slot < kSlotCount; ++slot)
      if (slots[slot] != kValue || apiSlot(slot)) table.SetFloatValue(layer_data::kColumnOf[slot], row, 0);
    for (int slot = 0; slot < kSlotCount; ++slot) {
      if (!current && apiSlot(slot)) continue;
      switch (slots[slot]) {
        // A kept placeholder's value is stored; a plain placeholder's is read and dropped.
        case kValue:
        case kKeptPlaceholder:
          table.SetFloatValue(layer_data::kColumnOf[slot], row, Float());
          break;
        case kPlaceholder:
          Float();
          break;
        case kSkipped:
          // A nine-word line carries the unused value, an eight-word line does not; a sand record
          // of nine words reads its e50 and drops it.
          if (current && fReader.CurrentLineWordCount() == 9) Float();
          break;
      }
    }
  }

  void ReadAxialStiffness() {
    TGridTable& stiffness = *fTables.TblAE2;
    const int count = Rows(stiffness);
    for (int row = 0; row < count; ++row) ReadRow(stiffness, row, {1, 0});
  }

  void ReadLoadsAndFactors(bool withFactors) {
    fData.Tolerance = Float();
    fData.PLength = Float();
    // Older decks have four values on this line, without the pile-head coordinate, which then
    // stays 0.
    fData.HeadCoord = 0;
    if (fReader.CurrentLineWordCount() == 5) fData.HeadCoord = Float();
    fData.OD = Float();
    fData.Tiparea = Float();

    TGridTable& tips = *fTables.TblTipMove;
    const int tipCount = Rows(tips);
    for (int row = 0; row < tipCount; ++row) ReadRow(tips, row, {0});
    fData.Ntipmove = tipCount >= 1 ? 1 : 0;

    TGridTable& loads = *fTables.TblTopload;
    const int loadCount = Rows(loads);
    for (int row = 0; row < loadCount; ++row) ReadRow(loads, row, {0});
    fData.Ntopload = loadCount >= 1 ? 1 : 0;

    // Head loads win over tip movements: with 3 tip movements and 2 head loads, Nloadmethod
    // becomes 2 and Ntipmove 0, while the tip rows stay in their table.
    if (fData.Ntopload == 1) {
      fData.Nloadmethod = 2;
      fData.Ntipmove = 0;
    } else {
      fData.Nloadmethod = fData.Ntipmove == 1 ? 1 : 0;
    }

    TGridTable& settlement = *fTables.TblSettlement2;
    const int settlementCount = Rows(settlement);
    for (int row = 0; row < settlementCount; ++row) ReadRow(settlement, row, {0, 1});
    fData.downdrag = settlementCount >= 1 ? 1 : 0;

    // The oldest kind ends here, so ModTZ and ModQw keep their new-project value 0.
    if (!withFactors) return;
    // A switch above 1 counts as 1, below 0 as 0.
    fData.ModTZ = std::clamp<std::int32_t>(Integer(), 0, 1);
    if (fData.ModTZ == 1) {
      TGridTable& factors = *fTables.TblTZFactors2;
      const int count = Rows(factors);
      for (int row = 0; row < count; ++row) ReadRow(factors, row, {0, 1, 2});
    }
    fData.ModQw = std::clamp<std::int32_t>(Integer(), 0, 1);
    if (fData.ModQw == 1) {
      fData.QFactor = Float();
      fData.wFactor = Float();
    }
  }

  TProgramData& fData;
  TProjectTables& fTables;
  TWordReader& fReader;
  bool& fTitleCut;
};

TProjectReadResult ReadProject(TProjectTables& tables, const std::string& fileName, int kind, TProgramDataHooks hooks,
                               const std::function<TWordReader()>& openReader) {
  // The kind is checked before the project is built, so a refused kind leaves the child windows
  // open and the tables untouched.
  if (kind < kProjectFileCurrent || kind > kProjectFileOldest)
    throw std::invalid_argument("project file kind " + std::to_string(kind));
  TProjectReadResult result;
  // Building the project closes the child windows and resets every table, as for a new project.
  result.Data = std::make_unique<TProgramData>(tables, std::move(hooks));
  TProgramData& data = *result.Data;
  data.FileName = fileName;
  data.fUnits = kUnitsEnglish;
  // Every table starts empty so that a table the deck never mentions does not keep the
  // constructor's default rows in place of the file's.
  for (TGridTable* table : tables.Tables()) table->SetRowCount(0);
  try {
    TWordReader reader = openReader();
    TDeckReader deck(data, reader, result.TitleCut);
    if (kind == kProjectFileCurrent)
      deck.ReadCurrent();
    else
      deck.ReadOlder(kind == kProjectFilePrevious);
  } catch (const EInOutError& e) {
    result.Message = e.what();
  }
  // Tables the deck left short, or never reached, are filled up to their minimum number of rows.
  for (TGridTable* table : tables.Tables())
    if (table->RowCount() < table->MinRows()) table->SetRowCount(table->MinRows());
  // Reading set values through the tables, so the data-changed state is cleared only after all of
  // it.
  data.ClearDataChanged();
  return result;
}

}  // namespace

TProjectReadResult TProgramData::CreateFromFile(TProjectTables& tables, const std::string& fileName, int kind,
                                                TProgramDataHooks hooks) {
  // The reader is opened inside ReadProject's try block, so an EInOutError from opening is
  // reported as a message like one from reading.
  return ReadProject(tables, fileName, kind, std::move(hooks), [&] { return TWordReader(fileName); });
}

TProjectReadResult TProgramData::CreateFromText(TProjectTables& tables, std::string_view text,
                                                const std::string& fileName, int kind, TProgramDataHooks hooks) {
  // The lambda holds text by reference; it is called only during this call, while the caller's
  // text is still alive.
  return ReadProject(tables, fileName, kind, std::move(hooks), [&] { return TWordReader::FromText(text); });
}

}  // namespace vorten
