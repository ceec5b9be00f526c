// VORTEN analysis run: one run of the engine on a saved input deck, shared by the desktop
// program's run command and vorten-run.
//
// A run, in order:
//   1. The deck's path is made absolute and checked: a path the engine cannot take (a
//      line break in it, longer than the system allows) or a deck that is itself one of
//      the run's files (names.dat, the report, plot-data or run-notes file) is refused
//      before anything is written.
//   2. An exclusive lock on "names.lock" in the deck's folder is taken, so two runs in one
//      folder (two runners, or the runner beside the desktop program) follow each other
//      instead of overwriting each other's names.dat or outputs. The outcome holds it
//      until the caller has read the results back and lets the outcome go; the lock file
//      is removed then (see TRunLock).
//   3. names.dat is created as a new regular file in the deck's folder (never through a
//      symbolic link) with the version, the user identification and the four paths.
//   4. The engine library is loaded by its absolute path and IVORTEN is found.
//   5. The current directory becomes the deck's folder for the call only, the call is
//      made with the call guard, and the directory is restored.
//   6. names.dat is deleted (only the file this run wrote), the library unloaded and the
//      lock released, on every path once names.dat was written.
// Messages to show (library failures, refusals) go through the reporter as they arise;
// the outcome says how far the run came and what the engine returned.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "app/workspace/ProjectWorkspace.h"
#include "engine/include/vorten/engine.h"

namespace vorten {

/// The files of one run, all absolute paths derived from the deck's.
struct TRunFiles {
  std::string Deck;
  std::string Report;      ///< ".vt4o"
  std::string PlotData;    ///< ".vt4p"
  std::string Notes;       ///< ".vt4r"
  std::string RunControl;  ///< names.dat in the deck's folder
  std::string Lock;        ///< names.lock in the deck's folder (only while a run holds it)

  /// The files of a deck (made absolute against the current directory).
  static TRunFiles ForDeck(const std::string& deckPath);
  /// The files the run itself writes or creates: report, plot data, run notes, names.dat
  /// and the lock file.
  std::array<const std::string*, 5> RunOwnFiles() const { return {&Report, &PlotData, &Notes, &RunControl, &Lock}; }
};

/// The user identification written to lines 2 to 4 of names.dat.
struct TUserIdentification {
  std::string Company;
  std::string City;
  std::string State;
  std::int32_t Number = 0;
};

/// The run control of a run of the files for the user: the version, the user's
/// identification (company; city and state as "city, state" without their outer blanks;
/// number) and the four paths. names.dat is written from it (RunControlText), and a run in
/// the process (a study) hands it to the engine directly.
engine::RunControl RunControlFor(const TRunFiles& files, const TUserIdentification& user);

/// Where the messages of a run go.
class IRunReporter {
public:
  virtual ~IRunReporter() = default;
  /// An information box with one OK button (the desktop program) or a line on standard
  /// error (the runner). Lines of a message are separated by "\n".
  virtual void Information(const std::string& text) = 0;
  /// A second run in the folder holds the lock; this run waits for it.
  virtual void Waiting(const std::string& lockFile) { (void)lockFile; }
  /// The engine's call begins (true) or has ended (false): a display shows it is busy.
  virtual void Running(bool running) { (void)running; }
};

/// The exclusive lock of a folder's runs, held while the object lives. The lock file is
/// created when the lock is taken and removed when it is let go, so nothing is left in
/// the folder; a run that waited on a file removed meanwhile takes the lock anew on the
/// file that stands there then (its own inode is checked against the name's).
class TRunLock {
public:
  TRunLock() = default;
  TRunLock(const TRunLock&) = delete;
  TRunLock& operator=(const TRunLock&) = delete;
  ~TRunLock() { Release(); }

  /// Takes the lock on the file lockFile, waiting for another holder in a blocking flock
  /// (no polling: the lock is taken the moment the holder lets it go); the reporter hears
  /// once, on the calling thread, when the wait lasts a second. False when the lock file
  /// cannot be made.
  bool Take(const std::string& lockFile, IRunReporter& reporter);
  /// Removes the lock file and lets the lock go (nothing when it is not held).
  void Release();
  bool Held() const noexcept { return fFd >= 0; }

private:
  std::string fFile;
  int fFd = -1;
};

/// How far a run came.
enum class TRunStage {
  Refused,           ///< the deck's path was refused; nothing was written
  RunControlFailed,  ///< names.dat could not be created; the engine was not called
  LibraryFailed,     ///< the library or its entry could not be loaded; no call was made
  Called,            ///< the engine was called; Result holds its code
};

struct TRunOutcome {
  TRunStage Stage = TRunStage::Refused;
  std::int32_t Result = -1;  ///< the engine's result code when Stage is Called
  TRunFiles Files;
  /// After a call that did not finish: the warning line of the report, or the file that
  /// could not be written when the report itself could not be.
  std::string Warning;
  /// The folder's run lock, held for as long as the outcome (or a copy) lives, so the
  /// results can be read back before another run in the folder writes them anew.
  std::shared_ptr<TRunLock> Lock;
  bool Called() const noexcept { return Stage == TRunStage::Called; }
};

/// The messages of a run.
inline constexpr const char* kRunInitFailedMessage = "Attempt to initialize DLL failed";
inline constexpr const char* kRunControlWriteMessage = "An error occured while writing file names";
inline constexpr const char* kRunCompletedMessage =
    "Computations are completed. Please, check output file for results or error messages.";

/// The longest path the engine can be handed (the system's limit).
std::size_t MaxRunPathLength();

/// Why the deck's path cannot be run, or empty when it can.
std::string RunPathRefusal(const std::string& deckPath);

/// Runs the engine of the library file on the saved deck (see the banner).
TRunOutcome RunEngine(const std::string& deckPath, const std::string& libraryPath, const TUserIdentification& user,
                      IRunReporter& reporter);

/// The file of that name in the folder of the running executable.
std::string ProgramFolderFile(const std::string& fileName);

/// The library file beside the program: ProgramFolderFile("VORTEN2021_DLL.so").
std::string EngineLibraryPath();

/// The message line of the report's last warning block; empty when there is none or the
/// report is not a regular file.
std::string ReportWarning(const std::string& report);

/// What a run that did not finish has to say: the report's warning line; for a file error
/// without one, the run file that is not a file (a pipe, a device or a folder stands at its
/// name) or the report that could not be written; empty otherwise.
std::string RunWarning(const TRunFiles& files, std::int32_t result);

/// After a run: loads the plot-data file beside the workspace's project into its plots
/// when the file exists (ShowOutput records the outcome; a file that cannot be read is
/// reported through the reporter). Returns true when results were loaded.
bool LoadRunResults(TProjectWorkspace& workspace, IRunReporter& reporter);

}  // namespace vorten
