// VORTEN plots: the spreadsheet workbook of chosen result plots.
#include "plots/Workbook.h"

#include <unzip.h>
#include <xlsxwriter.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string_view>

#include "base/Errors.h"
#include "base/SafeFile.h"

namespace vorten {

namespace {

// A failure while the workbook is built; its text is the message handed back.
class EWorkbookError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

constexpr int kHeaderRow = 2;      // the Legend headers (1-based row)
constexpr int kNameRow = 4;        // curve names on a data sheet
constexpr int kXYRow = 5;          // "X" and "Y" above the columns
constexpr int kFirstPointRow = 6;  // the first point
constexpr std::int64_t kMaxSheetRows = 1048576;

const char* const kLegendHeaders[] = {
    "     N    ",
    "                             Plot Name                             ",
    "  Sheet Name  ",
    "  Chart Name  ",
    "          Status          ",
};

std::string PageName(int k) { return "Page_" + std::to_string(k); }
std::string ChartName(int k) { return "Plot_" + std::to_string(k); }

// ------------------------------------------------------------------------------------
// Checks before anything is written.

void CheckPlot(const TGraphPlot& plot) {
  const std::string name = "The plot \"" + plot.Caption + "\"";
  if (plot.LineCount() > kMaxWorkbookCurves)
    throw EWorkbookError(name + " has " + std::to_string(plot.LineCount()) + " curves; at most " +
                         std::to_string(kMaxWorkbookCurves) + " curves of a plot can be exported to a workbook.");
  const std::int64_t maxPoints = kMaxSheetRows - (kFirstPointRow - 1);
  for (int i = 0; i < plot.LineCount(); ++i) {
    const TLine& line = plot.Lines(i);
    if (line.Count() > maxPoints)
      throw EWorkbookError(name + " has a curve of " + std::to_string(line.Count()) +
                           " points; a sheet holds at most " + std::to_string(maxPoints) + ".");
  }
}

void Check(lxw_error error, const std::string& what) {
  if (error != LXW_NO_ERROR) throw EWorkbookError(what + " could not be written: " + lxw_strerror(error) + ".");
}

// ------------------------------------------------------------------------------------
// The sheets.

lxw_worksheet* AddLegendSheet(lxw_workbook* workbook, int plotCount) {
  lxw_worksheet* legend = workbook_add_worksheet(workbook, "Legend");
  if (!legend) throw EWorkbookError("The sheet \"Legend\" could not be added.");
  lxw_format* header = workbook_add_format(workbook);
  format_set_bold(header);
  format_set_align(header, LXW_ALIGN_VERTICAL_CENTER);
  for (int c = 0; c < 5; ++c) {
    const lxw_col_t column = static_cast<lxw_col_t>(1 + c);  // B..F
    Check(worksheet_write_string(legend, kHeaderRow - 1, column, kLegendHeaders[c], header), "The sheet \"Legend\"");
    // Fitted to the header text, which is the widest entry of each column.
    Check(
        worksheet_set_column(legend, column, column, static_cast<double>(std::strlen(kLegendHeaders[c])) + 1, nullptr),
        "The sheet \"Legend\"");
  }
  for (int k = 1; k <= plotCount; ++k)
    Check(worksheet_write_string(legend, static_cast<lxw_row_t>(k + 1), 1, std::to_string(k).c_str(), nullptr),
          "The sheet \"Legend\"");
  return legend;
}

void WriteDataSheet(lxw_worksheet* sheet, const TGraphPlot& plot, const std::string& sheetName) {
  const std::string what = "The sheet \"" + sheetName + "\"";
  Check(worksheet_write_string(sheet, 0, 0, plot.Caption.c_str(), nullptr), what);
  Check(worksheet_write_string(sheet, 1, 0, "X", nullptr), what);
  Check(worksheet_write_string(sheet, 1, 1, plot.XAxisTitle().c_str(), nullptr), what);
  Check(worksheet_write_string(sheet, 2, 0, "Y", nullptr), what);
  Check(worksheet_write_string(sheet, 2, 1, plot.YAxisTitle().c_str(), nullptr), what);
  for (int i = 0; i < plot.LineCount(); ++i) {
    const TLine& line = plot.Lines(i);
    const lxw_col_t xColumn = static_cast<lxw_col_t>(2 * i);  // column 2i-1 of curve i+1
    Check(worksheet_write_string(sheet, kNameRow - 1, xColumn, line.LineName().c_str(), nullptr), what);
    Check(worksheet_write_string(sheet, kXYRow - 1, xColumn, "X", nullptr), what);
    Check(worksheet_write_string(sheet, kXYRow - 1, xColumn + 1, "Y", nullptr), what);
    for (int j = 0; j < line.Count(); ++j) {
      const lxw_row_t row = static_cast<lxw_row_t>(kFirstPointRow - 1 + j);
      const TFloatPoint& point = line.Points(j);
      // A value a workbook cannot hold (infinite, not a number, beyond a double) leaves
      // its cell empty, so the rest of the curve still shows.
      const lxw_col_t yColumn = static_cast<lxw_col_t>(xColumn + 1);
      for (const auto& [column, value] : {std::pair{xColumn, point.x}, std::pair{yColumn, point.y}}) {
        const double number = static_cast<double>(value);
        if (std::isfinite(number)) Check(worksheet_write_number(sheet, row, column, number, nullptr), what);
      }
    }
  }
}

void AddChart(lxw_workbook* workbook, lxw_chartsheet* chartSheet, const TGraphPlot& plot, const std::string& dataSheet,
              const std::string& chartSheetName, bool addMarkers) {
  const std::string what = "The chart \"" + chartSheetName + "\"";
  lxw_chart* chart = workbook_add_chart(workbook, LXW_CHART_SCATTER_STRAIGHT_WITH_MARKERS);
  if (!chart) throw EWorkbookError(what + " could not be added.");
  // The series run to the plot's point count even for shorter curves (their cells below
  // the last point are empty). A plot without points still gets a one-row range.
  const int lastRow = kFirstPointRow - 1 + std::max(plot.Count(), 1);
  for (int i = 0; i < plot.LineCount(); ++i) {
    const int xColumn = 2 * i + 1;
    const std::string xRange = SeriesRange(dataSheet, xColumn, lastRow);
    const std::string yRange = SeriesRange(dataSheet, xColumn + 1, lastRow);
    lxw_chart_series* series = chart_add_series(chart, xRange.c_str(), yRange.c_str());
    if (!series) throw EWorkbookError(what + " could not take its series.");
    const std::string name = plot.Lines(i).LineName();
    if (name.empty() || name.front() == '=')
      // A text that would read as a formula names the series through its cell.
      chart_series_set_name_range(series, dataSheet.c_str(), kNameRow - 1, static_cast<lxw_col_t>(xColumn - 1));
    else
      chart_series_set_name(series, name.c_str());
    if (!addMarkers) chart_series_set_marker_type(series, LXW_CHART_MARKER_NONE);
  }
  if (plot.LineCount() == 0) {
    // A chart needs a series: a plot without curves gets one over the empty first two
    // columns, where its first curve would be.
    const std::string xRange = SeriesRange(dataSheet, 1, lastRow);
    const std::string yRange = SeriesRange(dataSheet, 2, lastRow);
    if (!chart_add_series(chart, xRange.c_str(), yRange.c_str()))
      throw EWorkbookError(what + " could not take its series.");
  }
  chart_title_off(chart);
  chart_axis_set_name(chart->x_axis, plot.XAxisTitle().c_str());
  chart_axis_set_name(chart->y_axis, plot.YAxisTitle().c_str());
  chart_axis_major_gridlines_set_visible(chart->x_axis, LXW_TRUE);
  chart_axis_major_gridlines_set_visible(chart->y_axis, LXW_TRUE);
  if (plot.XOnTop) chart_axis_set_reverse(chart->y_axis);  // depth plots read downwards
  Check(chartsheet_set_chart(chartSheet, chart), what);
}

// ------------------------------------------------------------------------------------
// The finished package. The writing library has no setting for the look of a chart
// legend, so the package is copied part by part and the legend of every chart part gets
// its border and fill on the way. The copy is then checked as a whole before it replaces
// anything: the library writes each part to a scratch file first and does not notice
// when one of them is cut short (a full disk), so every part must be there and be
// complete.

struct TPart {
  std::string Name;
  std::string Data;
  unsigned long DosDate = 0;
};

// Adds the border and fill to the legend of one chart part, unless it has no legend or
// the legend has its shape properties already.
void StyleLegend(std::string& xml) {
  const std::size_t begin = xml.find("<c:legend>");
  if (begin == std::string::npos) return;
  const std::size_t end = xml.find("</c:legend>", begin);
  if (end == std::string::npos) return;
  const std::string_view legend = std::string_view(xml).substr(begin, end - begin);
  if (legend.find("<c:spPr>") != std::string_view::npos) return;
  // The shape properties come before the text properties, if any.
  const std::size_t text = legend.find("<c:txPr>");
  const std::size_t at = text == std::string_view::npos ? end : begin + text;
  xml.insert(at,
             "<c:spPr><a:solidFill><a:srgbClr val=\"FFFFFF\"/></a:solidFill>"
             "<a:ln><a:solidFill><a:srgbClr val=\"000000\"/></a:solidFill></a:ln></c:spPr>");
}

std::string WriteFailure(const std::string& fileName, const std::string& why) {
  return "Cannot write file \"" + fileName + "\": " + why;
}

// Every part of the package at path; raises the message when it cannot be read whole
// (a damaged archive, a part whose data does not match its checksum).
std::vector<TPart> ReadPackage(const std::string& path, const std::string& fileName) {
  constexpr std::size_t kChunk = 1u << 30;
  const std::string damaged = WriteFailure(fileName, "the workbook package cannot be read back.");
  unzFile zip = unzOpen64(path.c_str());
  if (!zip) throw EWorkbookError(damaged);
  std::vector<TPart> parts;
  int status = unzGoToFirstFile(zip);
  for (; status == UNZ_OK; status = unzGoToNextFile(zip)) {
    unz_file_info64 info{};
    char name[1024];
    if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK ||
        info.size_filename >= sizeof name ||
        info.uncompressed_size > info.compressed_size * 1100 + 1024 ||  // beyond any deflate
        unzOpenCurrentFile(zip) != UNZ_OK)
      break;
    TPart part{name, std::string(static_cast<std::size_t>(info.uncompressed_size), '\0'), info.dosDate};
    std::size_t done = 0;
    for (int got = 1; got > 0 && done < part.Data.size(); done += static_cast<std::size_t>(got)) {
      const std::size_t chunk = std::min(kChunk, part.Data.size() - done);
      got = std::max(0, unzReadCurrentFile(zip, part.Data.data() + done, static_cast<unsigned>(chunk)));
    }
    char more = 0;
    const bool whole = done == part.Data.size() && unzReadCurrentFile(zip, &more, 1) == 0;
    if (unzCloseCurrentFile(zip) != UNZ_OK || !whole) break;  // also a checksum mismatch
    parts.push_back(std::move(part));
  }
  unzClose(zip);
  if (status != UNZ_END_OF_LIST_OF_FILE) throw EWorkbookError(damaged);
  return parts;
}

void WritePackage(const std::string& path, const std::vector<TPart>& parts, const std::string& fileName) {
  constexpr std::size_t kChunk = 1u << 30;
  zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  bool ok = zip != nullptr;
  for (std::size_t n = 0; ok && n < parts.size(); ++n) {
    const TPart& part = parts[n];
    zip_fileinfo info{};
    info.dosDate = part.DosDate;
    ok = zipOpenNewFileInZip64(zip, part.Name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                               Z_DEFAULT_COMPRESSION, part.Data.size() >= 0xFFFFFFFFu) == ZIP_OK;
    for (std::size_t done = 0; ok && done < part.Data.size(); done += kChunk) {
      const std::size_t chunk = std::min(kChunk, part.Data.size() - done);
      ok = zipWriteInFileInZip(zip, part.Data.data() + done, static_cast<unsigned>(chunk)) == ZIP_OK;
    }
    ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
  }
  int error = ok ? 0 : errno;
  if (zip && zipClose(zip, nullptr) != ZIP_OK && ok) {
    ok = false;
    error = errno;
  }
  if (!ok)
    throw EWorkbookError(WriteFailure(fileName, error ? std::string(std::strerror(error)) + "."
                                                      : std::string("the workbook package could not be written.")));
}

// The tags ("<" to ">") of the elements named element.
std::vector<std::string_view> Tags(std::string_view xml, const std::string& element) {
  std::vector<std::string_view> tags;
  const std::string open = "<" + element + " ";
  for (std::size_t at = xml.find(open); at != std::string_view::npos; at = xml.find(open, at + 1))
    tags.push_back(xml.substr(at, xml.find('>', at) - at));
  return tags;
}

// The value of the attribute name in a tag; empty when the tag has none.
std::string Attribute(std::string_view tag, const std::string& name) {
  const std::size_t at = tag.find(" " + name + "=\"");
  if (at == std::string_view::npos) return {};
  const std::size_t begin = at + name.size() + 3;
  return std::string(tag.substr(begin, tag.find('"', begin) - begin));
}

// The part that a relationship of relsPart leads to: targets are relative to the folder
// of the part that the relationships belong to ("xl/_rels/workbook.xml.rels" to "xl/").
std::string RelationshipTarget(const std::string& relsPart, const std::string& target) {
  if (!target.empty() && target.front() == '/') return target.substr(1);
  std::string folder = relsPart.substr(0, relsPart.rfind("_rels/"));
  std::string_view rest = target;
  while (rest.substr(0, 3) == "../") {
    if (folder.empty()) return target;  // outside the package: never there
    rest.remove_prefix(3);
    folder.pop_back();  // its slash
    folder.erase(folder.rfind('/') == std::string::npos ? 0 : folder.rfind('/') + 1);
  }
  return folder + std::string(rest);
}

// Every part that the content types and the relationships name is there, and every XML
// part is a complete document.
void CheckPackage(const std::vector<TPart>& parts, const std::string& fileName) {
  std::vector<std::string> required{"[Content_Types].xml", "_rels/.rels", "xl/workbook.xml"};
  for (const TPart& part : parts) {
    const bool xml = part.Name.ends_with(".xml") || part.Name.ends_with(".rels");
    if (xml && !IsCompleteXml(part.Data))
      throw EWorkbookError(
          WriteFailure(fileName, "the workbook part \"" + part.Name + "\" is incomplete (the disk may be full)."));
    if (part.Name == "[Content_Types].xml")
      for (std::string_view tag : Tags(part.Data, "Override")) {
        const std::string name = Attribute(tag, "PartName");  // from the root: "/xl/..."
        required.push_back(name.starts_with('/') ? name.substr(1) : name);
      }
    if (part.Name.ends_with(".rels"))
      for (std::string_view tag : Tags(part.Data, "Relationship"))
        if (Attribute(tag, "TargetMode") != "External")
          required.push_back(RelationshipTarget(part.Name, Attribute(tag, "Target")));
  }
  for (const std::string& name : required)
    if (std::none_of(parts.begin(), parts.end(), [&](const TPart& p) { return p.Name == name; }))
      throw EWorkbookError(WriteFailure(fileName, "the workbook part \"" + name + "\" is missing."));
}

void FinishPackage(const std::string& package, const std::string& output, const std::string& fileName) {
  std::vector<TPart> parts = ReadPackage(package, fileName);
  for (TPart& part : parts)
    if (part.Name.starts_with("xl/charts/chart")) StyleLegend(part.Data);
  WritePackage(output, parts, fileName);
  CheckPackage(ReadPackage(output, fileName), fileName);
}

// Writes and frees a workbook by Close; a workbook abandoned on a failure is freed
// without being written.
struct TWorkbookCloser {
  lxw_workbook* Workbook;
  ~TWorkbookCloser() {
    if (Workbook) lxw_workbook_free(Workbook);
  }
  lxw_error Close() {
    lxw_workbook* workbook = Workbook;
    Workbook = nullptr;
    return workbook_close(workbook);
  }
};

}  // namespace

