// Test helper: runs a program of the build with arguments (no shell), capturing its exit
// status, standard output and standard error.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/Files.h"

extern char** environ;

namespace vorten::test {

struct TProgramRun {
  int Status = -1;  ///< exit status; -1 when the program could not be started or was killed
  std::string Out;
  std::string Err;
};

/// Runs program with arguments; the captured output goes through files in scratch.
inline TProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                              const std::filesystem::path& scratch) {
  const std::string out = (scratch / ".program-stdout").string();
  const std::string err = (scratch / ".program-stderr").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<std::string> words{program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  TProgramRun run;
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return run;
  int status = 0;
  waitpid(pid, &status, 0);
  run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.Out = ReadFile(out);
  run.Err = ReadFile(err);
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return run;
}

/// The command-line runner of the build.
inline std::string RunnerProgram() { return std::string(VORTEN_BINARY_DIR) + "/bin/vorten-run"; }

}  // namespace vorten::test
