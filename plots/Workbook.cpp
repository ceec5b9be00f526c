// VORTEN plots: the spreadsheet workbook of chosen result plots.
#include "plots/Workbook.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string_view>

#include <xlsxwriter.h>
#include <zlib.h>

#include "base/Errors.h"
#include "base/SafeFile.h"

namespace vorten {

namespace {

// A failure while the workbook is built; its text is the message handed back.
class EWorkbookError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

constexpr int kHeaderRow = 2;     // the Legend headers (1-based row)
constexpr int kNameRow = 4;       // curve names on a data sheet
constexpr int kXYRow = 5;         // "X" and "Y" above the columns
constexpr int kFirstPointRow = 6; // the first point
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
    throw EWorkbookError(name + " has " + std::to_string(plot.LineCount()) +
                         " curves; at most " + std::to_string(kMaxWorkbookCurves) +
                         " curves of a plot can be exported to a workbook.");
  const std::int64_t maxPoints = kMaxSheetRows - (kFirstPointRow - 1);
  for (int i = 0; i < plot.LineCount(); ++i) {
    const TLine& line = plot.Lines(i);
    if (line.Count() > maxPoints)
      throw EWorkbookError(name + " has a curve of " + std::to_string(line.Count()) +
                           " points; a sheet holds at most " + std::to_string(maxPoints) + ".");
    for (const TFloatPoint& point : line.PointList()) {
      if (!std::isfinite(static_cast<double>(point.x)) ||
          !std::isfinite(static_cast<double>(point.y)))
        throw EWorkbookError(name + " holds a value beyond the number range of a workbook.");
    }
  }
}

void Check(lxw_error error, const std::string& what) {
  if (error != LXW_NO_ERROR)
    throw EWorkbookError(what + " could not be written: " + lxw_strerror(error) + ".");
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
    Check(worksheet_write_string(legend, kHeaderRow - 1, column, kLegendHeaders[c], header),
          "The sheet \"Legend\"");
    // Fitted to the header text, which is the widest entry of each column.
    Check(worksheet_set_column(legend, column, column,
                               static_cast<double>(std::strlen(kLegendHeaders[c])) + 1, nullptr),
          "The sheet \"Legend\"");
  }
  for (int k = 1; k <= plotCount; ++k)
    Check(worksheet_write_string(legend, static_cast<lxw_row_t>(k + 1), 1,
                                 std::to_string(k).c_str(), nullptr),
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
    Check(worksheet_write_string(sheet, kNameRow - 1, xColumn, line.LineName().c_str(), nullptr),
          what);
    Check(worksheet_write_string(sheet, kXYRow - 1, xColumn, "X", nullptr), what);
    Check(worksheet_write_string(sheet, kXYRow - 1, xColumn + 1, "Y", nullptr), what);
    for (int j = 0; j < line.Count(); ++j) {
      const lxw_row_t row = static_cast<lxw_row_t>(kFirstPointRow - 1 + j);
      const TFloatPoint& point = line.Points(j);
      Check(worksheet_write_number(sheet, row, xColumn, static_cast<double>(point.x), nullptr),
            what);
      Check(worksheet_write_number(sheet, row, xColumn + 1, static_cast<double>(point.y), nullptr),
            what);
    }
  }
}

