// Test helpers for the project data model and the project file: fixtures and one
// catalogue of the project's tables per test.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/project/ProgramData.h"
#include "app/project/ProjectFile.h"
#include "tables/ProjectTables.h"
#include "tests/support/Files.h"

namespace vorten::test {

inline std::string DataFile(const std::string& name) { return std::string(VORTEN_TEST_DATA) + "/project/" + name; }

/// A test with its own catalogue of the project's tables (one catalogue at a time).
class ProjectTest : public ::testing::Test {
protected:
  ProjectTest() : fTables(std::make_unique<TProjectTables>()) {}
  TProjectTables& Tables() { return *fTables; }

  /// Reads deck text of a kind as the file "<temp>/DECK<extension>".
  TProjectReadResult ReadText(const std::string& text, int kind = kProjectFileCurrent) {
    return TProgramData::CreateFromText(*fTables, text, "DECK.vt4d", kind);
  }
  TProjectReadResult ReadFixture(const std::string& name) {
    const std::string path = DataFile(name);
    return TProgramData::CreateFromFile(*fTables, path, ProjectFileKind(path));
  }

  std::unique_ptr<TProjectTables> fTables;
};

}  // namespace vorten::test
