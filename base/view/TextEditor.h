// VORTEN base views: starting the user's text editor, or the desktop's program, on a file.
//
// The editor command is a program setting that the main window keeps ("Word Processor");
// the views ask for it through a source function the main window sets (default
// "xdg-open"). The command is used whole when it names an existing executable file, so a
// path with blanks chosen with Browse works; otherwise it is split into words like a
// command line (quotes group words). The file is passed as one more argument, never
// through a shell, and the program runs on its own: nothing waits for it.
//
// A program that cannot be started, or that ends with a failure within its first ten
// seconds (xdg-open without a program for the file ends at once with status 3; an editor
// that refuses its arguments), is reported with the command, the file and the reason, and
// where the editor is chosen. What a program that has run longer than that does when it
// ends is its own business. The program's standard output and input are the null device;
// its error output is kept (in an unnamed temporary file) for the reason.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace vorten {

/// "An error occurred in running the Word Processor"
inline constexpr const char* kEditorFailedMessage = "An error occurred in running the Word Processor";
inline constexpr const char* kDefaultEditorCommand = "xdg-open";
/// Where the message of an editor that failed sends the user.
inline constexpr const char* kEditorChoiceHint =
    "The text editor is chosen in the Control Options window (Options > Selection of Text Editor).";

/// Sets where the views get the editor command (an empty function restores the default).
void SetTextEditorCommandSource(std::function<QString()> source);
/// The editor command now in force ("xdg-open" when the source gives an empty text).
QString TextEditorCommand();

/// Program and arguments that start the command on a file (empty program: no command).
void EditorInvocation(const QString& command, const QString& file, QString& program, QStringList& arguments);

/// Called with the reason when a program started on a file failed: "\"PROGRAM\" could not
/// be started (the system's reason)", "no program to open the file was found (xdg-open's
/// words)", "\"PROGRAM\" ended with status N" (with its first line of error output).
using TLaunchFailure = std::function<void(const QString& reason)>;

/// Starts the command on the file without waiting and watches its first seconds; failed
/// hears of a failure then (from the event loop). An empty command fails at once.
void LaunchOnFile(const QString& command, const QString& file, TLaunchFailure failed);

/// The editor's message: "An error occurred in running the Word Processor "COMMAND" on the
/// file FILE: REASON." and, on the next line, kEditorChoiceHint.
QString EditorFailedMessage(const QString& command, const QString& file, const QString& reason);

/// Starts the configured editor on the file; a failure is reported with EditorFailedMessage
/// over parent (while it exists).
void OpenInTextEditor(QWidget* parent, const QString& file);

/// Opens the file with the desktop's program for its type (xdg-open); a failure is reported
/// with the file and the reason.
void OpenWithDesktop(QWidget* parent, const QString& file);

}  // namespace vorten
