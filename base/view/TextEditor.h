// VORTEN base views: starting the user's text editor on a file.
//
// The editor command is a program setting that the main window keeps ("Word Processor");
// the views ask for it through a source function the main window sets (default
// "xdg-open"). The command is used whole when it names an existing executable file, so a
// path with blanks chosen with Browse works; otherwise it is split into words like a
// command line (quotes group words). The file is passed as one more argument, never
// through a shell, and the editor runs on its own: the program does not wait for it.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace vorten {

/// "An error occurred in running the Word Processor"
inline constexpr const char* kEditorFailedMessage = "An error occurred in running the Word Processor";
inline constexpr const char* kDefaultEditorCommand = "xdg-open";

/// Sets where the views get the editor command (an empty function restores the default).
void SetTextEditorCommandSource(std::function<QString()> source);
/// The editor command now in force ("xdg-open" when the source gives an empty text).
QString TextEditorCommand();

/// Program and arguments that start the command on a file (empty program: no command).
void EditorInvocation(const QString& command, const QString& file, QString& program, QStringList& arguments);

/// Starts the command on the file without waiting; false when it could not be started.
bool StartTextEditor(const QString& command, const QString& file);

/// Starts the configured editor on the file; shows kEditorFailedMessage when it fails.
void OpenInTextEditor(QWidget* parent, const QString& file);

}  // namespace vorten
