// VORTEN desktop program: the names and captions the main window builds from paths.
//
// Every path the program keeps is absolute: relative ones are made absolute against the
// process's current directory when they enter (command line, dialogs, drops), and the
// current directory is never changed to follow the project.
#pragma once

#include <QString>

namespace vorten {

/// Caption of the main window before the project's display name: "VORTEN " and the
/// program's version, then " - ".
QString CaptionPrefix();

/// The file name shown in the caption: the name without its folder; the extension is
/// removed only when it is "." + "vt4" (any case); then a lower-case first letter a to z of
/// a name longer than one character is made upper case.
QString DisplayFileName(const QString& path);

/// The main window's title for a project file: the caption prefix and the display name,
/// shown literally (a "[*]" in the name is not taken as the window's changed mark), then
/// the place of the changed mark ("[*]": the window shows "*" there while it is modified).
QString MainCaption(const QString& projectPath);

/// Text for a menu entry: "&" doubled so that no path or caption makes an access key.
QString MenuText(const QString& text);

/// The project file named on the command line, made absolute: ".vt4d" is appended when
/// the file name (not its folder) holds no point.
QString CommandLineProjectFile(const QString& argument);

/// Caption of recent-file entry index (0-based): its number with an access key, a blank
/// and the path, where the folder (followed by "/"), when it occurs in the path, is cut
/// off together with everything before it.
QString RecentFileCaption(int index, const QString& path, const QString& folder);

/// Caption of an entry of a numbered list (Window menu): its number from 1 with an access
/// key for 1 to 9, a blank and the text.
QString NumberedCaption(int index, const QString& text);

/// The information box for a path that names something other than a file (a folder, a
/// pipe, a device), which is never opened as a project.
QString NotProjectFileMessage(const QString& path);

}  // namespace vorten
