// VORTEN base views: starting the user's text editor on a file.
#include "base/view/TextEditor.h"

#include <QFileInfo>
#include <QProcess>

#include "base/view/UiProvider.h"

namespace vorten {

namespace {
std::function<QString()>& Source() {
  static std::function<QString()> source;
  return source;
}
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

bool StartTextEditor(const QString& command, const QString& file) {
  QString program;
  QStringList arguments;
  EditorInvocation(command, file, program, arguments);
  if (program.isEmpty()) return false;
  return QProcess::startDetached(program, arguments);
}

void OpenInTextEditor(QWidget* parent, const QString& file) {
  if (!StartTextEditor(TextEditorCommand(), file))
    ui::Ui().Information(parent, QString::fromUtf8(kEditorFailedMessage));
}

}  // namespace vorten
