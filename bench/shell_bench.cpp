// The desktop program's start-up and project opening (targets on this machine class: the
// main window shown with an example project open in under 0.5 s, a project with results
// opened in under 0.2 s). Widgets are drawn offscreen; settings go to a folder of the
// benchmark's own.
//
//   ProgramStart           the whole program as a user starts it: VORTEN2021 PROJECT in a
//                          process of its own, closed by its Exit command once shown
//   MainWindowShown        in one process: the application object created, the main window
//                          created, the project opened and the window shown and exposed
//   OpenProjectWithResults the Open of a project whose plot-data file lies beside it (deck
//                          read, results loaded into the plots, recent files written)
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <fcntl.h>

#include <QApplication>
#include <QWindow>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/project/ProjectFile.h"
#include "app/shell/MainForm.h"
#include "app/shell/ShellApplication.h"
#include "app/workspace/ProjectWorkspace.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

const char* const kExample = "01-driven-pile-clay-english";

// A folder with example 01 and its results, and the settings folder.
const fs::path& Work() {
  static const fs::path folder = [] {
    const fs::path dir = fs::temp_directory_path() / "vorten-shell-bench";
    fs::remove_all(dir);
    fs::create_directories(dir / "config");
    const fs::path source(VORTEN_SOURCE_DIR);
    fs::copy_file(source / "examples" / (std::string(kExample) + ".vt4d"), dir / (std::string(kExample) + ".vt4d"));
    fs::copy_file(source / "tests/data/engine/golden" / (std::string(kExample) + ".vt4p"),
                  dir / (std::string(kExample) + ".vt4p"));
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The offscreen platform's notes on what it cannot do are no news here.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return dir;
  }();
  return folder;
}

std::string Deck() { return (Work() / (std::string(kExample) + ".vt4d")).string(); }

void ProgramStart(benchmark::State& state) {
  const std::string program = std::string(VORTEN_BINARY_DIR) + "/bin/VORTEN2021";
  const std::string deck = Deck();
  std::vector<std::string> words = {program, deck, "--commands", "mExit"};
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  for (auto _ : state) {
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &quiet, nullptr, argv.data(), environ) != 0) {
      state.SkipWithError("VORTEN2021 cannot be started");
      break;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("VORTEN2021 did not end normally");
      break;
    }
  }
  posix_spawn_file_actions_destroy(&quiet);
}
BENCHMARK(ProgramStart)->Unit(benchmark::kMillisecond)->UseRealTime();

void MainWindowShown(benchmark::State& state) {
  const QString deck = QString::fromStdString(Deck());
  int argc = 1;
  char name[] = "VORTEN2021";
  char* argv[] = {name, nullptr};
  for (auto _ : state) {
    vorten::TShellApplication app(argc, argv);
    vorten::TMainForm form;
    form.Start(deck);
    form.show();
    while (!form.windowHandle() || !form.windowHandle()->isExposed()) QApplication::processEvents();
    QApplication::processEvents();
    state.PauseTiming();
    if (form.Project().FileName != deck.toStdString()) state.SkipWithError("the project was not opened");
    state.ResumeTiming();
  }
}
BENCHMARK(MainWindowShown)->Unit(benchmark::kMillisecond)->UseRealTime();

void OpenProjectWithResults(benchmark::State& state) {
  int argc = 1;
  char name[] = "VORTEN2021";
  char* argv[] = {name, nullptr};
  vorten::TShellApplication app(argc, argv);
  vorten::TMainForm form;
  form.Start();
  const QString deck = QString::fromStdString(Deck());
  for (auto _ : state) {
    form.Commands().OpenFile(deck.toStdString(), vorten::kProjectFileCurrent);
    if (!form.ResultsAvailable()) state.SkipWithError("the results were not loaded");
  }
}
BENCHMARK(OpenProjectWithResults)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
