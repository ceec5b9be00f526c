// VORTEN desktop program: showing a text file (input deck, report, run notes) in the
// text editor the user chose.
//
// The editor command is used whole when it names an existing executable file (so a path
// with blanks picked by Browse works); otherwise it is split into words as a shell would
// split it, without running a shell. The file is passed as one separate argument, and the
// editor runs as a process of its own that the program does not wait for.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace vorten {

/// The message when the editor cannot be started.
inline constexpr const char* kEditorFailedMessage = "An error occurred in running the Word Processor";

/// The program and arguments that show the file with the command; empty program when the
/// command holds no word.
struct TEditorLaunch {
  QString Program;
  QStringList Arguments;
};
TEditorLaunch EditorLaunch(const QString& command, const QString& file);

/// Starts the editor on the file; when it cannot be started, the information box above.
/// Returns true when it started.
bool ShowInTextEditor(QWidget* parent, const QString& command, const QString& file);

}  // namespace vorten
