// VORTEN desktop program: the main window's life, status line, caption, child windows,
// closing and drops, and its dialogs for the project commands' questions.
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
#include <QPointer>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>
#include <vector>

#include "app/commands/ProjectSummary.h"
#include "app/project/ProjectFile.h"
#include "app/shell/ChildWindows.h"
#include "app/shell/ElidedLabel.h"
#include "app/shell/MainForm.h"
#include "app/shell/ProjectDrawings.h"
#include "app/shell/ProjectOverview.h"
#include "app/shell/ShellNames.h"
#include "app/shell/ShellResources.h"
#include "base/view/TextEditor.h"
#include "base/view/UiProvider.h"
#include "engine/include/vorten/unit_system.h"
#include "plots/view/ElevationView.h"
#include "plots/view/PlotForm.h"
#include "plots/view/PlotViews.h"
#include "tables/view/TableViews.h"

namespace vorten {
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

// ---------------------------------------------------------------------------------------
// The window

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent), fQuestions(this), fCommands(fQuestions, *this) {
  setObjectName(QStringLiteral("MainForm"));
  InitShellResources();
  fProgramFolder = QCoreApplication::applicationDirPath();
  fSettings.ReadEditor();

  fMdiArea = new QMdiArea(this);
  fMdiArea->setObjectName(QStringLiteral("MdiArea"));
  fMdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  fMdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // A window that closes gives the front back to the one that was active before it.
  fMdiArea->setActivationOrder(QMdiArea::ActivationHistoryOrder);
  setCentralWidget(fMdiArea);
  connect(fMdiArea, &QMdiArea::subWindowActivated, this, [this] {
    CheckSpeedButtons();
    // A data window stores its values when another becomes active, after this: the
    // overview and the caption are shown them once every window has had its say.
    if (fOverviewRefreshPosted) return;
    fOverviewRefreshPosted = true;
    QTimer::singleShot(0, this, [this] {
      fOverviewRefreshPosted = false;
      RefreshOverview();
      ShowChangedState();
    });
  });
  KeepChildWindowsInside(fMdiArea);
  setAcceptDrops(true);

  CreateMenus();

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

  // Designed as a window 1.25 times as wide as it is high, and wide enough for the widest
  // table window (an API layer's data) to show all its columns; within the screen.
  int height = 760;
  int width = height * 5 / 4;
  fMdiArea->ensurePolished();
  const int widest = WidestTableWindow(Workspace().Tables.Tables()) + 2 * fMdiArea->frameWidth();
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect room = screen->availableGeometry();
    height = std::min(height, room.height() * 9 / 10);
    width = std::min(std::max(height * 5 / 4, widest), room.width());
  }
  resize(width, height);

  RegisterTableWindows(fMdiArea);
  RegisterPlotWindows(fMdiArea);
  // Every window that shows a file in the text editor takes the command of the settings.
  SetTextEditorCommandSource([this] { return fSettings.WordProcessor; });
  // A change in a table window shows in the caption at once.
  SetTableEditNotice([this] { ShowChangedState(); });
  SetCaption();
  CheckSpeedButtons();
}

TMainForm::~TMainForm() {
  // The child windows go while the project they show still exists: first those that the
  // tables and plots own, then whatever else is in the area (data windows, elevation view).
  CloseProjectWindows();
  SetTextEditorCommandSource({});
  SetTableEditNotice({});
  delete fMdiArea;
  fMdiArea = nullptr;
}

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
      ui::Guarded(this, [&] { fCommands.OpenFile(path.toStdString(), kind); });
  }
  // Otherwise the project is the new one the window was created with.
  ShowOverview();
  CheckSpeedButtons();
  SetCaption();
  Note(fSettings.Notice.toStdString());
}

// ---------------------------------------------------------------------------------------
// The Project Overview

