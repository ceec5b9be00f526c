// VORTEN desktop program: the main window's menus and actions (private to the main
// window's sources). Every action keeps its command's name as its objectName; an action
// with a tool button gives the button its own "sb" name.
#pragma once

#include <QAction>
#include <array>
#include <utility>

#include "app/shell/MainForm.h"
#include "base/view/UiProvider.h"

class QMenu;
class QToolBar;

namespace vorten {

struct TMainForm::TActions {
  QMenu* File = nullptr;
  QMenu* Data = nullptr;
  QMenu* Options = nullptr;
  QMenu* Computation = nullptr;
  QMenu* Graphics = nullptr;
  QMenu* Window = nullptr;
  QMenu* Help = nullptr;
  QToolBar* Tools = nullptr;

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
  /// The tool bar's "Edit Output Text" is the one button whose rule differs from its menu
  /// entry's: it is always enabled (and says when the report is missing).
  QAction* EditOutputButton = nullptr;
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
};

// A command: its work runs guarded, then every command's state is recomputed.
template <class F>
QAction* TMainForm::Command(const char* name, const QString& text, F&& work) {
  auto* action = new QAction(text, this);
  action->setObjectName(QString::fromUtf8(name));
  connect(action, &QAction::triggered, this, [this, work = std::forward<F>(work)] {
    ui::Guarded(this, work);
    CheckSpeedButtons();
  });
  return action;
}

template <class F>
QAction* TMainForm::Switch(const char* name, const QString& text, F&& work) {
  QAction* action = Command(name, text, std::forward<F>(work));
  action->setCheckable(true);
  return action;
}

}  // namespace vorten
