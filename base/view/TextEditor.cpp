// VORTEN base views: starting the user's text editor, or the desktop's program, on a file.
#include "base/view/TextEditor.h"

#include <unistd.h>

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QTemporaryFile>
#include <QWidget>
#include <memory>
#include <vector>

#include "base/view/UiProvider.h"

namespace vorten {

namespace {

std::function<QString()>& Source() {
  static std::function<QString()> source;
  return source;
}

/// How long a program's failure counts as failing to open the file.
constexpr int kWatchedMilliseconds = 10000;
/// xdg-open's status when no program for the file's type was found.
constexpr int kXdgOpenNoTool = 3;

// One program started on a file, until it ends. It is never destroyed while the program
// runs: destroying a QProcess ends its program, and the editor must outlive this program
// when the user leaves it open.
class TLaunch {
public:
  TLaunch(const QString& program, const QStringList& arguments, TLaunchFailure failed)
      : fProgram(program), fFailed(std::move(failed)), fDeadline(kWatchedMilliseconds) {
    fProcess.setProgram(program);
    fProcess.setArguments(arguments);
    fProcess.setStandardInputFile(QProcess::nullDevice());
    fProcess.setStandardOutputFile(QProcess::nullDevice());
    // The error output goes to a file of no name that only this object reads, so no pipe
    // ends when this program does and no file is left behind.
    if (fErrors.open()) fProcess.setStandardErrorFile(fErrors.fileName());
    QObject::connect(&fProcess, &QProcess::errorOccurred, [this](QProcess::ProcessError error) {
      if (error == QProcess::FailedToStart)
        Fail(QStringLiteral("\"%1\" could not be started (%2)").arg(fProgram, fProcess.errorString()));
    });
    QObject::connect(&fProcess, &QProcess::finished,
                     [this](int code, QProcess::ExitStatus status) { Ended(code, status); });
  }

  void Start() {
    fProcess.start();
    // The program has its own handle on the error file now (or never will).
    if (fErrors.isOpen()) ::unlink(QFile::encodeName(fErrors.fileName()).constData());
  }

  static std::vector<TLaunch*>& Running() {
    static std::vector<TLaunch*> running;
    return running;
  }

private:
  void Ended(int code, QProcess::ExitStatus status) {
    if (!fDeadline.hasExpired()) {
      const QString words = FirstErrorLine();
      const bool xdgOpen = QFileInfo(fProgram).fileName() == QLatin1String(kDefaultEditorCommand);
      if (status == QProcess::CrashExit)
        Fail(QStringLiteral("\"%1\" ended abnormally").arg(fProgram) + Aside(words));
      else if (xdgOpen && code == kXdgOpenNoTool)
        Fail(QStringLiteral("no program to open the file was found") + Aside(words));
      else if (code != 0)
        Fail(QStringLiteral("\"%1\" ended with status %2").arg(fProgram).arg(code) + Aside(words));
    }
    Done();
  }

  void Fail(const QString& reason) {
    if (fReported) return;
    fReported = true;
    if (fFailed) fFailed(reason);
    if (fProcess.state() == QProcess::NotRunning) Done();
  }

  // Gone at the next turn of the event loop (never inside the process's own signal).
  void Done() {
    if (fDone) return;
    fDone = true;
    std::erase(Running(), this);
    QMetaObject::invokeMethod(
        &fProcess, [this] { delete this; }, Qt::QueuedConnection);
  }

  QString FirstErrorLine() {
    if (!fErrors.isOpen()) return {};
    fErrors.seek(0);
    const QString text = QString::fromLocal8Bit(fErrors.read(1024)).trimmed();
    return text.section(QLatin1Char('\n'), 0, 0).trimmed();
  }

  static QString Aside(const QString& words) { return words.isEmpty() ? QString() : " (" + words + ")"; }

  QString fProgram;
  TLaunchFailure fFailed;
  QDeadlineTimer fDeadline;
  QProcess fProcess;
  QTemporaryFile fErrors;
  bool fReported = false;
  bool fDone = false;
};

}  // namespace

void SetTextEditorCommandSource(std::function<QString()> source) { Source() = std::move(source); }

QString TextEditorCommand() {
  QString command = Source() ? Source()().trimmed() : QString();
  return command.isEmpty() ? QString::fromUtf8(kDefaultEditorCommand) : command;
}

void EditorInvocation(const QString& command, const QString& file, QString& program, QStringList& arguments) {
  program.clear();
  arguments.clear();
  const QFileInfo whole(command);
  if (!command.isEmpty() && whole.isFile() && whole.isExecutable()) {
    program = command;
  } else {
    QStringList words = QProcess::splitCommand(command);
    if (words.isEmpty()) return;
    program = words.takeFirst();
    arguments = words;
  }
  arguments << file;
}

void LaunchOnFile(const QString& command, const QString& file, TLaunchFailure failed) {
  QString program;
  QStringList arguments;
  EditorInvocation(command, file, program, arguments);
  if (program.isEmpty()) {
    if (failed) failed(QStringLiteral("no program is named"));
    return;
  }
  auto* launch = new TLaunch(program, arguments, std::move(failed));
  TLaunch::Running().push_back(launch);
  launch->Start();
}

QString EditorFailedMessage(const QString& command, const QString& file, const QString& reason) {
  return QStringLiteral("%1 \"%2\" on the file %3: %4.\n%5")
      .arg(QString::fromUtf8(kEditorFailedMessage), command, file, reason, QString::fromUtf8(kEditorChoiceHint));
}

void OpenInTextEditor(QWidget* parent, const QString& file) {
  const QString command = TextEditorCommand();
  QPointer<QWidget> over = parent;
  LaunchOnFile(command, file, [over, command, file](const QString& reason) {
    ui::Ui().Information(over, EditorFailedMessage(command, file, reason));
  });
}

void OpenWithDesktop(QWidget* parent, const QString& file) {
  QPointer<QWidget> over = parent;
  LaunchOnFile(QString::fromUtf8(kDefaultEditorCommand), file, [over, file](const QString& reason) {
    ui::Ui().Information(over, QStringLiteral("The file %1 could not be opened with the desktop's program for it "
                                              "(%2): %3.")
                                   .arg(file, QString::fromUtf8(kDefaultEditorCommand), reason));
  });
}

}  // namespace vorten
