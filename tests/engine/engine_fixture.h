// Test helpers for the engine: running a deck through the C++ entry with a fixed clock.
#pragma once

#include <ctime>
#include <filesystem>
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

/// Replaces the first occurrence of `from` in text by `to` (the test fails if absent).
std::string replaced(std::string text, const std::string& from, const std::string& to);

}  // namespace vorten::test
