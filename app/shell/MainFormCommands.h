// VORTEN desktop program: the main window's menus, entries and tool buttons (private to
// the main window's sources). Every entry keeps its name as its objectName.
#pragma once

#include <array>

#include "app/shell/MainForm.h"

class QAction;
class QMenu;
class QToolBar;

namespace vorten {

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
  QAction* WindowSeparator = nullptr;
  // Help
  QAction* UsersManual = nullptr;
  QAction* TechManual = nullptr;
  QAction* About = nullptr;

  // Tool bar, left to right
  QToolBar* Tools = nullptr;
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

}  // namespace vorten
