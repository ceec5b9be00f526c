// Test helpers for the engine: running a deck through the C++ entry with a fixed clock.
#pragma once

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/include/vorten/engine.h"
#include "tests/support/Files.h"

namespace vorten::test {

/// The clock printed in reports made by tests.
std::tm fixedClock();

struct RunOutput {
  int result = -1;
  std::string report;
  std::string plot;
  std::filesystem::path folder;
};

/// Writes deck text as DECK.vt4d into dir and runs it with a fixed clock.
RunOutput runDeckText(const TempDir& dir, const std::string& deckText);

/// Runs an existing deck; outputs go into dir under the deck's name. The report's line
/// naming the deck's folder reads "<folder>/" in the returned text.
RunOutput runDeckFile(const TempDir& dir, const std::filesystem::path& deck);

/// Lines of a text with CR LF ends (the last line may lack one).
std::vector<std::string> lines(const std::string& text);

/// A deck of one clay layer that runs to its end; tests change single lines of it.
std::string baseClayDeck();

/// What a run printed on its console stream (a std::tmpfile()); closes the stream.
std::string consoleText(std::FILE* console);

/// Runs `run` on a thread of its own and returns its result. A run that has not returned
/// within `limit` fails the test; the other end of each FIFO in `fifos` is then opened (and
/// what is written there drained) so that the run can end instead of hanging the test.
int runWithin(const std::function<int()>& run, const std::vector<std::filesystem::path>& fifos,
              std::chrono::seconds limit = std::chrono::seconds(5));

/// Replaces the first occurrence of `from` in text by `to` (the test fails if absent).
std::string replaced(std::string text, const std::string& from, const std::string& to);

}  // namespace vorten::test