void TMainForm::ShowOverview() {
  if (!fOverview) {
    fOverview = new TProjectOverview;
    fOverview->SetOnLink([this](const QString& link) { FollowOverviewLink(link); });
    fMdiArea->addSubWindow(fOverview);
  }
  RefreshOverview();
  if (fOverview->isMinimized())
    fOverview->showNormal();
  else
    fOverview->show();
  fOverview->FitToArea();
  fMdiArea->setActiveSubWindow(fOverview);
  fOverview->raise();
}

void TMainForm::RefreshOverview() {
  if (!fOverview) return;
  ui::Guarded(this, [&] {
    const TProjectTables& tables = Workspace().Tables;
    fOverview->Refresh(SummariseProject(fCommands), ElevationInputOf(Project(), tables),
                       HasSoilProfile(Project(), tables));
  });
}

void TMainForm::FollowOverviewLink(const QString& link) {
  // A check's topic opens through the command that shows it, with that command's rule.
  static const std::pair<TCheckTopic, const char*> kTopicCommands[] = {
      {TCheckTopic::LoadSettlement, "mAxial"}, {TCheckTopic::QwCurve, "mTip"},
      {TCheckTopic::TzCurves, "mtzcurves"},    {TCheckTopic::Distributions, "mDisp"},
      {TCheckTopic::HeadLoads, "mTopLoad"},    {TCheckTopic::SoilLayers, "mSoilLayers"},
      {TCheckTopic::Pile, "mPileProp"}};
  QString command;
  if (link.startsWith(QLatin1String("command:"))) command = link.mid(8);
  if (link.startsWith(QLatin1String("topic:"))) {
    const int topic = link.mid(6).toInt();
    for (const auto& [which, name] : kTopicCommands)
      if (static_cast<int>(which) == topic) command = QString::fromLatin1(name);
  }
  QAction* action = command.isEmpty() ? nullptr : findChild<QAction*>(command);
  if (!action) return;
  CheckSpeedButtons();
  if (action->isEnabled())
    action->trigger();
  else
    ui::Ui().Information(
        this, QStringLiteral("\"%1\" is not available for this project.").arg(action->text().remove(QLatin1Char('&'))));
}

// ---------------------------------------------------------------------------------------
// Status line and caption

void TMainForm::SetCaption() {
  setWindowTitle(MainCaption(QString::fromStdString(Project().FileName)));
  ShowChangedState();
}

void TMainForm::ShowChangedState() { setWindowModified(DataChanged()); }

void TMainForm::UpdateUnitsLabel() {
  fUnitsLabel->setText(Project().fUnits == kUnitsEnglish ? QStringLiteral("English units (lb, in)")
                                                         : QStringLiteral("S.I. units (kN, m)"));
}

void TMainForm::UpdateTitleLabel() {
  // Shortened once per title, not on every refresh of the commands.
  const std::string& title = Project().Title;
  if (fTitleShown && *fTitleShown == title) return;
  fTitleShown = title;
  fTitleLabel->SetFullText(QString::fromStdString(title).trimmed());
}

void TMainForm::ShowRunStatus(const QString& text) {
  fRunStatus->setText(text);
  fRunStatus->setToolTip(text);
}

QString TMainForm::RunStatus() const { return fRunStatus->text(); }

// ---------------------------------------------------------------------------------------
// The commands' view

bool TMainForm::CommitOpenWindows() {
  const bool committed = CommitDataWindows(*this) && CommitTableWindows();
  UpdateElevationView();
  return committed;
}

void TMainForm::CloseProjectWindows() {
  for (TGridTable* table : Workspace().Tables.Tables()) table->Hide();
  Workspace().Plots.CloseAllWindows();
}

bool TMainForm::CloseAllWindows() {
  if (!CloseDataWindows(*this)) return false;
  CloseElevationView();
  CloseProjectWindows();
  // Whatever else is open, but the overview: it shows whatever project there is.
  for (QMdiSubWindow* child : fMdiArea->subWindowList())
    if (child != fOverview) child->close();
  return true;
}

