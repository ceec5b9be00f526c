// VORTEN plot views: a plot as a picture file and on the printer.
#include "plots/view/PlotPicture.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSvgGenerator>
#include <array>
#include <cmath>
#include <cstring>
#include <new>

#include "base/Errors.h"
#include "base/SafeFile.h"
#include "plots/PlotModel.h"
#include "plots/view/PlotPainter.h"

namespace vorten {

namespace {

// The sixteen colours of a VGA palette, in the order of the Windows 16-colour palette.
constexpr std::array<QRgb, 16> kVgaColours = {0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080,
                                              0xFF008080, 0xFFC0C0C0, 0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00,
                                              0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF};

// A vector picture is drawn at this resolution at least, so that its points are not held
// to a coarse grid; never so fine that a side would pass the largest picture side.
constexpr int kVectorPixelsPerInch = 600;

// Every failure to allocate or encode below ends here, including a painter that cannot begin and a
// PNG save that fails, so callers get a single EInOutError carrying the memory message.
[[noreturn]] void NotEnoughMemory() { throw EInOutError(kNotEnoughMemoryMessage); }

// An inch is 0.0254 metres, so 96 pixels per inch gives 96 / 0.0254 = 3779.5…, rounded to 3780
// dots per metre.
int DotsPerMetre(int pixelsPerInch) { return static_cast<int>(std::lround(pixelsPerInch / 0.0254)); }

// Little-endian, low byte first: 0x1234 becomes 0x34 then 0x12. Bits above the lowest sixteen are
// dropped, and offset + 1 must lie inside bytes.
void PutU16(QByteArray& bytes, int offset, std::uint32_t value) {
  bytes[offset] = static_cast<char>(value & 0xFF);
  bytes[offset + 1] = static_cast<char>((value >> 8) & 0xFF);
}

// Low half first, then high half, which gives the four little-endian bytes that the bitmap headers
// need.
void PutU32(QByteArray& bytes, int offset, std::uint32_t value) {
  PutU16(bytes, offset, value & 0xFFFF);
  PutU16(bytes, offset + 2, value >> 16);
}

// The target record for a picture file: the same resolution both ways, the boxed legend, and the
// window's legend place. Bounds and the graph and layer areas are left for LayoutWindow, which
// must run before DrawPlot. Colours256 sets neither colour switch and is not smooth.
TDrawArea PictureArea(QPainter& painter, int pixelsPerInch, TPictureColours colours, const TPlotView& view) {
  TDrawArea area;
  area.PixelsPerInchX = pixelsPerInch;
  area.PixelsPerInchY = pixelsPerInch;
  area.Canvas = &painter;
  area.MessedUp = true;
  area.PrintLegend = true;
  area.Monochrome = colours == TPictureColours::BlackWhite;
  area.SixteenColours = colours == TPictureColours::Colours16;
  // Pictures of a few colours are drawn without blending, so every pixel keeps a colour of
  // the plot.
  area.Smooth = colours == TPictureColours::HighColour || colours == TPictureColours::TrueColour;
  area.LegendPlace = view.LegendPlace;
  return area;
}

// finest is the highest resolution at which the longer side stays within kMaxPictureSide. The
// result never drops below the user's resolution and rises toward 600 only as far as finest
// allows. With 96 ppi and a finest of 400, min(600, 400) = 400 and max(96, 400) = 400; with a
// finest of 50 it stays at 96.
int VectorResolution(const TPictureAttributes& attributes) {
  const double longest = std::max(attributes.WidthInches, attributes.HeightInches);
  const int finest = static_cast<int>(std::floor(static_cast<double>(kMaxPictureSide) / longest));
  return std::max(attributes.PixelsPerInch, std::min(kVectorPixelsPerInch, finest));
}

// Renders into an in-memory buffer. The size and the view box are the same pixel rectangle at the
// vector resolution, so the plot's pixel coordinates are the drawing's user units.
QByteArray EncodeSvg(const TGraphPlot& plot, const TPlotView& view, const TPictureAttributes& attributes) {
  const int resolution = VectorResolution(attributes);
  const QSize size(static_cast<int>(std::lround(attributes.WidthInches * resolution)),
                   static_cast<int>(std::lround(attributes.HeightInches * resolution)));
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  generator.setSize(size);
  generator.setViewBox(QRect(QPoint(0, 0), size));
  generator.setResolution(resolution);
  generator.setTitle(QString::fromStdString(plot.Caption));
  generator.setDescription(QStringLiteral("VORTEN result plot"));
  QPainter painter(&generator);
  TDrawArea area = PictureArea(painter, resolution, attributes.Colours, view);
  LayoutWindow(area, plot, size.width(), size.height());
  DrawPlot(plot, view.Bounds, area);
  // The painter must end before the buffer is read, or the drawing's closing output is not yet in
  // it.
  painter.end();
  return buffer.data();
}

// The page is exactly the picture's size in inches and has no margins, so writer.width() and
// writer.height() are the picture's pixels at the vector resolution, and the layout fills the
// whole page.
QByteArray EncodePdf(const TGraphPlot& plot, const TPlotView& view, const TPictureAttributes& attributes) {
  const int resolution = VectorResolution(attributes);
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  writer.setResolution(resolution);
  writer.setTitle(QString::fromStdString(plot.Caption));
  writer.setCreator(QStringLiteral("VORTEN"));
  writer.setPageLayout(QPageLayout(QPageSize(QSizeF(attributes.WidthInches, attributes.HeightInches), QPageSize::Inch,
                                             QString(), QPageSize::ExactMatch),
                                   QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
  QPainter painter;
  // A PDF painter that cannot start is reported as lack of memory.
  if (!painter.begin(&writer)) NotEnoughMemory();
  TDrawArea area = PictureArea(painter, resolution, attributes.Colours, view);
  LayoutWindow(area, plot, writer.width(), writer.height());
  DrawPlot(plot, view.Bounds, area);
  painter.end();
  return buffer.data();
}

}  // namespace

// Only the suffix decides, and case does not matter: "Plot.PNG" gives Png. No suffix or any other
// suffix gives Unknown, which EncodePicture turns into the error that lists the formats.
TPictureFormat PictureFormatOf(const QString& fileName) {
  const QString suffix = QFileInfo(fileName).suffix().toLower();
  if (suffix == QLatin1String("bmp")) return TPictureFormat::Bmp;
  if (suffix == QLatin1String("png")) return TPictureFormat::Png;
  if (suffix == QLatin1String("svg")) return TPictureFormat::Svg;
  if (suffix == QLatin1String("pdf")) return TPictureFormat::Pdf;
  return TPictureFormat::Unknown;
}

// Each pattern matches a suffix that PictureFormatOf recognises, in the same order.
QString PictureFileFilter() {
  return QStringLiteral("Bitmap (*.bmp);;PNG picture (*.png);;SVG drawing (*.svg);;PDF document (*.pdf)");
}

// Each side is inches times resolution, rounded to the nearest whole pixel: 6.5 inches at 96 ppi
// gives 624. A side below one pixel, NaN (the negated comparison catches it) or one beyond
// kMaxPictureSide yields no size.
std::optional<QSize> PictureSize(const TPictureAttributes& attributes) {
  const auto side = [](double inches, int pixelsPerInch) -> std::int64_t {
    const double pixels = std::nearbyint(static_cast<double>(pixelsPerInch) * inches);
    if (!(pixels >= 1) || pixels > static_cast<double>(kMaxPictureSide)) return 0;
    return static_cast<std::int64_t>(pixels);
  };
  const std::int64_t width = side(attributes.WidthInches, attributes.PixelsPerInch);
  const std::int64_t height = side(attributes.HeightInches, attributes.PixelsPerInch);
  if (width == 0 || height == 0) return std::nullopt;
  return QSize(static_cast<int>(width), static_cast<int>(height));
}

// The full data range from ComputeLogicBounds and no legend place, so the legend box docks at the
// graph's lower right. There is no view when the plot has no range.
std::optional<TPlotView> DefaultPlotView(const TGraphPlot& plot) {
  const std::optional<TFloatRect> bounds = ComputeLogicBounds(plot);
  if (!bounds) return std::nullopt;
  return TPlotView{*bounds, std::nullopt};
}

// An image that cannot be allocated comes back null and unpainted, and the caller checks for it.
// The stored resolution goes into the BMP header and the PNG.
QImage RenderPlotImage(const TGraphPlot& plot, const TPlotView& view, QSize size, int pixelsPerInch,
                       TPictureColours colours) {
  QImage image(size, QImage::Format_RGB32);
  if (image.isNull()) return image;
  image.setDotsPerMeterX(DotsPerMetre(pixelsPerInch));
  image.setDotsPerMeterY(DotsPerMetre(pixelsPerInch));
  QPainter painter(&image);
  TDrawArea area = PictureArea(painter, pixelsPerInch, colours, view);
  LayoutWindow(area, plot, size.width(), size.height());
  DrawPlot(plot, view.Bounds, area);
  return image;
}

// Threshold dithering gives each pixel the nearest palette colour without dither patterns, in
// keeping with the unsmoothed drawing of palette pictures. Colours16 uses the VGA table, so
// indices run 0 to 15. Colours256 lets Qt choose the palette. HighColour and TrueColour stay full
// RGB.
QImage ReduceColours(const QImage& image, TPictureColours colours) {
  switch (colours) {
    case TPictureColours::BlackWhite:
      return image.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
    case TPictureColours::Colours16:
      return image.convertToFormat(QImage::Format_Indexed8, QList<QRgb>(kVgaColours.begin(), kVgaColours.end()),
                                   Qt::ThresholdDither);
    case TPictureColours::Colours256:
      return image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    case TPictureColours::HighColour:
    case TPictureColours::TrueColour:
      break;
  }
  return image.convertToFormat(QImage::Format_RGB32);
}

// The bitmap depth. HighColour is written with 24 bits, like TrueColour.
int BitsPerPixel(TPictureColours colours) {
  switch (colours) {
    case TPictureColours::BlackWhite:
      return 1;
    case TPictureColours::Colours16:
      return 4;
    case TPictureColours::Colours256:
      return 8;
    case TPictureColours::HighColour:
    case TPictureColours::TrueColour:
      break;
  }
  return 24;
}

// A bitmap is a 14-byte file header, a 40-byte info header, a palette of 4-byte
// blue-green-red-zero entries, then rows padded to four bytes. For a width of 100 at 4 bits the
// stride is (400 + 31) / 32 * 4 = 52 bytes; at 24 bits it is 300.
QByteArray EncodeBmp(const QImage& image, TPictureColours colours) {
  const int bits = BitsPerPixel(colours);
  const QImage source = ReduceColours(image, colours);
  if (source.isNull()) NotEnoughMemory();
  const int width = source.width();
  const int height = source.height();
  const std::int64_t stride = (static_cast<std::int64_t>(width) * bits + 31) / 32 * 4;
  const int paletteEntries = bits == 24 ? 0 : 1 << bits;
  const std::int64_t offset = 14 + 40 + 4 * paletteEntries;
  const std::int64_t total = offset + stride * height;
  // The size must fit the signed 32-bit header field and a single QByteArray.
  if (total > 0x7FFFFFFF) NotEnoughMemory();

  // The zeroed buffer leaves row padding, the palette's fourth bytes, compression (0,
  // uncompressed) and important colours (0) at zero without writing them. The 4-bit packing relies
  // on this too.
  QByteArray bytes(static_cast<qsizetype>(total), '\0');
  bytes[0] = 'B';
  bytes[1] = 'M';
  PutU32(bytes, 2, static_cast<std::uint32_t>(total));
  PutU32(bytes, 10, static_cast<std::uint32_t>(offset));
  // 40 is the size of the info header, which tells readers its layout.
  PutU32(bytes, 14, 40);
  PutU32(bytes, 18, static_cast<std::uint32_t>(width));
  PutU32(bytes, 22, static_cast<std::uint32_t>(height));  // positive: rows bottom-up
  PutU16(bytes, 26, 1);
  PutU16(bytes, 28, static_cast<std::uint32_t>(bits));
  PutU32(bytes, 34, static_cast<std::uint32_t>(stride * height));
  PutU32(bytes, 38, static_cast<std::uint32_t>(std::max(0, source.dotsPerMeterX())));
  PutU32(bytes, 42, static_cast<std::uint32_t>(std::max(0, source.dotsPerMeterY())));
  PutU32(bytes, 46, static_cast<std::uint32_t>(paletteEntries));
  // Palette slots beyond the image's colour table are written black; a Colours256 table may hold
  // fewer than 256 colours.
  const QList<QRgb> table = source.colorTable();
  for (int i = 0; i < paletteEntries; ++i) {
    const QRgb colour = i < table.size() ? table[i] : 0;
    const int at = 54 + 4 * i;
    bytes[at] = static_cast<char>(qBlue(colour));
    bytes[at + 1] = static_cast<char>(qGreen(colour));
    bytes[at + 2] = static_cast<char>(qRed(colour));
  }

  char* data = bytes.data();
  for (int y = 0; y < height; ++y) {
    // Image row y goes to file row height-1-y, because the positive height declares bottom-up
    // rows.
    unsigned char* row = reinterpret_cast<unsigned char*>(data + offset + stride * (height - 1 - y));
    const uchar* line = source.constScanLine(y);
    switch (bits) {
      case 1:  // Format_Mono holds its bits first pixel highest, as a bitmap does
        std::memcpy(row, line, static_cast<std::size_t>((width + 7) / 8));
        break;
      // Two pixels share a byte, the even x in the high nibble: index 9 at x = 0 then index 3 at x
      // = 1 gives 0x93.
      case 4:
        for (int x = 0; x < width; ++x)
          row[x / 2] = static_cast<unsigned char>(row[x / 2] | ((line[x] & 0x0F) << (x % 2 ? 0 : 4)));
        break;
      case 8:
        std::memcpy(row, line, static_cast<std::size_t>(width));
        break;
      // RGB32 pixels are written as blue, green, red triplets.
      default: {
        const QRgb* pixels = reinterpret_cast<const QRgb*>(line);
        for (int x = 0; x < width; ++x) {
          row[3 * x] = static_cast<unsigned char>(qBlue(pixels[x]));
          row[3 * x + 1] = static_cast<unsigned char>(qGreen(pixels[x]));
          row[3 * x + 2] = static_cast<unsigned char>(qRed(pixels[x]));
        }
      }
    }
  }
  return bytes;
}

// The size is checked even for SVG and PDF, which then use their own resolution. A NotEnoughMemory
// thrown inside is an EInOutError and passes the catch, while bad_alloc from drawing or encoding
// becomes the same error.
QByteArray EncodePicture(const TGraphPlot& plot, const TPlotView& view, const TPictureAttributes& attributes,
                         TPictureFormat format) {
  const std::optional<QSize> size = PictureSize(attributes);
  if (!size) NotEnoughMemory();
  try {
    switch (format) {
      case TPictureFormat::Bmp:
      case TPictureFormat::Png: {
        const QImage image = RenderPlotImage(plot, view, *size, attributes.PixelsPerInch, attributes.Colours);
        if (image.isNull()) NotEnoughMemory();
        if (format == TPictureFormat::Bmp) return EncodeBmp(image, attributes.Colours);
        // PNG gets the same colour reduction, so its depth and palette follow the chosen colours
        // as the bitmap's do.
        const QImage reduced = ReduceColours(image, attributes.Colours);
        if (reduced.isNull()) NotEnoughMemory();
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        if (!reduced.save(&buffer, "PNG")) NotEnoughMemory();
        return buffer.data();
      }
      case TPictureFormat::Svg:
        return EncodeSvg(plot, view, attributes);
      case TPictureFormat::Pdf:
        return EncodePdf(plot, view, attributes);
      case TPictureFormat::Unknown:
        break;
    }
  } catch (const std::bad_alloc&) {
    NotEnoughMemory();
  }
  throw EInOutError("Pictures are saved as Bitmap (.bmp), PNG (.png), SVG (.svg) or PDF (.pdf) files.");
}

// The whole picture is encoded in memory first, so an encoding error throws before anything is
// written.
void SavePlotPicture(const QString& fileName, const TGraphPlot& plot, const TPlotView& view,
                     const TPictureAttributes& attributes) {
  const QByteArray bytes = EncodePicture(plot, view, attributes, PictureFormatOf(fileName));
  WriteFileReplacing(fileName.toStdString(),
                     std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

// Returns false when painting cannot begin on the printer, otherwise the result of ending the job.
// The printer's logical resolution sets the scale, and the colour switches keep their defaults:
// full colour, smoothed.
bool PrintPlot(QPrinter& printer, const TGraphPlot& plot, const TPlotView& view) {
  printer.setDocName(QString::fromStdString(plot.Caption));
  printer.setFullPage(false);
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  TDrawArea area;
  area.PixelsPerInchX = printer.logicalDpiX();
  area.PixelsPerInchY = printer.logicalDpiY();
  area.Canvas = &painter;
  area.MessedUp = false;
  area.PrintLegend = true;
  area.LegendPlace = view.LegendPlace;
  // The paint device of a printer that does not print the full page is the paper inside
  // the page layout's margins, which are never smaller than the printer's own.
  LayoutPage(area, plot, TPixelRect{0, 0, printer.width(), printer.height()});
  DrawPlot(plot, view.Bounds, area);
  return painter.end();
}

}  // namespace vorten