std::string ColumnLetters(int column) {
  if (column >= 1 && column <= 26) return std::string(1, static_cast<char>(64 + column));
  if (column >= 27 && column <= 702)
    return {static_cast<char>(64 + (column - 1) / 26), static_cast<char>(65 + (column - 1) % 26)};
  return {};
}

std::string SeriesRange(const std::string& sheetName, int column, int lastRow) {
  const std::string letters = ColumnLetters(column);
  return "=" + sheetName + "!$" + letters + "$" + std::to_string(kFirstPointRow) + ":$" + letters +
         std::to_string(lastRow);
}

bool IsCompleteXml(std::string_view xml) {
  constexpr std::string_view kSpace = " \t\r\n";
  constexpr std::size_t npos = std::string_view::npos;
  std::vector<std::string_view> open;  // the elements begun and not yet ended
  bool root = false;                   // the root element has begun
  for (std::size_t at = 0;;) {
    const std::size_t lt = xml.find('<', at);
    // Outside the root element only white space may stand between the markup.
    const std::string_view text = xml.substr(at, lt == npos ? npos : lt - at);
    if (open.empty() && text.find_first_not_of(kSpace) != npos) return false;
    if (lt == npos) break;
    const std::string_view rest = xml.substr(lt);
    std::size_t end = npos;  // the length of the markup at lt
    if (rest.starts_with("<!--")) {
      end = rest.find("-->") == npos ? npos : rest.find("-->") + 3;
    } else if (rest.starts_with("<![CDATA[")) {
      if (open.empty()) return false;
      end = rest.find("]]>") == npos ? npos : rest.find("]]>") + 3;
    } else if (rest.starts_with("<?") || rest.starts_with("<!")) {
      end = rest.find('>') == npos ? npos : rest.find('>') + 1;
    } else {
      char quote = 0;  // a ">" inside an attribute value ends nothing
      for (std::size_t i = 1; i < rest.size() && end == npos; ++i) {
        if (quote)
          quote = rest[i] == quote ? 0 : quote;
        else if (rest[i] == '"' || rest[i] == '\'')
          quote = rest[i];
        else if (rest[i] == '>')
          end = i + 1;
      }
      if (end == npos) return false;
      std::string_view tag = rest.substr(1, end - 2);
      if (tag.starts_with('/')) {
        tag.remove_prefix(1);
        tag = tag.substr(0, tag.find_last_not_of(kSpace) + 1);
        if (open.empty() || open.back() != tag) return false;
        open.pop_back();
      } else {
        const std::string_view name = tag.substr(0, tag.find_first_of(" \t\r\n/"));
        if (name.empty() || (open.empty() && root)) return false;  // a second root
        root = true;
        if (!tag.ends_with('/')) open.push_back(name);
      }
    }
    if (end == npos) return false;
    at = lt + end;
  }
  return root && open.empty();
}

