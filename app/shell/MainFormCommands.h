// VORTEN desktop program: the main window's menus, entries and tool buttons (private to
// the main window's sources). Every entry keeps its name as its objectName.
#pragma once

#include <QAction>
#include <QFileInfo>
#include <array>
#include <string>
#include <utility>

#include "app/shell/MainForm.h"
#include "base/view/UiProvider.h"

class QAction;
class QMenu;
class QToolBar;

namespace vorten {

// Holds pointers to the main window's menus, menu entries and tool-bar actions, all null until the
// Create functions of the menus and the tool bar fill them. CheckSpeedButtons, the icon copying
// and the menu rebuilds read them, so every menu and the tool bar must exist before any of those
// runs.
struct TMainForm::TCommands {
  QMenu* File = nullptr;
  QMenu* Data = nullptr;
  QMenu* Options = nullptr;
  QMenu* Computation = nullptr;
  QMenu* Graphics = nullptr;
  QMenu* Window = nullptr;
  QMenu* Help = nullptr;

  // File
  QAction* New = nullptr;
  QAction* Open = nullptr;
  QAction* Save = nullptr;
  QAction* SaveAs = nullptr;
  // One hidden entry per recent-file slot. RebuildRecentFiles shows only the first NumberPrevFile
  // of them.
  std::array<QAction*, TShellSettings::kRecentCount> Recent{};
  QAction* RecentSeparator = nullptr;
  QAction* Exit = nullptr;
  // Data
  QAction* Title = nullptr;
  QAction* PileProp = nullptr;
  QAction* SoilLayers = nullptr;
  QAction* TZCurves = nullptr;
  QAction* QwCurve = nullptr;
  QAction* TipMove = nullptr;
  QAction* TopLoad = nullptr;
  QAction* Settlement = nullptr;
  QAction* TZFactors = nullptr;
  QAction* QwFactors = nullptr;
  // Options
  QAction* English = nullptr;
  QAction* SI = nullptr;
  QAction* TzGenerated = nullptr;
  QAction* TzUser = nullptr;
  QAction* QwGenerated = nullptr;
  QAction* QwUser = nullptr;
  QAction* LoadGenerated = nullptr;
  QAction* LoadTipMove = nullptr;
  QAction* LoadHead = nullptr;
  QAction* Downdrag = nullptr;
  QAction* ModTZ = nullptr;
  QAction* ModQw = nullptr;
  QAction* Editor = nullptr;
  // Computation
  QAction* Run = nullptr;
  QAction* EditInput = nullptr;
  QAction* EditNotes = nullptr;
  QAction* EditOutput = nullptr;
  QAction* SideView = nullptr;
  // Graphics
  QAction* Load = nullptr;
  QAction* Disp = nullptr;
  QAction* DispDown = nullptr;
  QAction* Axial = nullptr;
  QAction* TZPlot = nullptr;
  QAction* QwPlot = nullptr;
  QAction* Export = nullptr;
  // Window
  QAction* Cascade = nullptr;
  QAction* Arrange = nullptr;
  // Kept so that RebuildWindowMenu can hide it when no child window is open; the per-window
  // entries are appended after it.
  QAction* WindowSeparator = nullptr;
  // Help
  QAction* UsersManual = nullptr;
  QAction* TechManual = nullptr;
  QAction* About = nullptr;

  // Tool bar, left to right
  QToolBar* Tools = nullptr;
  // The tool-bar actions are separate QAction objects from the menu entries of the same commands.
  // CheckSpeedButtons enables each pair together, and CreateToolBar copies each button's icon to
  // its menu entry.
  QAction* sbNew = nullptr;
  QAction* sbOpen = nullptr;
  QAction* sbSave = nullptr;
  QAction* sbTitle = nullptr;
  QAction* sbPileProp = nullptr;
  QAction* sbSoilLayers = nullptr;
  QAction* sbTZCurves = nullptr;
  QAction* sbQwCurve = nullptr;
  QAction* sbTipMove = nullptr;
  QAction* sbTopLoad = nullptr;
  QAction* sbSettlement = nullptr;
  QAction* sbTZFactors = nullptr;
  QAction* sbQwFactors = nullptr;
  QAction* sbRun = nullptr;
  QAction* sbEditOutput = nullptr;
  QAction* sbSideView = nullptr;
  QAction* sbLoad = nullptr;
  QAction* sbDisp = nullptr;
  QAction* sbDispDown = nullptr;
  QAction* sbAxial = nullptr;
  QAction* sbTZPlot = nullptr;
  QAction* sbQwPlot = nullptr;
};

inline QString Text(const char* text) { return QString::fromUtf8(text); }

// True only for an existing regular file; a folder or a missing path gives false.
inline bool FileExists(const std::string& path) { return QFileInfo(QString::fromStdString(path)).isFile(); }

// A command: its work runs guarded, then every command's state is recomputed.
template <class F>
QAction* TMainForm::Command(const char* name, const QString& text, F&& work) {
  // Each trigger runs the work inside ui::Guarded and then recomputes every command's state,
  // whatever the work did.
  QAction* action = NewAction(name, text);
  connect(action, &QAction::triggered, this, [this, work = std::forward<F>(work)] {
    ui::Guarded(this, work);
    CheckSpeedButtons();
  });
  return action;
}

template <class F>
QAction* TMainForm::Switch(const char* name, const QString& text, F&& work) {
  // A switch is a command with a checkable action. Its checked state is set again by
  // CheckSpeedButtons after every run, so it follows the project rather than the click.
  QAction* action = Command(name, text, std::forward<F>(work));
  action->setCheckable(true);
  return action;
}

}  // namespace vorten
