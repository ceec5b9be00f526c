// VORTEN desktop program: the main window's life, state, caption, closing and drops.
#include "base/view/TextEditor.h"
#include "app/shell/MainForm.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <algorithm>

#include "app/project/ProjectFile.h"
#include "app/shell/ElidedLabel.h"
#include "app/shell/MainFormCommands.h"
#include "app/shell/ShellNames.h"
#include "app/shell/ShellResources.h"
#include "app/workspace/ProjectWorkspace.h"
#include "base/view/UiProvider.h"

namespace vorten {

TMainForm::TMainForm(TShellHooks hooks, QWidget* parent)
    : QMainWindow(parent), fHooks(std::move(hooks)), fCmd(std::make_unique<TCommands>()) {
  setObjectName(QStringLiteral("MainForm"));
  InitShellResources();
  fProgramFolder = QCoreApplication::applicationDirPath();
  fSettings.ReadEditor();

  TProgramDataHooks projectHooks;
  // The unit system changed: open data windows show the converted values at once. (Not
  // while a project is being created or read: the data windows are closed then.)
  projectHooks.UnitsChanged = [this](int) {
    if (!fWorkspace || fReplacingProject) return;
    if (fHooks.RefreshDataWindows) fHooks.RefreshDataWindows(*this);
    UpdateUnitsLabel();
  };
  projectHooks.ClearDataChanged = [this] { fChanged = false; };
  fWorkspace = std::make_unique<TProjectWorkspace>(projectHooks);

  fMdiArea = new QMdiArea(this);
  fMdiArea->setObjectName(QStringLiteral("MdiArea"));
  fMdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  fMdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setCentralWidget(fMdiArea);
  connect(fMdiArea, &QMdiArea::subWindowActivated, this, [this] { CheckSpeedButtons(); });
  setAcceptDrops(true);

  CreateMenus();
  CreateToolBar();

  fRunStatus = new QLabel(this);
  fRunStatus->setObjectName(QStringLiteral("RunStatus"));
  statusBar()->addWidget(fRunStatus, 1);
  fTitleLabel = new TElidedLabel(420, this);  // gives way to the notes of the status line
  fTitleLabel->setObjectName(QStringLiteral("TitleStatus"));
  statusBar()->addPermanentWidget(fTitleLabel);
  fUnitsLabel = new QLabel(this);
  fUnitsLabel->setObjectName(QStringLiteral("UnitsStatus"));
  statusBar()->addPermanentWidget(fUnitsLabel);
  for (QLabel* label : {fRunStatus, static_cast<QLabel*>(fTitleLabel), fUnitsLabel})
    label->setContentsMargins(6, 0, 6, 0);
  UpdateUnitsLabel();

  // Designed as a window 1.25 times as wide as it is high, within the screen.
  int height = 760;
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    height = std::min(height, screen->availableGeometry().height() * 9 / 10);
  resize(height * 5 / 4, height);

  if (fHooks.RegisterTableWindows) fHooks.RegisterTableWindows(fMdiArea);
  if (fHooks.RegisterPlotWindows) fHooks.RegisterPlotWindows(fMdiArea);
  // Every window that shows a file in the text editor takes the command of the settings.
  SetTextEditorCommandSource([this] { return fSettings.WordProcessor; });
  SetCaption();
  CheckSpeedButtons();
}

TMainForm::~TMainForm() {
  // The child windows go while the project they show still exists: first those that the
  // tables and plots own, then whatever else is in the area (data windows, elevation view).
  CloseProjectWindows();
  SetTextEditorCommandSource({});
  delete fMdiArea;
  fMdiArea = nullptr;
}

TProgramData& TMainForm::Project() { return fWorkspace->Project(); }

void TMainForm::SetDataChanged() { fChanged = true; }

void TMainForm::SetEditorCommand(const QString& command) { fSettings.WordProcessor = command; }

bool TMainForm::DataChanged() const {
  if (fChanged) return true;
  const auto& tables = fWorkspace->Tables.Tables();
  return std::any_of(tables.begin(), tables.end(), [](const TGridTable* t) { return t->Changed(); });
}

void TMainForm::ClearDataChanged() { Project().ClearDataChanged(); }

void TMainForm::Start(const QString& commandLineArgument) {
  fSettings.ReadAll();
  if (!fSettings.WindowGeometry.isEmpty()) restoreGeometry(fSettings.WindowGeometry);
  if (!commandLineArgument.isEmpty()) {
    const QString path = CommandLineProjectFile(commandLineArgument);
    const int kind = ProjectFileKind(path.toStdString());
    // Looked at without opening it: a pipe would wait for a writer, a device never ends.
    const QFileInfo file(path);
    if (file.exists() && !file.isFile())
      ui::Ui().Information(this, NotProjectFileMessage(path));
    else if (kind != 0 && file.isFile())
      ui::Guarded(this, [&] { OpenFileName(path, kind); });
  }
  // Otherwise the project is the new one the window was created with.
  CheckSpeedButtons();
  SetCaption();
  AddStatusNote(fSettings.Notice);
}

void TMainForm::AddStatusNote(const QString& note) {
  if (note.isEmpty()) return;
  const QString shown = RunStatus();
  // One note a line: each stays whole, the title label beside them gives way.
  ShowRunStatus(shown.isEmpty() ? note : shown + QLatin1Char('\n') + note);
}

void TMainForm::SetCaption() { setWindowTitle(MainCaption(QString::fromStdString(Project().FileName))); }

void TMainForm::UpdateUnitsLabel() {
  fUnitsLabel->setText(fWorkspace->Project().fUnits == 1 ? QStringLiteral("English units (lb, in)")
                                                         : QStringLiteral("S.I. units (kN, m)"));
}

void TMainForm::UpdateTitleLabel() {
  // Shortened once per title, not on every refresh of the commands.
  const std::string& title = fWorkspace->Project().Title;
  if (fTitleShown && *fTitleShown == title) return;
  fTitleShown = title;
  fTitleLabel->SetFullText(QString::fromStdString(title).trimmed());
}

void TMainForm::ShowRunStatus(const QString& text) {
  fRunStatus->setText(text);
  fRunStatus->setToolTip(text);
}

QString TMainForm::RunStatus() const { return fRunStatus->text(); }

bool TMainForm::CommitActiveWindow() {
  return !fHooks.CommitActiveWindow || fHooks.CommitActiveWindow(*this);
}

void TMainForm::CloseProjectWindows() {
  for (TGridTable* table : fWorkspace->Tables.Tables()) table->Hide();
  fWorkspace->Plots.CloseAllWindows();
}

bool TMainForm::HideAll() {
  if (fHooks.CloseDataWindows && !fHooks.CloseDataWindows(*this)) return false;
  CloseProjectWindows();
  fMdiArea->closeAllSubWindows();  // the elevation view and whatever else is open
  return true;
}

void TMainForm::closeEvent(QCloseEvent* event) {
  bool close = false;
  ui::Guarded(this, [&] {
    CommitActiveWindow();
    if (!QuerySaveChanges()) return;
    fSettings.WindowGeometry = saveGeometry();
    fSettings.WriteAll();
    close = HideAll();
  });
  if (close)
    event->accept();
  else
    event->ignore();
}

namespace {

// The first of the dropped URLs when it is a local project file.
QString DroppedProjectFile(const QMimeData* data) {
  if (!data || !data->hasUrls() || data->urls().isEmpty()) return {};
  const QUrl& url = data->urls().constFirst();
  if (!url.isLocalFile()) return {};
  const QString path = url.toLocalFile();
  return ProjectFileKind(path.toStdString()) != 0 ? path : QString();
}

}  // namespace

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
  if (!DroppedProjectFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData() ? event->mimeData()->urls() : QList<QUrl>();
  event->acceptProposedAction();
  ui::Guarded(this, [&] { OpenDroppedFiles(urls); });
  CheckSpeedButtons();
}

void TMainForm::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // Files may have come or gone while another program was in front.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) CheckSpeedButtons();
}

}  // namespace vorten
