// The windows as a user sees them: every table window of an example project and every data
// window is opened, checked for cut-off texts and partly shown rows or columns, and saved
// as a picture under build/screenshots/ to be looked at (doc/images/chart-table-window.png
// is the "Tip Load vs. Tip Movement" picture of example 05).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyle>

#include "app/shell/DataWindows.h"
#include "app/shell/MainForm.h"
#include "tables/view/TableForm.h"
#include "tables/view/TableGrid.h"
#include "tables/view/TableViews.h"
#include "tables/view/TableWindowHost.h"
#include "tests/support/RecordingUi.h"

namespace vorten::test {
namespace {

// Posted deferred deletions are not delivered by processEvents alone, so they are sent explicitly.
// Four passes give events that are posted while others are handled a chance to run.
void Settle() {
  for (int i = 0; i < 4; ++i) {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// The smallest host the data windows need: the windows open in its own area. Members are built in
// the order they are declared, so the questions and views exist before commands, and workspace
// binds to commands after commands is built. SetEditorCommand does nothing here.
class LookHost : public IDataWindowHost {
public:
  QMdiArea* MdiArea() override { return &area; }
  TProjectCommands& Commands() override { return commands; }
  QString EditorCommand() const override { return QStringLiteral("xdg-open"); }
  void SetEditorCommand(const QString&) override {}
  QMdiArea area;
  TDialogQuestions questions{nullptr};
  TNoViews views;
  TProjectCommands commands{questions, views};
  TProjectWorkspace& workspace = commands.Workspace();
};

// Creates the folder each time the file name is asked for; a folder that cannot be made shows up
// as a failed save in Shoot.
QString ShotFolder() {
  const QString folder = QStringLiteral(VORTEN_BINARY_DIR "/screenshots");
  QDir().mkpath(folder);
  return folder;
}

// Every character that is not a letter or digit becomes '-', so "Tip Load vs. Tip Movement"
// becomes "Tip-Load-vs--Tip-Movement".
QString FileName(QString caption) {
  caption = caption.trimmed();
  for (QChar& c : caption)
    if (!c.isLetterOrNumber()) c = QLatin1Char('-');
  return caption;
}

/// The widget has at least the size it asks for and lies inside the window.
void ExpectWhole(QWidget* window, QWidget* widget, const QString& what) {
  const std::string name = window->windowTitle().toStdString() + ": " + what.toStdString();
  EXPECT_GE(widget->width(), widget->sizeHint().width()) << name;
  EXPECT_GE(widget->height(), widget->sizeHint().height()) << name;
  // The widget's rectangle taken into window coordinates, to be compared with the window's own
  // rectangle.
  const QRect inWindow(widget->mapTo(window, QPoint(0, 0)), widget->size());
  EXPECT_TRUE(window->rect().contains(inWindow)) << name;
}

/// No text of the window is cut off: labels, buttons and drop-downs get their size.
void ExpectNothingCut(QWidget* window) {
  // isVisibleTo skips widgets hidden inside the window even while the window is not on screen;
  // empty texts are skipped because they have nothing to cut off.
  for (QLabel* label : window->findChildren<QLabel*>())
    if (label->isVisibleTo(window) && !label->text().isEmpty()) ExpectWhole(window, label, label->text());
  for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
    if (button->isVisibleTo(window) && !button->text().isEmpty()) ExpectWhole(window, button, button->text());
  const QString name = window->windowTitle();
  // Drop-downs are checked only for width and whether they are visible or not.
  for (QComboBox* combo : window->findChildren<QComboBox*>())
    EXPECT_GE(combo->width(), combo->sizeHint().width()) << name.toStdString() << ": a drop-down";
}

/// The grid shows whole rows and columns and its headings in full.
void ExpectWholeGrid(TTableForm& form, const QString& name) {
  TTableGrid* grid = form.Grid();
  QHeaderView* header = grid->horizontalHeader();
  for (int k = 0; k < form.Model()->columnCount(); ++k)
    EXPECT_GE(header->sectionSize(k), header->sectionSizeHint(k)) << name.toStdString() << " column " << k;
  // The viewport is exactly RowsVisible rows high, so no row shows in part; this takes every row
  // to be as high as row 0.
  EXPECT_EQ(grid->viewport()->height(), form.RowsVisible() * grid->rowHeight(0)) << name.toStdString();
  int columns = 0;
  // The first ColumnsVisible columns fill the viewport's width exactly, so no column shows in
  // part.
  for (int k = 0; k < form.ColumnsVisible(); ++k) columns += header->sectionSize(k);
  EXPECT_EQ(grid->viewport()->width(), columns) << name.toStdString();
  EXPECT_GE(form.width(), form.sizeHint().width()) << name.toStdString();
  EXPECT_GE(form.height(), form.sizeHint().height()) << name.toStdString();
}

class LookTest : public testing::Test {
protected:
  void SetUp() override {
    // The area is large enough that the window sizes, not the area, limit what is checked.
    host.area.resize(1600, 1200);
    host.area.show();
    RegisterTableWindows(&host.area);
    // Stops the test unless opening returns an empty string.
    ASSERT_EQ(host.workspace.OpenProject(VORTEN_SOURCE_DIR "/examples/05-user-curves-english.vt4d", 1), "");
  }
  void TearDown() override {
    // Closes the data windows before the table windows are unregistered, then lets the deferred
    // deletions run.
    CloseDataWindows(host);
    UnregisterTableWindows();
    Settle();
  }
  void Shoot(QWidget* window) {
    // Lets the layout finish before the window is grabbed, so the picture shows what the checks
    // measured.
    Settle();
    const QString file = ShotFolder() + QLatin1Char('/') + FileName(window->windowTitle()) + QStringLiteral(".png");
    EXPECT_TRUE(window->grab().save(file)) << file.toStdString();
  }

  RecordingUi ui;
  LookHost host;
};

TEST_F(LookTest, EveryTableWindowShowsWholeRowsColumnsAndTexts) {
  TProjectTables& tables = host.workspace.Tables;
  std::vector<TGridTable*> shown = {
      tables.D2,     tables.TblTZDepth2, tables.TblQwcurve2, tables.TblSettlement2, tables.TblTZFactors2,
      tables.TblAE2, tables.TblTipMove,  tables.TblTopload,  tables.TZCurve(0)};
  // Two layer rows, the second given soil type 5.
  tables.D2->SetRowCount(2);  // a layer table of each kind
  tables.D2->SetIntValue(soil_layers::kSoilType, 1, 5);
  for (TGridTable* layer : {tables.LayerData(0), tables.LayerData(1)}) shown.push_back(layer);
  for (TGridTable* table : shown) {
    ASSERT_NE(table, nullptr);
    table->Show();
    Settle();
    // The table's form is its window; the subwindow from Host() is checked and shot with its frame
    // and caption.
    auto* window = dynamic_cast<TTableWindow*>(table->Form());
    ASSERT_NE(window, nullptr) << table->Caption();
    ExpectWholeGrid(*window->Form(), window->Host()->windowTitle());
    ExpectNothingCut(window->Host());
    Shoot(window->Host());
    // Hiding the table before the next one keeps each shot to one window.
    table->Hide();
  }
}

TEST_F(LookTest, EveryDataWindowShowsItsTextsInFull) {
  for (TDataWindowKind kind : {TDataWindowKind::Title, TDataWindowKind::PileProperties, TDataWindowKind::QwFactors,
                               TDataWindowKind::EditorChoice}) {
    ShowDataWindow(kind, host);
    Settle();
    QMdiSubWindow* window = host.area.activeSubWindow();
    ASSERT_NE(window, nullptr);
    // Equal minimum and maximum sizes mean the user cannot resize the window.
    EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "fixed size";
    // One title-bar height is taken as the width of the icon or of a button.
    const int titleBar = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    EXPECT_GE(window->width(), window->fontMetrics().horizontalAdvance(window->windowTitle()) + 3 * titleBar)
        << "the caption fits beside the icon and the buttons";
    ExpectNothingCut(window);
    Shoot(window);
  }
}

}  // namespace
}  // namespace vorten::test
