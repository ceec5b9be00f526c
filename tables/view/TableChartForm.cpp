// VORTEN table views: the window of a chart-bearing table (TTableChartForm).
#include "tables/view/TableChartForm.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <optional>

#include "base/view/TextEditor.h"
#include "base/view/UiProvider.h"
#include "tables/ChartModel.h"
#include "tables/Table.h"
#include "tables/TableImport.h"
#include "tables/view/TableChart.h"

namespace vorten {

namespace {

constexpr const char* kFileFilter = "Text Files (*.txt);;Data Files (*.dat);;All Files (*)";

// Turns off auto-default so that focusing the button never makes it the window's default button.
// Enter pressed in the file name edit or the grid therefore does not click it.
QPushButton* Button(const char* caption, const char* name, QWidget* parent) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(QString::fromUtf8(name));
  button->setAutoDefault(false);
  return button;
}

}  // namespace

// The chart appears only when the table has VisibleChart and no RowsOption. It sits at index 0 of
// the form layout, above the grid, with a fixed size of 4.5 by 3 inches at the logical DPI: at 96
// ppi that is 432 by 288 pixels.
TTableChartForm::TTableChartForm(TGridTableChart& table, QWidget* parent) : TTableForm(table, parent) {
  const int ppi = logicalDpiX();
  const int m = Margin();
  fChartVisible = table.VisibleChart && !table.RowsOption;
  if (fChartVisible) {
    fChart = new TTableChart(this);
    fChart->setFixedSize(ppi * 9 / 2, ppi * 3);
    FormLayout()->insertWidget(0, fChart, 0, Qt::AlignLeft);
  }

  // Starts right after the row buttons and grows with each insert, so the OK/Cancel row comes
  // before the file controls.
  int at = IndexAfterButtons();
  if (table.OKCancelButtons) {
    fOkCancel = new QWidget(this);
    auto* row = new QHBoxLayout(fOkCancel);
    row->setContentsMargins(0, m, 0, 0);
    QPushButton* ok = Button("OK", "BtnOK", fOkCancel);
    QPushButton* cancel = Button("Cancel", "BtnCancel", fOkCancel);
    row->addWidget(ok);
    row->addWidget(cancel);
    row->addStretch(1);
    // OK and Cancel both do the same thing here: each closes the top-level window.
    connect(ok, &QPushButton::clicked, this, [this] { window()->close(); });
    connect(cancel, &QPushButton::clicked, this, [this] { window()->close(); });
    FormLayout()->insertWidget(at++, fOkCancel);
  }

  // The grid has four rows. Row 0 holds the label and the name edit, spanning all three columns.
  // Row 1 holds Browse, View/Edit and Read. Rows 2 and 3 hold the paste and copy buttons at full
  // width.
  if (table.GetDataFromFile) {
    fFileControls = new QWidget(this);
    auto* grid = new QGridLayout(fFileControls);
    grid->setContentsMargins(m, 0, 0, 0);
    grid->setHorizontalSpacing(m);
    grid->setVerticalSpacing(m);
    auto* label = new QLabel(QStringLiteral("File &Name:"), fFileControls);
    label->setObjectName(QStringLiteral("FileNameLabel"));
    fFileName = new QLineEdit(fFileControls);
    fFileName->setObjectName(QStringLiteral("FileNameEdit"));
    label->setBuddy(fFileName);
    QPushButton* browse = Button("&Browse", "BtnBrowse", fFileControls);
    fBtnEdit = Button("View/&Edit File", "BtnEdit", fFileControls);
    fBtnRead = Button("&Read values from File", "BtnRead", fFileControls);
    QPushButton* paste = Button("&Paste values from  Clipboard (text)", "BtnClip", fFileControls);
    QPushButton* copy = Button("Copy &values to Clipboard (comma separated)", "BtnCpy", fFileControls);

    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(m);
    nameRow->addWidget(label);
    nameRow->addWidget(fFileName, 1);
    grid->addLayout(nameRow, 0, 0, 1, 3);
    grid->addWidget(browse, 1, 0);
    grid->addWidget(fBtnEdit, 1, 1);
    grid->addWidget(fBtnRead, 1, 2);
    grid->addWidget(paste, 2, 0, 1, 3);
    grid->addWidget(copy, 3, 0, 1, 3);
    FormLayout()->insertWidget(at++, fFileControls, 0, Qt::AlignLeft);

    // Each edit of the name re-checks whether it names an existing file, which decides whether
    // View/Edit and Read are enabled.
    connect(fFileName, &QLineEdit::textChanged, this, [this] { UpdateFileButtons(); });
    connect(browse, &QPushButton::clicked, this, [this] { ui::Guarded(this, [this] { Browse(); }); });
    connect(fBtnEdit, &QPushButton::clicked, this, [this] { ui::Guarded(this, [this] { EditFile(); }); });
    connect(fBtnRead, &QPushButton::clicked, this, [this] { ui::Guarded(this, [this] { ReadFile(); }); });
    connect(paste, &QPushButton::clicked, this, [this] { ui::Guarded(this, [this] { PasteFromClipboard(); }); });
    connect(copy, &QPushButton::clicked, this, [this] { ui::Guarded(this, [this] { CopyToClipboard(); }); });
    // Sets the first state: the name starts empty, so View/Edit and Read start disabled.
    UpdateFileButtons();
  }
}