TWorkbookResult WriteWorkbook(const std::string& fileName, const std::vector<const TGraphPlot*>& plots,
                              bool addMarkers) {
  TWorkbookResult result;
  try {
    for (const TGraphPlot* plot : plots) CheckPlot(*plot);

    // The library writes the package to a scratch file beside the target, and its own
    // scratch files (one per part) go to the same folder: never to a temporary folder
    // elsewhere that may be full. The finished package then goes to a second file beside
    // the target, which replaces the target once it has been checked.
    TTempFileBeside package(fileName);
    TTempFileBeside output(fileName);
    std::string scratch = std::filesystem::path(package.Path()).parent_path().string();
    if (scratch.empty()) scratch = ".";
    lxw_workbook_options options{};
    options.tmpdir = scratch.data();
    TWorkbookCloser workbook{workbook_new_opt(package.Path().c_str(), &options)};
    if (!workbook.Workbook) throw EWorkbookError("The workbook could not be created.");

    lxw_worksheet* legend = AddLegendSheet(workbook.Workbook, static_cast<int>(plots.size()));
    for (std::size_t n = 0; n < plots.size(); ++n) {
      const TGraphPlot& plot = *plots[n];
      const int k = static_cast<int>(n) + 1;
      const lxw_row_t row = static_cast<lxw_row_t>(k + 1);  // Legend row k + 2
      const std::string page = PageName(k);
      const std::string chartName = ChartName(k);
      Check(worksheet_write_string(legend, row, 2, plot.Caption.c_str(), nullptr), "The sheet \"Legend\"");
      Check(
          worksheet_write_url_opt(legend, row, 3, ("internal:" + page + "!A1").c_str(), nullptr, page.c_str(), nullptr),
          "The sheet \"Legend\"");
      Check(worksheet_write_string(legend, row, 4, chartName.c_str(), nullptr), "The sheet \"Legend\"");

      lxw_worksheet* data = workbook_add_worksheet(workbook.Workbook, page.c_str());
      if (!data) throw EWorkbookError("The sheet \"" + page + "\" could not be added.");
      WriteDataSheet(data, plot, page);

      lxw_chartsheet* chartSheet = workbook_add_chartsheet(workbook.Workbook, chartName.c_str());
      if (!chartSheet) throw EWorkbookError("The chart \"" + chartName + "\" could not be added.");
      AddChart(workbook.Workbook, chartSheet, plot, page, chartName, addMarkers);

      // The package is written as a whole, so every plot that is in it is complete.
      Check(worksheet_write_string(legend, row, 5, "Complete", nullptr), "The sheet \"Legend\"");
    }
    worksheet_activate(legend);

    const lxw_error closed = workbook.Close();
    if (closed != LXW_NO_ERROR)
      throw EWorkbookError("Cannot write file \"" + fileName + "\": " + lxw_strerror(closed) + ".");
    FinishPackage(package.Path(), output.Path(), fileName);
    output.Commit();
    result.Ok = true;
  } catch (const EWorkbookError& e) {
    result.Message = e.what();
  } catch (const EInOutError& e) {
    result.Message = e.what();
  }
  return result;
}

}  // namespace vorten
