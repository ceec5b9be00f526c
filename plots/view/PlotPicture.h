// VORTEN plot views: a plot as a picture file and on the printer.
//
// Both use the one painter (PlotPainter.h) with a draw area of their own; the window's
// range and the place of its legend come along in a TPlotView. A picture is drawn at its
// own resolution (the "Pixels Per Inch" of Save Attributes), so it looks the same at any
// resolution, only finer. The file's extension chooses its kind:
//   .bmp  Windows bitmap in the colour depth chosen: black and white 1 bit (everything
//         drawn black, then a threshold: dithering would erase thin lines), 16 colours
//         4 bits with the VGA palette (every curve colour is one of them), 256 colours
//         8 bits, high and true colour 24 bits
//   .png  the same reduced image as a PNG
//   .svg  a vector drawing, .pdf a one-page document of the picture's size in inches
// A file is replaced only when the new one is complete.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QPointF>
#include <QSize>
#include <QString>
#include <optional>

#include "plots/view/PlotScale.h"

class QPrinter;

namespace vorten {

class TGraphPlot;

/// The message of a picture that is too large to make.
inline constexpr const char* kNotEnoughMemoryMessage = "There is not enough memory to complete this task.";

/// The largest side of a picture, in pixels.
inline constexpr std::int64_t kMaxPictureSide = 32767;

/// Colour choices of Save Attributes, in the dialog's order.
enum class TPictureColours { BlackWhite, Colours16, Colours256, HighColour, TrueColour };

/// What Save Attributes asks for.
struct TPictureAttributes {
  double HeightInches = 4;
  double WidthInches = 6;
  int PixelsPerInch = 72;
  TPictureColours Colours = TPictureColours::Colours16;
};

/// Kinds of picture files, by extension (case-insensitive).
enum class TPictureFormat { Bmp, Png, Svg, Pdf, Unknown };
TPictureFormat PictureFormatOf(const QString& fileName);

/// The filter of the save dialog, the bitmap first.
QString PictureFileFilter();

/// Width and height in pixels: round(ppi * inches), computed in 64 bits. Empty when a side
/// is above 32767 pixels or below one.
std::optional<QSize> PictureSize(const TPictureAttributes& attributes);

/// What the window contributes to a printout or a picture: the range shown and where its
/// legend sits (fractions of the window; empty: docked at the graph's lower right).
struct TPlotView {
  TFloatRect Bounds;
  std::optional<QPointF> LegendPlace;
};

/// The range of a plot as a new window shows it, with the legend docked. Empty when the
/// plot cannot be shown (see ComputeLogicBounds).
std::optional<TPlotView> DefaultPlotView(const TGraphPlot& plot);

/// The plot drawn into a new true-colour image of `size` pixels at `pixelsPerInch`, with
/// the legend box, as for a picture file. A null image when it cannot be allocated.
QImage RenderPlotImage(const TGraphPlot& plot, const TPlotView& view, QSize size, int pixelsPerInch,
                       TPictureColours colours = TPictureColours::TrueColour);

/// The image in the colour depth of a choice: Format_Mono, Format_Indexed8 (16 VGA colours
/// or up to 256) or Format_RGB32.
QImage ReduceColours(const QImage& image, TPictureColours colours);

/// Bits per pixel of a bitmap of the colour choice: 1, 4, 8, or 24 for high and true colour.
int BitsPerPixel(TPictureColours colours);

/// A Windows bitmap of the image reduced to the colour choice, with BitsPerPixel bits and
/// the palette of the reduced image; the resolution (pixels per metre) is in its header.
/// Raises EInOutError with kNotEnoughMemoryMessage when it cannot be made.
QByteArray EncodeBmp(const QImage& image, TPictureColours colours);

/// The contents of a picture file of the plot. Raises EInOutError with
/// kNotEnoughMemoryMessage when the picture is too large, and for an unknown extension.
QByteArray EncodePicture(const TGraphPlot& plot, const TPlotView& view, const TPictureAttributes& attributes,
                         TPictureFormat format);

/// Writes the picture file (replacing an older one only when the new one is complete).
/// Raises EInOutError as EncodePicture and when the file cannot be written.
void SavePlotPicture(const QString& fileName, const TGraphPlot& plot, const TPlotView& view,
                     const TPictureAttributes& attributes);

/// Prints the plot on one page of the printer, inside the page layout's margins (never
/// beyond the printable area); the job's name is the plot's Caption. False when the
/// printer could not start the job.
bool PrintPlot(QPrinter& printer, const TGraphPlot& plot, const TPlotView& view);

}  // namespace vorten
