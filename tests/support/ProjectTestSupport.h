// Test helpers for the project data model and the project file: temporary folders,
// files, and one catalogue of the project's tables per test.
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

namespace vorten::test {

/// A fresh folder under the system's temporary folder, removed with its files at the end.
class TempDir {
public:
  TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "vorten-project-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    fPath = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(fPath, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return fPath; }
  std::string operator/(const std::string& name) const { return (fPath / name).string(); }

private:
  std::filesystem::path fPath;
};

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

/// Lines separated by CR LF, as the program writes decks.
inline std::string Crlf(const std::string& lfText) {
  std::string out;
  for (char c : lfText) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

inline std::string DataFile(const std::string& name) {
  return std::string(VORTEN_TEST_DATA) + "/project/" + name;
}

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
