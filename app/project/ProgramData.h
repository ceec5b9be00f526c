// VORTEN project: the project data model.
//
// A project is one TProgramData, which holds the scalar values and switches, and the
// contents of the project's tables (TProjectTables), which the main window owns. The main
// window holds the current TProgramData and replaces it as a whole on New and Open.
//
// Lengths are in inches (English) or metres (S.I.), forces in pounds or kilonewtons,
// according to fUnits. The input deck (ProjectFile.h) is the persistent form of exactly
// these data.
//
// What the project does to the main window goes through TProgramDataHooks, which the
// desktop program sets; without hooks the model works alone (runner, tests).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace vorten {

class TProjectTables;
class TProgramData;
struct TProjectReadResult;

/// Main-window effects of the project data model. Every hook may be left empty.
struct TProgramDataHooks {
  /// Close every child window of the main window (tables, plots, dialogs).
  std::function<void()> CloseChildWindows;
  /// The unit system changed: open data windows show the converted values and labels.
  std::function<void(int units)> UnitsChanged;
  /// Clear the main window's data-changed state (the tables' flags are cleared already).
  std::function<void()> ClearDataChanged;
};

/// Name of a project that has never been saved.
inline constexpr const char* kNewProjectFileName = "NewVORTEN.vt4d";
inline constexpr const char* kNewProjectTitle = "New Pile";
/// Width of the title's field (the title window's limit), in characters.
inline constexpr int kTitleLength = 80;

/// Length factor to English units: inches per metre.
inline constexpr double kInchesPerMetre = 39.37007874;

class TProgramData {
public:
  /// A new project (Create): closes the child windows, sets every field to its
  /// new-project value, puts every table into English units with its minimum number of
  /// default rows, and clears the data-changed state.
  explicit TProgramData(TProjectTables& tables, TProgramDataHooks hooks = {});
  TProgramData(const TProgramData&) = delete;
  TProgramData& operator=(const TProgramData&) = delete;

  TProjectTables& Tables() const noexcept { return *fTables; }

  /// Builds a project from a project file of a kind (1 ".vt4d", 2 ".vt3d", 3 ".vtd"; see
  /// ProjectFile.h). Always yields a project; when the file could not be read whole, the
  /// result carries the message to show and the project holds what was read before.
  /// Errors other than the reader's (EInOutError) propagate; a kind outside 1 to 3 is
  /// refused with std::invalid_argument.
  static TProjectReadResult CreateFromFile(TProjectTables& tables, const std::string& fileName, int kind,
                                           TProgramDataHooks hooks = {});
  /// As CreateFromFile, with the file's contents given as text.
  static TProjectReadResult CreateFromText(TProjectTables& tables, std::string_view text, const std::string& fileName,
                                           int kind, TProgramDataHooks hooks = {});

  /// Writes the project to FileName as an input deck, and the empty companion file
  /// GRLfilename beside it, both through WriteFileReplacing: a file is written to a
  /// temporary file in the same folder that replaces the old one only when complete, so a
  /// failed save leaves the previous file as it was; a pipe or device is written into
  /// without waiting. The companion file is written also when the deck fails. Failures
  /// raise EInOutError (EVortenError for a soil layer without its data); the data-changed
  /// state is cleared only on success.
  void Save();

  /// Converts the scalar values to another unit system (clamped to 1..2) and tells
  /// every table; values stay as they are when the project is in that system already.
  void SetUnits(int units);

  /// The deck's codes of the curve sources.
  struct TMethodCodes {
    int METHODTZ = 1, METHODQW = 1, METHOD = 2;
  };
  /// The deck's load switches.
  struct TLoadSwitches {
    int Ntipmove = 0, Ntopload = 0;
  };
  /// METHODTZ, METHODQW and METHOD as UserTz and UserQw give them (the fields stay).
  TMethodCodes MethodCodes() const;
  /// Ntipmove and Ntopload as Nloadmethod gives them: 0 gives (0, 0), 1 gives (1, 0), 2
  /// gives (0, 1) (the fields stay).
  TLoadSwitches LoadSwitches() const;
  /// METHODTZ, METHODQW and METHOD from UserTz and UserQw (MethodCodes).
  void UpdateMethodCodes();
  /// Ntipmove and Ntopload from Nloadmethod (LoadSwitches).
  void UpdateLoadSwitches();

  /// Clears the data-changed state: every table's Changed flag, then the main window's.
  void ClearDataChanged();

  /// The companion file of a project file: the name with the extension ".gwi".
  static std::string CompanionFileName(const std::string& fileName);

  // Fields, with their new-project values.
  int fUnits = 1;                              ///< 1 English, 2 S.I.
  std::string FileName = kNewProjectFileName;  ///< full path of the project file
  std::string GRLfilename;                     ///< empty companion file made by every save
  std::string Title = kNewProjectTitle;        ///< first line of the deck (kTitleLength characters at most)
  std::string Name1;                           ///< designer (title window); not saved
  std::string Date1;                           ///< date (title window); not saved
  long double PLength = 0;                     ///< pile length (length)
  long double HeadCoord = 0;                   ///< pile-head coordinate (length)
  long double OD = 0;                          ///< outside diameter (length)
  long double Tiparea = 0;                     ///< tip area (length squared)
  long double Tolerance = 0.00001L;            ///< convergence tolerance (length)
  int NINC = 50;                               ///< number of pile increments
  int LSO = 0;                                 ///< report switch, carried unchanged
  long double QFactor = 1.0L;                  ///< Q-multiplier of the Q-w curve
  long double wFactor = 1.0L;                  ///< w-multiplier of the Q-w curve
  bool UserTz = false;                         ///< t-z curves entered by the user
  bool UserQw = false;                         ///< Q-w curve entered by the user
  int METHODTZ = 1;                            ///< deck code of UserTz: 1 generated, 2 entered
  int METHODQW = 1;                            ///< deck code of UserQw: 1 generated, 2 entered
  int METHOD = 2;                              ///< 1 when both curves are entered, else 2
  bool CircPile = true;                        ///< soil-layer data are in use
  int Nloadmethod = 0;                         ///< 0 generated tip movements, 1 given, 2 head loads
  int Ntipmove = 0;                            ///< the deck carries tip movements (derived)
  int Ntopload = 0;                            ///< the deck carries head loads (derived)
  int downdrag = 0;                            ///< 1: downdrag from the settlement profile
  int ModTZ = 0;                               ///< 1: factors on the t-z curves
  int ModQw = 0;                               ///< 1: QFactor and wFactor on the Q-w curve

private:
  TProjectTables* fTables;
  TProgramDataHooks fHooks;
};

}  // namespace vorten
