// VORTEN project: the project data model.
#include "app/project/ProgramData.h"
#include "base/FileName.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "tables/ProjectTables.h"

namespace vorten {

TProgramData::TProgramData(TProjectTables& tables, TProgramDataHooks hooks)
    : fTables(&tables), fHooks(std::move(hooks)) {
  // 1. Close every child window: the shell's windows, then the table windows.
  if (fHooks.CloseChildWindows) fHooks.CloseChildWindows();
  for (TGridTable* table : fTables->Tables()) table->Hide();
  // 2. File name, units and title (the member initialisers), every table in English units.
  SetUnits(kUnitsEnglish);
  // 3. The other fields keep their new-project values (the member initialisers).
  // 4. Every table holds its minimum number of default rows.
  for (TGridTable* table : fTables->Tables()) {
    table->SetRowCount(0);
    table->SetRowCount(table->MinRows());
  }
  // 5.
  ClearDataChanged();
}

void TProgramData::SetUnits(int units) {
  units = std::clamp(units, kUnitsEnglish, kUnitsSI);
  if (units != fUnits) {
    const double length = units == kUnitsEnglish ? kInchesPerMetre : 1.0 / kInchesPerMetre;
    PLength *= length;
    HeadCoord *= length;
    OD *= length;
    Tolerance *= length;
    Tiparea *= static_cast<long double>(length) * length;
  }
  fUnits = units;
  for (TGridTable* table : fTables->Tables()) table->SetUnits(units);
  if (fHooks.UnitsChanged) fHooks.UnitsChanged(units);
}

TProgramData::TMethodCodes TProgramData::MethodCodes() const {
  return {UserTz ? 2 : 1, UserQw ? 2 : 1, UserTz && UserQw ? 1 : 2};
}

TProgramData::TLoadSwitches TProgramData::LoadSwitches() const {
  return {Nloadmethod == 1 ? 1 : 0, Nloadmethod == 2 ? 1 : 0};
}

void TProgramData::UpdateMethodCodes() {
  const TMethodCodes codes = MethodCodes();
  METHODTZ = codes.METHODTZ;
  METHODQW = codes.METHODQW;
  METHOD = codes.METHOD;
}

void TProgramData::UpdateLoadSwitches() {
  const TLoadSwitches switches = LoadSwitches();
  Ntipmove = switches.Ntipmove;
  Ntopload = switches.Ntopload;
}

void TProgramData::ClearDataChanged() {
  for (TGridTable* table : fTables->Tables()) table->SetChanged(false);
  if (fHooks.ClearDataChanged) fHooks.ClearDataChanged();
}

std::string TProgramData::CompanionFileName(const std::string& fileName) { return ChangeFileExt(fileName, ".gwi"); }

}  // namespace vorten
