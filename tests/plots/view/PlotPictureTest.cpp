// Tests of pictures and printing: the picture's size, the colour depth of each choice,
// the kinds of files by extension, a picture too large to make, and a printout to PDF.
#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <filesystem>

#include "PlotViewTestSupport.h"
#include "base/Errors.h"
#include "plots/view/PlotForm.h"
#include "plots/view/PlotPainter.h"
#include "plots/view/PlotPicture.h"
#include "tests/support/Files.h"
#include "tests/support/RecordingUi.h"

namespace vorten {
namespace {

using test::FillPlot;
using test::Path;

QByteArray ReadBytes(const QString& name) {
  QFile file(name);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int U16(const QByteArray& bytes, int at) {
  return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}

TEST(PlotPictureTest, SizeIsResolutionTimesInches) {
  TPictureAttributes attributes;  // 4 by 6 inches at 72 per inch
  EXPECT_EQ(PictureSize(attributes), QSize(432, 288));
  attributes.PixelsPerInch = 2147483647;  // computed in 64 bits: too large, not wrapped
  EXPECT_FALSE(PictureSize(attributes));
  attributes.PixelsPerInch = 5461;  // 6 inches: 32766 pixels, the largest side
  EXPECT_EQ(PictureSize(attributes), QSize(32766, 21844));
  attributes.PixelsPerInch = 5462;
  EXPECT_FALSE(PictureSize(attributes));
}

TEST(PlotPictureTest, BitmapColourDepthFollowsTheChoice) {
  TGraphPlot plot;
  FillPlot(plot, 3, 12);
  const TPlotView view = *DefaultPlotView(plot);
  struct TCase {
    TPictureColours colours;
    int bits;
  };
  const TCase cases[] = {{TPictureColours::BlackWhite, 1},
                         {TPictureColours::Colours16, 4},
                         {TPictureColours::Colours256, 8},
                         {TPictureColours::HighColour, 24},
                         {TPictureColours::TrueColour, 24}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.bits);
    TPictureAttributes attributes;
    attributes.Colours = c.colours;
    const QByteArray bmp = EncodePicture(plot, view, attributes, TPictureFormat::Bmp);
    ASSERT_GT(bmp.size(), 54);
    EXPECT_EQ(bmp.left(2), "BM");
    EXPECT_EQ(U16(bmp, 28), c.bits);
    QImage image;
    ASSERT_TRUE(image.loadFromData(bmp, "BMP"));
    EXPECT_EQ(image.size(), QSize(432, 288));
    // 72 pixels per inch is written into the header as pixels per metre.
    EXPECT_EQ(image.dotsPerMeterX(), 2835);
    // The curves keep their colours down to 16 colours; black and white has only black.
    const int blue = test::CountNear(image, PlotColors[1]);
    if (c.colours == TPictureColours::BlackWhite)
      EXPECT_EQ(blue, 0);
    else
      EXPECT_GT(blue, 20);
    const int black = test::CountColour(image, 0);
    EXPECT_GT(black, 200);
  }
}

TEST(PlotPictureTest, BlackAndWhiteKeepsLightCurves) {
  // Yellow and silver curves would vanish under a threshold: in black and white every
  // curve is drawn black.
  TGraphPlot plot;
  FillPlot(plot, 16, 12);
  for (int i = 0; i < 16; ++i) plot.Lines(i).Visible = i == 15;  // yellow only
  TPictureAttributes attributes;
  attributes.Colours = TPictureColours::BlackWhite;
  QImage withCurve;
  ASSERT_TRUE(withCurve.loadFromData(EncodePicture(plot, *DefaultPlotView(plot), attributes, TPictureFormat::Bmp)));
  plot.Lines(15).Visible = false;
  QImage without;
  ASSERT_TRUE(without.loadFromData(EncodePicture(plot, *DefaultPlotView(plot), attributes, TPictureFormat::Bmp)));
  EXPECT_GT(test::CountColour(withCurve, 0), test::CountColour(without, 0) + 100);
}

TEST(PlotPictureTest, KindOfFileFollowsTheExtension) {
  const test::TempDir temp;
  const std::filesystem::path& folder = temp.path();
  TGraphPlot plot;
  plot.Caption = "Load Distribution";
  FillPlot(plot, 3, 12);
  const TPlotView view = *DefaultPlotView(plot);
  TPictureAttributes attributes;
  attributes.PixelsPerInch = 100;
  struct TCase {
    const char* file;
    const char* magic;
  };
  const TCase cases[] = {{"plot.bmp", "BM"}, {"plot.PNG", "\x89PNG"}, {"plot.svg", "<?xml"}, {"plot.pdf", "%PDF"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.file);
    const QString name = Path(folder / c.file);
    SavePlotPicture(name, plot, view, attributes);
    const QByteArray bytes = ReadBytes(name);
    EXPECT_TRUE(bytes.startsWith(c.magic));
  }
  QImage png(Path(folder / "plot.PNG"));
  EXPECT_EQ(png.size(), QSize(600, 400));
  EXPECT_TRUE(ReadBytes(Path(folder / "plot.svg")).contains("<title>Load Distribution</title>"));
  EXPECT_THROW(SavePlotPicture(Path(folder / "plot.gif"), plot, view, attributes), EInOutError);
  EXPECT_FALSE(std::filesystem::exists(folder / "plot.gif"));
}

TEST(PlotPictureTest, VectorDrawingKeepsCurvesInTheGraphAndFillsTheLayers) {
  // An SVG drawing takes no clip and no picture brush: curves are cut to the graph area (a
  // marker on its edge reaches out by its radius) and the soil fills are drawn as shapes.
  TGraphPlot plot;
  FillPlot(plot, 3, 12);
  test::ShowLayers(plot, {{kLayerFillClay, 6}, {kLayerFillSand, 40}});
  TPlotView view = *DefaultPlotView(plot);
  view.Bounds = {2, 3, 6, 9};  // zoomed: the curves run out of the graph on every side
  TPictureAttributes attributes;
  attributes.WidthInches = 3;
  attributes.HeightInches = 2;
  attributes.PixelsPerInch = 600;
  QSvgRenderer svg(EncodePicture(plot, view, attributes, TPictureFormat::Svg));
  ASSERT_TRUE(svg.isValid());
  QImage image(1800, 1200, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  svg.render(&painter);
  painter.end();
  TDrawArea area;
  area.PixelsPerInchX = area.PixelsPerInchY = 600;
  LayoutWindow(area, plot, 1800, 1200);
  const TPixelRect& ga = area.GraphArea;
  int inside = 0;
  int outside = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      if (qBlue(p) < 200 || qRed(p) > 80 || qGreen(p) > 80) continue;  // bluish only
      const int reach = 600 / 32 + 4;
      const bool in = x >= ga.Left - reach && x <= ga.Right + reach && y >= ga.Top - reach && y <= ga.Bottom + reach;
      ++(in ? inside : outside);
    }
  EXPECT_GT(inside, 100);
  EXPECT_LT(outside, 60);  // the legend box's blue name only
  int black = 0;
  const TPixelRect& la = area.LayersArea;
  for (int y = la.Top + 20; y < la.Bottom - 20; ++y)
    for (int x = la.Left + 20; x < la.Right - 20; ++x) black += qGray(image.pixel(x, y)) < 100;
  EXPECT_GT(black, la.Width() * la.Height() / 50);
}

TEST(PlotPictureTest, PictureTooLargeSavesNothing) {
  const test::TempDir temp;
  const std::filesystem::path& folder = temp.path();
  TGraphPlot plot;
  FillPlot(plot, 3, 12);
  TPictureAttributes attributes;
  attributes.PixelsPerInch = 100000;
  for (const char* file : {"big.bmp", "big.svg"}) {
    try {
      SavePlotPicture(Path(folder / file), plot, *DefaultPlotView(plot), attributes);
      ADD_FAILURE() << "no error";
    } catch (const EInOutError& e) {
      EXPECT_STREQ(e.what(), "There is not enough memory to complete this task.");
    }
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST(PlotPictureTest, PrintToPdfThroughTheDialogGivesOneDrawnPage) {
  const test::TempDir temp;
  const std::filesystem::path& folder = temp.path();
  TPlotCatalogue plots;
  test::LoadResults(plots);
  TPlotForm form(plots.pltLoad, *ComputeLogicBounds(plots.pltLoad));
  form.resize(900, 700);
  test::RecordingUi ui;
  ui.printToPdf = Path(folder / "printed.pdf");
  form.Print();
  EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join('\n').toStdString();
  const QByteArray pdf = ReadBytes(ui.printToPdf);
  ASSERT_TRUE(pdf.startsWith("%PDF"));
  EXPECT_EQ(QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))), 1);
  // The document's title is the plot's caption (a UTF-16 text string).
  QByteArray title("\xFE\xFF", 2);
  for (const char c : std::string("Load Distribution")) title.append('\0').append(c);
  EXPECT_TRUE(pdf.contains(title));

  // A blank page of the same printer, for comparison: the plot's page holds far more.
  QPrinter blank(QPrinter::HighResolution);
  blank.setOutputFormat(QPrinter::PdfFormat);
  blank.setOutputFileName(Path(folder / "blank.pdf"));
  QPainter painter(&blank);
  painter.end();
  EXPECT_GT(pdf.size(), 3 * ReadBytes(Path(folder / "blank.pdf")).size());

  // Cancelling the print dialog prints nothing.
  std::filesystem::remove(folder / "printed.pdf");
  ui.printToPdf.clear();
  form.Print();
  EXPECT_FALSE(std::filesystem::exists(folder / "printed.pdf"));
}

}  // namespace
}  // namespace vorten
