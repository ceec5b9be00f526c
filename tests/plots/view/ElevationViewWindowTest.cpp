// The elevation view as a window in an MDI area: one instance, rebuilt when the project
// changes, the depth read-out, printing through the program's print dialog, minimising,
// its access keys beside a main menu that has the same letters, and the view of every
// example that has soil layers against its layer table.
//
// Set VORTEN_PICTURE_DIR to a folder to keep the pictures of the examples' views there.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <regex>

#include "app/project/ProgramData.h"
#include "app/project/ProjectFile.h"
#include "app/workspace/ProjectPlotData.h"
#include "app/workspace/ProjectWorkspace.h"
#include "engine/include/vorten/soil_type.h"
#include "plots/view/ElevationView.h"
#include "plots/view/ElevationViewPainter.h"
#include "tables/ProjectTables.h"
#include "tests/support/Files.h"
#include "tests/support/RecordingUi.h"

namespace vorten {
namespace {

class ElevationWindow : public ::testing::Test {
protected:
  ElevationWindow() { fArea.resize(900, 700); }
  ~ElevationWindow() override {
    CloseElevationView();
    Settle();
  }

  void Open(const std::string& example) {
    const std::string path = test::ExampleDeck(example);
    ASSERT_EQ(fWorkspace.OpenProject(path, ProjectFileKind(path)), "");
  }
  static void Settle() {
    for (int i = 0; i < 3; ++i) {
      QApplication::processEvents();
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
  TDlgSideView* View() const { return fArea.findChild<TDlgSideView*>(); }
  /// The view's input as the main window gives it: the workspace's project and tables.
  TElevationSource Source() {
    return [this] {
      const TProgramData& project = fWorkspace.Project();
      TElevationInput input;
      input.Layers = PlotProjectData(project, fWorkspace.Tables).Layers;
      input.OD = project.OD;
      input.PLength = project.PLength;
      input.HeadCoord = project.HeadCoord;
      input.CircPile = project.CircPile;
      input.Units = project.fUnits;
      return input;
    };
  }
  /// Opens an example and its elevation view in the shown area.
  TDlgSideView* OpenView(const std::string& example) {
    Open(example);
    fArea.show();
    ShowElevationView(&fArea, Source());
    Settle();
    return View();
  }

  test::RecordingUi fUi;
  TProjectWorkspace fWorkspace;
  QMdiArea fArea;
};

TEST_F(ElevationWindow, OneViewThatRebuildsWhenThePileChangesAndCloses) {
  Open("01-driven-pile-clay-english.vt4d");
  fArea.show();
  ShowElevationView(&fArea, Source());
  ShowElevationView(&fArea, Source());
  Settle();
  ASSERT_TRUE(ElevationViewOpen());
  EXPECT_EQ(fArea.subWindowList().size(), 1);
  TDlgSideView* view = View();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->windowTitle(), "Elevation View");
  ASSERT_EQ(view->Geometry().Layers.size(), 2u);
  EXPECT_EQ(view->Geometry().Layers[1].Bottom, 600);
  EXPECT_EQ(view->Geometry().dleng1, 480);
  EXPECT_EQ(view->Geometry().diam1, 27);

  fWorkspace.Project().PLength = 700;
  UpdateElevationView();
  EXPECT_EQ(view->Geometry().dleng1, 700);
  EXPECT_NEAR(static_cast<double>(view->Geometry().Extent.Bottom), 735, 1e-9);

  // Deleting the layers empties the view.
  fWorkspace.Tables.D2->SetRowCount(0);
  UpdateElevationView();
  EXPECT_TRUE(view->Geometry().Outlines.empty());
  EXPECT_EQ(view->Geometry().Extent, kInitialExtent);

  view->findChild<QPushButton*>("OK_Button")->click();
  Settle();
  EXPECT_FALSE(ElevationViewOpen());
  EXPECT_TRUE(fArea.subWindowList().empty());
  EXPECT_TRUE(fUi.messages.isEmpty());
}

TEST(ElevationWindowKeys, TheViewsOwnCommandsAnswerTheirAccessKeys) {
  // A main window whose menus take Alt+O and Alt+C, as the program's do.
  TProjectWorkspace workspace;
  const std::string path = test::ExampleDeck("01-driven-pile-clay-english.vt4d");
  ASSERT_EQ(workspace.OpenProject(path, ProjectFileKind(path)), "");
  QMainWindow main;
  QMenu* options = main.menuBar()->addMenu("&Options");
  options->addAction("Nothing");
  main.menuBar()->addMenu("&Computation")->addAction("Nothing");
  auto* area = new QMdiArea;
  main.setCentralWidget(area);
  main.resize(900, 700);
  main.show();
  ShowElevationView(area, [&] {
    TElevationInput input;
    input.Layers = PlotProjectData(workspace.Project(), workspace.Tables).Layers;
    input.OD = workspace.Project().OD;
    input.PLength = workspace.Project().PLength;
    return input;
  });
  QApplication::processEvents();
  TDlgSideView* view = area->findChild<TDlgSideView*>();
  ASSERT_NE(view, nullptr);
  QApplication::setActiveWindow(&main);
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  ASSERT_TRUE(view->isAncestorOf(focus) || focus == view || focus == view->parentWidget());

  QTest::keyClick(focus, Qt::Key_O, Qt::AltModifier);
  EXPECT_TRUE(view->OmitHatches());
  EXPECT_FALSE(options->isVisible());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
  EXPECT_FALSE(view->OmitHatches());

  QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
  for (int i = 0; i < 3; ++i) {
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  EXPECT_FALSE(ElevationViewOpen());
  // Without the view the main window's menus take their keys again.
  QTest::keyClick(&main, Qt::Key_O, Qt::AltModifier);
  EXPECT_TRUE(options->isVisible());
  options->close();
}

TEST_F(ElevationWindow, MouseReadsOutTheDepthInTheTitle) {
  TDlgSideView* view = OpenView("04-offshore-pile-api-si.vt4d");
  ASSERT_NE(view, nullptr);
  QWidget* canvas = view->Canvas();
  const int row = canvas->height() / 2;
  QMouseEvent move(QEvent::MouseMove, QPointF(20, row), canvas->mapToGlobal(QPointF(20, row)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(canvas, &move);
  const std::optional<TExtent> shown = view->Shown();
  ASSERT_TRUE(shown);
  EXPECT_EQ(view->windowTitle().toStdString(), DepthReadout(DepthOfRow(*shown, canvas->height(), row)));
  EXPECT_TRUE(view->windowTitle().startsWith("  Depth: "));
  EXPECT_EQ(view->parentWidget()->windowTitle(), view->windowTitle());
}

TEST_F(ElevationWindow, PrintsOnePageThroughThePrintDialog) {
  Open("01-driven-pile-clay-english.vt4d");
  ShowElevationView(&fArea, Source());
  Settle();
  TDlgSideView* view = View();
  ASSERT_NE(view, nullptr);
  test::TempDir dir;

  // Cancelled: nothing printed, nothing said.
  view->findChild<QPushButton*>("Button1")->click();
  EXPECT_TRUE(fUi.messages.isEmpty());

  fUi.printToPdf = QString::fromStdString(dir / "profile.pdf");
  view->findChild<QPushButton*>("Button1")->click();
  EXPECT_TRUE(fUi.messages.isEmpty());
  const std::string pdf = test::ReadFile(dir / "profile.pdf");
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  // The document's title, as the PDF holds it (UTF-16 with a byte-order mark).
  std::string title = "\xFE\xFF";
  for (char c : std::string("Soil-Pile Profile")) title += {'\0', c};
  EXPECT_NE(pdf.find("/Title (" + title + ")"), std::string::npos);
  // One landscape page.
  std::smatch box;
  ASSERT_TRUE(std::regex_search(pdf, box, std::regex(R"(/MediaBox \[0 0 ([0-9.]+) ([0-9.]+)\])")));
  EXPECT_GT(std::stod(box[1]), std::stod(box[2]));
  const std::regex page("/Type /Page[^s]");
  EXPECT_EQ(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()), 1);

  // A printer that cannot start is told, not ignored.
  fUi.printToPdf = QString::fromStdString(dir / "no-such-folder/profile.pdf");
  view->findChild<QPushButton*>("Button1")->click();
  EXPECT_EQ(fUi.messages, QStringList{"The printer could not be started."});
}

TEST_F(ElevationWindow, DrawsAgainAfterBeingMinimised) {
  TDlgSideView* view = OpenView("02-driven-pile-sand-si.vt4d");
  ASSERT_NE(view, nullptr);
  auto* sub = qobject_cast<QMdiSubWindow*>(view->parentWidget());
  ASSERT_NE(sub, nullptr);
  sub->showMinimized();
  Settle();
  view->Canvas()->grab();  // a paint while minimised must not spoil the view
  sub->showNormal();
  Settle();
  ASSERT_TRUE(view->Shown());
  const QImage image = view->Canvas()->grab().toImage();
  const QColor ink = view->Canvas()->palette().color(QPalette::Text);
  int inked = 0;
  for (int y = 0; y < image.height(); ++y)
    if (image.pixelColor(image.width() / 2, y) == ink) ++inked;
  EXPECT_GT(inked, image.height() / 4) << "the pile is drawn again";
}

// Every example that uses soil layers: a line at each layer bottom, the pile on the axis
// from its head to its tip, and the bands hatched by the layer's soil kind.
class ElevationExamples : public ElevationWindow, public ::testing::WithParamInterface<const char*> {};

TEST_P(ElevationExamples, MatchesTheLayerTableAndThePile) {
  TDlgSideView* view = OpenView(GetParam());
  ASSERT_EQ(fWorkspace.Project().METHOD, 2);
  ASSERT_NE(view, nullptr);
  QWidget* canvas = view->Canvas();
  const QImage image = canvas->grab().toImage();
  const int width = image.width(), height = image.height();
  const std::optional<TExtent> shown = view->Shown();
  ASSERT_TRUE(shown);
  const QColor ink = canvas->palette().color(QPalette::Text);

  const TGridTable& layers = *fWorkspace.Tables.D2;
  ASSERT_GT(layers.RowCount(), 0);
  ASSERT_EQ(view->Geometry().Layers.size(), static_cast<size_t>(layers.RowCount()));
  long double top = 0;
  for (int i = 0; i < layers.RowCount(); ++i) {
    const long double bottom = layers.GetFloatValue(soil_layers::kBottom, i);
    const int type = layers.GetIntValue(soil_layers::kSoilType, i);
    const int row = RowOf(*shown, height, bottom);
    EXPECT_EQ(image.pixelColor(width - 3, row), ink) << "bottom of layer " << i + 1;
    // The hatch colour of the layer's kind inside its band, away from the pile.
    const QColor hatch = isSand(type) ? SandHatchColor() : ClayHatchColor();
    int hatched = 0;
    for (int y = RowOf(*shown, height, top) + 1; y < row; ++y)
      for (int x = width - 40; x < width - 2; ++x)
        if (image.pixelColor(x, y) == hatch) ++hatched;
    EXPECT_GT(hatched, 0) << "hatch of layer " << i + 1;
    top = bottom;
  }
  const TProgramData& p = fWorkspace.Project();
  const int axis = ColumnOf(*shown, width, 0);
  const int head = RowOf(*shown, height, p.HeadCoord);
  const int tip = RowOf(*shown, height, p.HeadCoord + p.PLength);
  for (int y = head + 1; y < tip; ++y) ASSERT_EQ(image.pixelColor(axis, y), ink) << "pile at row " << y;
  EXPECT_NE(image.pixelColor(axis, std::min(tip + 3, height - 1)), ink);

  if (const char* dir = std::getenv("VORTEN_PICTURE_DIR")) {
    const std::string name = std::filesystem::path(GetParam()).stem().string();
    view->parentWidget()->grab().save(QString::fromStdString(std::string(dir) + "/" + name + ".png"));
  }
}

INSTANTIATE_TEST_SUITE_P(Examples, ElevationExamples,
                         ::testing::Values("01-driven-pile-clay-english.vt4d", "02-driven-pile-sand-si.vt4d",
                                           "03-drilled-shaft-english.vt4d", "04-offshore-pile-api-si.vt4d",
                                           "06-user-tz-downdrag-english.vt4d"),
                         [](const auto& row) { return std::string(row.param).substr(0, 2); });

}  // namespace
}  // namespace vorten
