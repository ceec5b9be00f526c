/*
 * Runs pile decks through engine::runAnalysis for tests and collects what they wrote. runDeckFile
 * names the report, plot-data and run-notes files after the deck's stem inside the test folder,
 * and runs with fixedClock so the report header is identical from run to run. It then reads the
 * report and plot data back. runDeckText first writes the text as DECK.vt4d and then goes the same
 * way. The remaining helpers split CR LF text, read a console stream, edit deck text, and keep a
 * run that blocks on a FIFO from hanging the test.
 */
#include "tests/engine/engine_fixture.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <future>
#include <iterator>
#include <vector>

#include "engine/include/vorten/version.h"

namespace fs = std::filesystem;

namespace vorten::test {

// Fields follow std::tm's conventions: years counted from 1900 and months from 0. Every field not
// set stays zero from the value-initialisation.
std::tm fixedClock() {
  std::tm t{};
  t.tm_year = 2026 - 1900;
  t.tm_mon = 11;
  t.tm_mday = 3;
  t.tm_hour = 9;
  t.tm_min = 5;
  t.tm_sec = 7;
  return t;
}

RunOutput runDeckFile(const TempDir& dir, const fs::path& deck) {
  engine::RunControl rc;
  rc.version = vorten::kVersionText;
  const std::string stem = deck.stem().string();
  rc.deckPath = deck.string();
  // For a deck ".../01-x.vt4d" the outputs are dir/01-x.vt4o, dir/01-x.vt4p and dir/01-x.vt4r. The
  // run notes are never read back here.
  rc.reportPath = (dir / (stem + ".vt4o")).string();
  rc.plotPath = (dir / (stem + ".vt4p")).string();
  rc.notesPath = (dir / (stem + ".vt4r")).string();
  engine::RunOptions options;
  options.clock = fixedClock();
  RunOutput out;
  out.result = engine::runAnalysis(rc, options);
  // The report names the deck's folder; outputs of tests hold "<folder>/" instead.
  out.report = ReadFile(rc.reportPath);
  // The match must be exact, label spacing and trailing slash included. Only its first occurrence
  // is replaced, and a report without it is returned unchanged.
  const std::string folderLine = "Path to file locations      : " + deck.parent_path().string() + "/";
  if (const auto pos = out.report.find(folderLine); pos != std::string::npos)
    out.report.replace(pos, folderLine.size(), "Path to file locations      : <folder>/");
  out.plot = ReadFile(rc.plotPath);
  out.folder = dir.path();
  return out;
}

RunOutput runDeckText(const TempDir& dir, const std::string& deckText) {
  const fs::path deck = dir / "DECK.vt4d";
  WriteFile(deck, deckText);
  return runDeckFile(dir, deck);
}

// Splits only at CR LF, so a bare LF stays inside a line. The loop ends once start reaches the
// size: "a\r\nb" gives {"a", "b"}, "a\r\n" gives {"a"} with no empty last line, and empty text
// gives no lines.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      out.push_back(text.substr(start));
      break;
    }
    out.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return out;
}

// Tests edit this deck by searching for pieces such as "12 1 1\r\n", so they depend on the CR LF
// ends that Crlf gives it.
std::string baseClayDeck() {
  return Crlf(
      "Base clay deck\n"
      "12 1 1\n"
      "1 1 \n"
      "1\n"
      "1 1 0.0  1.20000000000000E+0002\n"
      "0.0361 5 0.0  0.01 0 0.0  0.0  10 0\n"
      "0.0361 5 0.0  0.01 0 0.0  0.0  10 0\n"
      "2\n"
      "1E9 0\n"
      "1E9 120\n"
      "0.0001 120 0 12 113.1\n"
      " 0\n"
      " 0\n"
      " 0\n"
      " 0\n"
      " 0\n");
}

std::string consoleText(std::FILE* console) {
  std::string text;
  // The run's writes leave the position at the end, so the stream is rewound before reading.
  // Because it is closed here, the caller must not use it afterwards.
  std::rewind(console);
  for (int c; (c = std::fgetc(console)) != EOF;) text += static_cast<char>(c);
  std::fclose(console);
  return text;
}

int runWithin(const std::function<int()>& run, const std::vector<fs::path>& fifos, std::chrono::seconds limit) {
  // std::launch::async forces a thread of its own. The future's destructor would block until the
  // run returns, so on a timeout the run must be unblocked instead of abandoned.
  std::future<int> result = std::async(std::launch::async, run);
  if (result.wait_for(limit) == std::future_status::ready) return result.get();
  ADD_FAILURE() << "the run did not return within " << limit.count() << " s: it waits on a file";
  // A writer waits for a reader and a reader for a writer: give each FIFO both, keep the
  // read ends and drain them until the run has ended.
  std::vector<int> readEnds;
  for (const fs::path& fifo : fifos) {
    // A non-blocking read open returns at once even without a writer. Once this reader exists, the
    // non-blocking write open succeeds, and closing it again lets a run's reads see end of file.
    const int readEnd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    if (readEnd >= 0) readEnds.push_back(readEnd);
    const int writeEnd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (writeEnd >= 0) close(writeEnd);
  }
  char buffer[4096];
  // Polls every 20 ms and empties each read end, so a run writing more than the pipe holds does
  // not block. The inner loop ends when read returns 0 or -1 (nothing left).
  while (result.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready)
    for (const int fd : readEnds)
      while (read(fd, buffer, sizeof buffer) > 0) {
      }
  for (const int fd : readEnds) close(fd);
  return result.get();
}

// text is taken by value and returned edited. EXPECT rather than ASSERT lets the test go on with
// the unchanged text.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const auto pos = text.find(from);
  EXPECT_NE(pos, std::string::npos) << "deck text lacks: " << from;
  if (pos != std::string::npos) text.replace(pos, from.size(), to);
  return text;
}

}  // namespace vorten::test
