// VORTEN desktop program: what the run command shows: the wait cursor while the engine
// works, the run's messages as information boxes, the result on the status line. The run
// itself is the project commands' (app/commands).
#include <QApplication>
#include <QCursor>
#include <QDir>

#include "app/commands/ProjectSummary.h"
#include "app/shell/CalculationPackage.h"
#include "app/shell/MainForm.h"
#include "base/view/UiProvider.h"
#include "engine/include/vorten/call_guard.h"
#include "engine/include/vorten/run_result.h"

namespace vorten {
namespace {

// The run's messages as information boxes over the main window, the wait cursor while
// the engine works (taken away while a box is up).
class TBoxReporter final : public IRunReporter {
public:
  explicit TBoxReporter(TMainForm& form) : fForm(form) {}
  ~TBoxReporter() override { Running(false); }
  TBoxReporter(const TBoxReporter&) = delete;
  TBoxReporter& operator=(const TBoxReporter&) = delete;

  void Information(const std::string& text) override {
    const bool cursor = fCursor;
    Running(false);
    ui::Ui().Information(&fForm, ui::MessageText(text));
    Running(cursor);
  }
  void Waiting(const std::string& lockFile) override {
    fForm.ShowRunStatus(QStringLiteral("Waiting for another analysis in this folder to finish (%1)")
                            .arg(QString::fromStdString(lockFile)));
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  void Running(bool running) override {
    if (running == fCursor) return;
    fCursor = running;
    if (running) {
      if (!fStarted) fForm.ShowRunStatus({});  // the engine is called: the last result goes
      fStarted = true;
      QApplication::setOverrideCursor(Qt::WaitCursor);
      // Let the cursor reach the screen before the engine holds the thread.
      QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    } else {
      QApplication::restoreOverrideCursor();
    }
  }

private:
  TMainForm& fForm;
  bool fCursor = false;
  bool fStarted = false;
};

}  // namespace

void TMainForm::RunAnalysis() {
  TBoxReporter reporter(*this);
  fCommands.Run(QDir(fProgramFolder).filePath(QString::fromUtf8(kEngineLibraryName)).toStdString(), reporter);
}

void TMainForm::ExportPackage() {
  TBoxReporter reporter(*this);
  fCommands.ExportPackage(QDir(fProgramFolder).filePath(QString::fromUtf8(kEngineLibraryName)).toStdString(), reporter,
                          [](const TProjectCommands& commands) { return RenderCalculationPackage(commands); });
}

void TMainForm::RunFinished(const TRunOutcome& outcome) {
  // The engine's result (a stopped run's warning is in the commands' message); beside the
  // result, the checks the review raised.
  QString status =
      QStringLiteral("Result %1: %2").arg(outcome.Result).arg(QString::fromUtf8(runResultText(outcome.Result)));
  if (const std::size_t checks = fCommands.Review().Checks.size(); checks > 0)
    status += QStringLiteral("; %1").arg(QString::fromStdString(ChecksRaised(checks)));
  ShowRunStatus(status);
}

}  // namespace vorten