// The form is always built from a TGridTableChart, so the cast matches what Table() holds. After
// Detach, Table() is null and the cast yields null, which is why RefreshChart checks Table()
// first.
TGridTableChart* TTableChartForm::ChartTable() const { return static_cast<TGridTableChart*>(Table()); }

// Five rows with the chart shown, since the chart takes the height above the grid; ten otherwise.
int TTableChartForm::MaxRowsVisible() const { return fChartVisible ? 5 : 10; }

// The widest of the base content, the chart's fixed width, and the file and OK/Cancel rows' size
// hints.
int TTableChartForm::ContentWidth() const {
  int width = TTableForm::ContentWidth();
  if (fChart) width = std::max(width, fChart->width());
  if (fFileControls) width = std::max(width, fFileControls->sizeHint().width());
  if (fOkCancel) width = std::max(width, fOkCancel->sizeHint().width());
  return width;
}

// Coalesces redraws: the pending flag lets only one RefreshChart be queued per turn of the event
// loop. A hundred CellChanged calls in one import queue a single redraw. A window without a chart
// does nothing.
void TTableChartForm::ValuesChanged() {
  if (!fChart || fRefreshPending) return;
  fRefreshPending = true;
  QTimer::singleShot(0, this, [this] { RefreshChart(); });
}

void TTableChartForm::RefreshChart() {
  // The flag is cleared before drawing so that changes made after this point queue a new refresh.
  fRefreshPending = false;
  if (!fChart || !Table()) return;
  fChart->Show(ComputeChart(*ChartTable()));
}

void TTableChartForm::UpdateFileButtons() {
  // fFileName is null when the table does not read files.
  if (!fFileName) return;
  // isFile is false for an empty name, a missing path or a directory.
  const bool exists = QFileInfo(fFileName->text()).isFile();
  fBtnEdit->setEnabled(exists);
  fBtnRead->setEnabled(exists);
}

void TTableChartForm::Browse() {
  // The dialog opens in the folder of the current name, or at the provider's default when the name
  // is empty.
  const QString start = fFileName->text().isEmpty() ? QString() : QFileInfo(fFileName->text()).absolutePath();
  const QString chosen = ui::Ui().OpenFileName(this, QStringLiteral("Open"), start, QString::fromUtf8(kFileFilter));
  if (!chosen.isEmpty()) fFileName->setText(chosen);
}

void TTableChartForm::EditFile() { OpenInTextEditor(this, fFileName->text()); }

void TTableChartForm::ReadFile() {
  // LeaveCell stores or refuses a pending cell edit before the rows are replaced; a refused entry
  // cancels the read.
  if (!Table() || !LeaveCell()) return;
  const QString name = fFileName->text();
  QFile file(name);
  // Failures to open or read throw EInOutError with the file name and Qt's error text, before any
  // row is touched.
  if (!file.open(QIODevice::ReadOnly))
    throw EInOutError("Cannot open file \"" + name.toStdString() + "\": " + file.errorString().toStdString());
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError)
    throw EInOutError("Cannot read file \"" + name.toStdString() + "\": " + file.errorString().toStdString());
  // The import runs as one undoable command. bytes outlives the lambda, so the string_view stays
  // valid throughout.
  ReplaceRows(QStringLiteral("Read values from File"), [&] {
    ImportRowsFromText(*Table(), std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  });
  RefreshChart();
}

void TTableChartForm::PasteFromClipboard() {
  if (!Table() || !LeaveCell()) return;
  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  std::optional<std::string> text;
  // text stays nullopt when the clipboard holds no text. PasteRowsFromText gets that case and
  // returns the message shown below.
  if (mime && mime->hasText()) text = mime->text().toStdString();
  std::string message;
  ReplaceRows(QStringLiteral("Paste values from Clipboard"), [&] { message = PasteRowsFromText(*Table(), text); });
  RefreshChart();
  ui::Ui().Information(this, QString::fromStdString(message));
}

void TTableChartForm::CopyToClipboard() {
  if (!Table() || !LeaveCell()) return;
  QGuiApplication::clipboard()->setText(QString::fromStdString(CopyRowsToText(*Table())));
  ui::Ui().Information(this, QString::fromUtf8(kCopiedMessage));
}

}  // namespace vorten
