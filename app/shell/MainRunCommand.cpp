// VORTEN desktop program: the run command of the main window, over the shared analysis run.
//
// The run saves the project (a failed or cancelled save ends it), refuses a path the
// engine cannot take before anything is written, runs the engine through app/run with the
// wait cursor shown, tells the user that the computations are complete, loads the
// plot-data file into the plots and closes the child windows. Library loading, names.dat,
// the current directory around the call and the clean-up are the shared run's.
#include <QApplication>
#include <QCursor>
#include <QDir>

#include "app/run/AnalysisRun.h"
#include "app/shell/MainForm.h"
#include "app/workspace/ProjectWorkspace.h"
#include "engine/include/vorten/call_guard.h"
#include "engine/include/vorten/run_result.h"
#include "base/view/UiProvider.h"

namespace vorten {
namespace {

const char* const kSaveFailedMessage = "An error occured during saving";
const char* const kReinitialiseMessage = "Attempt to reinitialize DLL";

// The wait cursor for the run, taken away while a message box is up.
class TWaitCursor {
public:
  TWaitCursor() { Show(); }
  ~TWaitCursor() { Hide(); }
  TWaitCursor(const TWaitCursor&) = delete;
  TWaitCursor& operator=(const TWaitCursor&) = delete;

  void Show() {
    if (fShown) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    fShown = true;
    // Let the cursor reach the screen before the engine holds the thread.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  void Hide() {
    if (!fShown) return;
    QApplication::restoreOverrideCursor();
    fShown = false;
  }

private:
  bool fShown = false;
};

// The run's messages as information boxes over the main window.
class TBoxReporter final : public IRunReporter {
public:
  TBoxReporter(TMainForm& form, TWaitCursor* cursor) : fForm(form), fCursor(cursor) {}

  void Information(const std::string& text) override {
    if (fCursor) fCursor->Hide();
    ui::Ui().Information(&fForm, ui::MessageText(text));
    if (fCursor) fCursor->Show();
  }
  void Waiting(const std::string& lockFile) override {
    fForm.ShowRunStatus(QStringLiteral("Waiting for another analysis in this folder to finish (%1)")
                            .arg(QString::fromStdString(lockFile)));
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }

private:
  TMainForm& fForm;
  TWaitCursor* fCursor;
};

// The status line after a call: the engine's result, or the warning of a stopped run.
QString ResultText(const TRunOutcome& outcome) {
  if (outcome.Result != kRunFinished && !outcome.Warning.empty()) return QString::fromStdString(outcome.Warning);
  return QStringLiteral("Result %1: %2").arg(outcome.Result).arg(QString::fromUtf8(runResultText(outcome.Result)));
}

}  // namespace

void TMainForm::CompRunClick() {
  if (fRunning) {
    ui::Ui().Information(this, QString::fromUtf8(kReinitialiseMessage));
    return;
  }
  if (!CommitActiveWindow()) return;

  // 1. The deck on disk must be the project as it stands: a failed or cancelled save ends
  //    the run, and a path the engine cannot take is refused before anything is written.
  const TSaveCheck runnable = [this](const QString& path) {
    const std::string why = RunPathRefusal(path.toStdString());
    if (why.empty()) return true;
    ui::Ui().Information(this, ui::MessageText(why));
    return false;
  };
  bool saved = false;
  try {
    saved = SaveProject(runnable);
  } catch (...) {
    ui::Ui().Information(this, QString::fromUtf8(kSaveFailedMessage));
    return;
  }
  if (!saved || Project().FileName == kNewProjectFileName) return;

  // 2. The engine's run.
  ShowRunStatus({});
  TRunOutcome outcome;
  {
    fRunning = true;
    struct TDone {
      bool& running;
      ~TDone() { running = false; }
    } done{fRunning};
    TWaitCursor cursor;
    TBoxReporter reporter(*this, &cursor);
    const QString library = QDir(fProgramFolder).filePath(QString::fromUtf8(kEngineLibraryName));
    outcome = RunEngine(Project().FileName, library.toStdString(), TUserIdentification{}, reporter);
  }
  if (!outcome.Called()) {
    CheckSpeedButtons();
    return;
  }

  // 3. The results.
  ui::Ui().Information(this, QString::fromUtf8(kRunCompletedMessage));
  ShowRunStatus(ResultText(outcome));
  TBoxReporter reporter(*this, nullptr);
  LoadRunResults(*fWorkspace, reporter);
  CheckSpeedButtons();
  HideAll();
}

}  // namespace vorten
