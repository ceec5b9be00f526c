// VORTEN desktop program: the four data windows (project title, pile properties, Q-w
// modification factors, text-editor choice) as the main window sees them.
//
// Each window is a child window of the main window's MDI area, created on demand (one
// instance each), loaded from the project when activated, committed to the project when
// deactivated, and destroyed when closed. The windows read and store the project's values
// through the project commands, one record a window, never through a pointer kept from
// before: New and Open replace the project.
#pragma once

#include <QString>

class QMdiArea;

namespace vorten {

class TProjectCommands;

/// What a data window needs of the main window.
class IDataWindowHost {
public:
  virtual ~IDataWindowHost() = default;
  virtual QMdiArea* MdiArea() = 0;
  /// The project commands: the values the windows show and store.
  virtual TProjectCommands& Commands() = 0;
  /// The text-editor command of the settings ("Word Processor").
  virtual QString EditorCommand() const = 0;
  virtual void SetEditorCommand(const QString& command) = 0;
};

enum class TDataWindowKind { Title, PileProperties, QwFactors, EditorChoice };

/// Opens the window (or brings the open one to the front).
void ShowDataWindow(TDataWindowKind kind, IDataWindowHost& host);
/// The window is open.
bool DataWindowOpen(TDataWindowKind kind);
/// Stores every open data window's fields into the project, as deactivating it does
/// (before a save, a run or a unit switch, which do not change the active window). False,
/// after the field's message and with that window in front, when a field refuses.
bool CommitDataWindows(IDataWindowHost& host);
/// Commits and closes every open data window; false (after the window's message) when one
/// refuses because a field holds an invalid value: the caller then stops.
bool CloseDataWindows(IDataWindowHost& host);
/// Loads the open windows again from the project (after a unit switch: new values and labels).
void RefreshDataWindows(IDataWindowHost& host);

}  // namespace vorten