void AddChart(lxw_workbook* workbook, lxw_chartsheet* chartSheet, const TGraphPlot& plot,
              const std::string& dataSheet, const std::string& chartSheetName, bool addMarkers) {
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
      chart_series_set_name_range(series, dataSheet.c_str(), kNameRow - 1,
                                  static_cast<lxw_col_t>(xColumn - 1));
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
// The chart legends get a black border and a white fill. The writing library has no
// setting for the look of a chart legend, so the finished package is opened and the
// shape properties are added to the legend of every chart part.

std::uint16_t Get16(std::string_view data, std::size_t at) {
  if (at + 2 > data.size()) throw EWorkbookError("The workbook package is damaged.");
  return static_cast<std::uint16_t>(static_cast<unsigned char>(data[at]) |
                                    static_cast<unsigned char>(data[at + 1]) << 8);
}

std::uint32_t Get32(std::string_view data, std::size_t at) {
  return static_cast<std::uint32_t>(Get16(data, at)) |
         static_cast<std::uint32_t>(Get16(data, at + 2)) << 16;
}

void Put16(std::string& out, std::uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

struct TZipEntry {
  std::string Name;
  std::uint16_t Method = 0;
  std::uint16_t Time = 0;
  std::uint16_t Date = 0;
  std::uint32_t Crc = 0;
  std::uint32_t Size = 0;  // uncompressed
  std::string Data;        // as stored (compressed by Method)
};

std::vector<TZipEntry> ReadZip(std::string_view zip) {
  constexpr std::uint32_t kEnd = 0x06054b50, kCentral = 0x02014b50, kLocal = 0x04034b50;
  if (zip.size() < 22) throw EWorkbookError("The workbook package is damaged.");
  std::size_t end = zip.size() - 22;
  while (Get32(zip, end) != kEnd) {
    if (end == 0) throw EWorkbookError("The workbook package is damaged.");
    --end;
  }
  const std::uint16_t count = Get16(zip, end + 10);
  std::size_t at = Get32(zip, end + 16);
  std::vector<TZipEntry> entries;
  for (std::uint16_t n = 0; n < count; ++n) {
    if (Get32(zip, at) != kCentral) throw EWorkbookError("The workbook package is damaged.");
    TZipEntry entry;
    entry.Method = Get16(zip, at + 10);
    entry.Time = Get16(zip, at + 12);
    entry.Date = Get16(zip, at + 14);
    entry.Crc = Get32(zip, at + 16);
    const std::uint32_t stored = Get32(zip, at + 20);
    entry.Size = Get32(zip, at + 24);
    const std::size_t nameLength = Get16(zip, at + 28);
    const std::size_t extraLength = Get16(zip, at + 30);
    const std::size_t commentLength = Get16(zip, at + 32);
    const std::size_t local = Get32(zip, at + 42);
    if (at + 46 + nameLength > zip.size() || Get32(zip, local) != kLocal)
      throw EWorkbookError("The workbook package is damaged.");
    entry.Name = std::string(zip.substr(at + 46, nameLength));
    const std::size_t data = local + 30 + Get16(zip, local + 26) + Get16(zip, local + 28);
    if (data + stored > zip.size()) throw EWorkbookError("The workbook package is damaged.");
    entry.Data = std::string(zip.substr(data, stored));
    entries.push_back(std::move(entry));
    at += 46 + nameLength + extraLength + commentLength;
  }
  return entries;
}

std::string Inflate(const TZipEntry& entry) {
  if (entry.Method == 0) return entry.Data;
  if (entry.Method != 8) throw EWorkbookError("The workbook package is damaged.");
  std::string out(entry.Size, '\0');
  z_stream stream{};
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
    throw EWorkbookError("The workbook package could not be read.");
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(entry.Data.data()));
  stream.avail_in = static_cast<uInt>(entry.Data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int result = inflate(&stream, Z_FINISH);
  inflateEnd(&stream);
  if (result != Z_STREAM_END || stream.total_out != entry.Size)
    throw EWorkbookError("The workbook package is damaged.");
  return out;
}

std::string WriteZip(const std::vector<TZipEntry>& entries) {
  std::string out;
  std::string central;
  for (const TZipEntry& entry : entries) {
    const std::uint32_t offset = static_cast<std::uint32_t>(out.size());
    Put32(out, 0x04034b50);
    Put16(out, 20);  // version needed
    Put16(out, 0);   // flags: sizes in this header
    Put16(out, entry.Method);
    Put16(out, entry.Time);
    Put16(out, entry.Date);
    Put32(out, entry.Crc);
    Put32(out, static_cast<std::uint32_t>(entry.Data.size()));
    Put32(out, entry.Size);
    Put16(out, static_cast<std::uint32_t>(entry.Name.size()));
    Put16(out, 0);
    out += entry.Name;
    out += entry.Data;

    Put32(central, 0x02014b50);
    Put16(central, 20);  // made by
    Put16(central, 20);  // needed
    Put16(central, 0);
    Put16(central, entry.Method);
    Put16(central, entry.Time);
    Put16(central, entry.Date);
    Put32(central, entry.Crc);
    Put32(central, static_cast<std::uint32_t>(entry.Data.size()));
    Put32(central, entry.Size);
    Put16(central, static_cast<std::uint32_t>(entry.Name.size()));
    Put16(central, 0);  // extra
    Put16(central, 0);  // comment
    Put16(central, 0);  // disk
    Put16(central, 0);  // internal attributes
    Put32(central, 0);  // external attributes
    Put32(central, offset);
    central += entry.Name;
  }
  const std::uint32_t centralOffset = static_cast<std::uint32_t>(out.size());
  out += central;
  Put32(out, 0x06054b50);
  Put16(out, 0);
  Put16(out, 0);
  Put16(out, static_cast<std::uint32_t>(entries.size()));
  Put16(out, static_cast<std::uint32_t>(entries.size()));
  Put32(out, static_cast<std::uint32_t>(central.size()));
  Put32(out, centralOffset);
  Put16(out, 0);
  return out;
}

// Adds the border and fill to the legend of one chart part; false when it has no legend or
// the legend has its shape properties already.
bool StyleLegend(std::string& xml) {
  const std::size_t begin = xml.find("<c:legend>");
  if (begin == std::string::npos) return false;
  const std::size_t end = xml.find("</c:legend>", begin);
  if (end == std::string::npos) return false;
  const std::string_view legend = std::string_view(xml).substr(begin, end - begin);
  if (legend.find("<c:spPr>") != std::string_view::npos) return false;
  // The shape properties come before the text properties, if any.
  const std::size_t text = legend.find("<c:txPr>");
  const std::size_t at = text == std::string_view::npos ? end : begin + text;
  xml.insert(at,
             "<c:spPr><a:solidFill><a:srgbClr val=\"FFFFFF\"/></a:solidFill>"
             "<a:ln><a:solidFill><a:srgbClr val=\"000000\"/></a:solidFill></a:ln></c:spPr>");
  return true;
}

std::string ReadWholeFile(const std::string& fileName) {
  std::ifstream file(fileName, std::ios::binary);
  if (!file) throw EWorkbookError("The workbook package could not be read.");
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void StyleChartLegends(const std::string& fileName, TTempFileBeside& output) {
  std::vector<TZipEntry> entries = ReadZip(ReadWholeFile(fileName));
  for (TZipEntry& entry : entries) {
    if (entry.Name.rfind("xl/charts/chart", 0) != 0) continue;
    std::string xml = Inflate(entry);
    if (!StyleLegend(xml)) continue;
    entry.Method = 0;  // stored
    entry.Size = static_cast<std::uint32_t>(xml.size());
    entry.Crc = static_cast<std::uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(xml.data()), static_cast<uInt>(xml.size())));
    entry.Data = std::move(xml);
  }
  output.Write(WriteZip(entries));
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
  return "=" + sheetName + "!$" + letters + "$" + std::to_string(kFirstPointRow) + ":$" +
         letters + std::to_string(lastRow);
}

TWorkbookResult WriteWorkbook(const std::string& fileName,
                              const std::vector<const TGraphPlot*>& plots, bool addMarkers) {
  TWorkbookResult result;
  try {
    for (const TGraphPlot* plot : plots) CheckPlot(*plot);

    // The library writes the package to a scratch file beside the target; the finished
    // package then goes to a second one, which replaces the target.
    TTempFileBeside package(fileName);
    TTempFileBeside output(fileName);
    TWorkbookCloser workbook{workbook_new(package.Path().c_str())};
    if (!workbook.Workbook) throw EWorkbookError("The workbook could not be created.");

    lxw_worksheet* legend = AddLegendSheet(workbook.Workbook, static_cast<int>(plots.size()));
    for (std::size_t n = 0; n < plots.size(); ++n) {
      const TGraphPlot& plot = *plots[n];
      const int k = static_cast<int>(n) + 1;
      const lxw_row_t row = static_cast<lxw_row_t>(k + 1);  // Legend row k + 2
      const std::string page = PageName(k);
      const std::string chartName = ChartName(k);
      Check(worksheet_write_string(legend, row, 2, plot.Caption.c_str(), nullptr),
            "The sheet \"Legend\"");
      Check(worksheet_write_url_opt(legend, row, 3, ("internal:" + page + "!A1").c_str(),
                                    nullptr, page.c_str(), nullptr),
            "The sheet \"Legend\"");
      Check(worksheet_write_string(legend, row, 4, chartName.c_str(), nullptr),
            "The sheet \"Legend\"");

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
    StyleChartLegends(package.Path(), output);
    output.Commit();
    result.Ok = true;
  } catch (const EWorkbookError& e) {
    result.Message = e.what();
  } catch (const EInOutError& e) {
    result.Message = e.what();
  }
  return result;
}

std::vector<const TGraphPlot*> ExportPlots(const TPlotCatalogue& plots, bool downdrag) {
  std::vector<const TGraphPlot*> list{&plots.pltLoad, &plots.pltDisp};
  if (downdrag) list.push_back(&plots.pltDispDown);
  list.insert(list.end(), {&plots.pltAxial, &plots.pltTZcurves, &plots.PltQW});
  return list;
}

}  // namespace vorten