bool TMainForm::ReopenAllWindows() {
  // Where every window is, back to front. The tables, the data windows and the elevation
  // view show the project as they did; the plot windows are built again from the results
  // (a plot with nothing to show opens none).
  struct TPlace {
    QPointer<QMdiSubWindow> Window;
    TGraphPlot* Plot = nullptr;
    QRect Geometry;
    bool Maximised = false;
    bool Minimised = false;
  };
  const auto windowOf = [this](const TGraphPlot* plot) -> QMdiSubWindow* {
    for (QMdiSubWindow* child : fMdiArea->subWindowList())
      if (auto* form = qobject_cast<TPlotForm*>(child->widget()); form && &form->Plot() == plot) return child;
    return nullptr;
  };
  std::vector<TPlace> places;
  QPointer<QMdiSubWindow> active = fMdiArea->activeSubWindow();
  const TGraphPlot* activePlot = nullptr;
  for (QMdiSubWindow* child : fMdiArea->subWindowList(QMdiArea::StackingOrder)) {
    auto* form = qobject_cast<TPlotForm*>(child->widget());
    places.push_back(
        {child, form ? &form->Plot() : nullptr, child->geometry(), child->isMaximized(), child->isMinimized()});
    if (form && child == active) activePlot = &form->Plot();
  }
  Workspace().Plots.CloseAllWindows();
  for (TPlace& place : places) {
    if (!place.Plot) continue;
    place.Plot->Show();
    place.Window = windowOf(place.Plot);
    if (!place.Window) continue;
    KeepPlace(place.Window);
    if (place.Minimised) {
      place.Window->showMinimized();
    } else if (!place.Maximised) {
      place.Window->showNormal();
      place.Window->setGeometry(place.Geometry);
    }
  }
  for (const TPlace& place : places)
    if (place.Window) place.Window->raise();
  if (activePlot) active = windowOf(activePlot);
  if (active) fMdiArea->setActiveSubWindow(active);
  UpdateElevationView();
  return true;
}

void TMainForm::ShowProjectAgain() {
  RefreshDataWindows(*this);
  UpdateElevationView();
  UpdateUnitsLabel();
}

void TMainForm::ProjectReplaced() {
  UpdateUnitsLabel();
  ShowRunStatus({});
  SetCaption();
  ShowOverview();
}

void TMainForm::ProjectRenamed() { SetCaption(); }

void TMainForm::FileUsed(const std::string& path) { fSettings.UpdatePrevFile(QString::fromStdString(path)); }

void TMainForm::Note(const std::string& text) {
  if (text.empty()) return;
  const QString note = QString::fromStdString(text);
  const QString shown = RunStatus();
  // One note a line: each stays whole, the title label beside them gives way.
  ShowRunStatus(shown.isEmpty() ? note : shown + QLatin1Char('\n') + note);
}

// ---------------------------------------------------------------------------------------
// Closing, drops, activation

void TMainForm::closeEvent(QCloseEvent* event) {
  bool close = false;
  ui::Guarded(this, [&] {
    fCommands.Commit();
    if (!fCommands.QuerySaveChanges()) return;
    fSettings.WindowGeometry = saveGeometry();
    fSettings.WriteAll();
    close = CloseAllWindows();
  });
  if (close)
    event->accept();
  else
    event->ignore();
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
  if (!DroppedProjectFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData() ? event->mimeData()->urls() : QList<QUrl>();
  event->acceptProposedAction();
  if (!urls.isEmpty() && urls.constFirst().isLocalFile())
    ui::Guarded(this, [&] { fCommands.OpenExisting(urls.constFirst().toLocalFile().toStdString()); });
  CheckSpeedButtons();
}

void TMainForm::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  FitToolBar();
}

void TMainForm::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // Files may have come or gone while another program was in front.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) CheckSpeedButtons();
}

}  // namespace vorten
