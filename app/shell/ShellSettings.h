// VORTEN desktop program: the user settings kept from one start to the next.
//
// Two settings: the command of the text editor ("Word Processor") and the ten most recent
// project files ("File1" to "File10", most recent first, an empty value where there is
// none), plus the main window's size and position. They live in the per-user INI file of
// organisation "Calvent", application "VORTEN" (under $XDG_CONFIG_HOME, normally
// ~/.config/Calvent/VORTEN.ini), group "2021.4.2". Every write is synced to the file at
// once; no error of the store is ever shown: a failed read leaves the defaults, a failed
// write loses the change.
//
// The settings file is read only when it is a regular file (or a link to one): a pipe or
// a device is never opened for reading, and a file of any other kind gives the defaults
// and a notice for the status bar. QSettings works on a scratch copy of the file, and the
// copy's bytes are written as a project file is (WriteFileReplacing): a link is followed
// and the file it leads to replaced, a pipe or device is written into without waiting for
// a reader, a folder is refused.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>

#include "base/view/TextEditor.h"

namespace vorten {

class TShellSettings {
public:
  static constexpr int kRecentCount = 10;

  /// The text-editor command ("Word Processor").
  QString WordProcessor;
  /// Recent project files, most recent first; empty entries mean none.
  std::array<QString, kRecentCount> PrevFile;
  /// The main window's saved geometry (empty when none was saved).
  QByteArray WindowGeometry;
  /// What the last read has to tell the user: the settings file exists but is not a
  /// regular file, so the defaults are used. Empty otherwise.
  QString Notice;

  /// Number of non-empty recent-file entries.
  int NumberPrevFile() const;

  /// Reads "Word Processor" (creating the group when missing); an error leaves
  /// WordProcessor as it was. An empty command becomes the default afterwards.
  void ReadEditor();
  /// When the group exists: the editor (kept when the stored one is empty), the ten recent
  /// files and the window geometry. On a read error the editor and the recent files are
  /// cleared. An empty editor command becomes the default afterwards.
  void ReadAll();
  /// Writes the editor, all ten recent files (empty ones included) and the geometry.
  void WriteAll();

  /// Records a file as the most recent one: nothing changes when it is entry 1; one of
  /// entries 2 to 10 moves to entry 1; otherwise every entry moves down one (the tenth is
  /// dropped). Paths are compared exactly. Then WriteAll.
  void UpdatePrevFile(const QString& path);

  /// The settings file in use (for tools and tests), found without opening it.
  static QString FileName();
};

}  // namespace vorten
