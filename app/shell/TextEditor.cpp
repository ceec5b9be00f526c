// VORTEN desktop program: starting the text editor.
#include "app/shell/TextEditor.h"

#include <QFileInfo>
#include <QProcess>

#include "tables/view/UiProvider.h"

namespace vorten {

// A blank command, or one of only blanks, returns with an empty Program. ShowInTextEditor reports
// that as a failure.
TEditorLaunch EditorLaunch(const QString& command, const QString& file) {
  TEditorLaunch launch;
  const QFileInfo whole(command);
  if (whole.isFile() && whole.isExecutable()) {
    // Arguments stay empty here, so the file is the editor's only argument.
    launch.Program = command;
  } else {
    QStringList words = QProcess::splitCommand(command);
    if (words.isEmpty()) return launch;
    launch.Program = words.takeFirst();
    launch.Arguments = words;
  }
  // The file is always the last argument, added after any words from the command.
  launch.Arguments << file;
  return launch;
}

bool ShowInTextEditor(QWidget* parent, const QString& command, const QString& file) {
  const TEditorLaunch launch = EditorLaunch(command, file);
  if (launch.Program.isEmpty() || !QProcess::startDetached(launch.Program, launch.Arguments)) {
    ui::Ui().Information(parent, QString::fromUtf8(kEditorFailedMessage));
    return false;
  }
  return true;
}

}  // namespace vorten
