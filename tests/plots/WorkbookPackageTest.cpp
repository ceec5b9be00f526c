// Tests of the check of a finished workbook package: complete and cut-short XML parts,
// and a full scratch folder, which must never replace a good workbook with a broken one.
//
// A full disk is made without mounting anything: this test program defines open(), which
// takes the place of the C library's for the workbook library, and while a folder is
// declared full, a file created in it is handed out as a file that cannot grow, so every
// write to it fails as on a full disk.
#undef _FORTIFY_SOURCE  // open() is defined below

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "plots/Workbook.h"

namespace fs = std::filesystem;

namespace {

fs::path gFullFolder;  // while not empty, new files in this folder cannot grow
int gFullFiles = 0;    // files handed out so

}  // namespace

extern "C" int open(const char* path, int flags, ...) {
  mode_t mode = 0;
  if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
    va_list args;
    va_start(args, flags);
    mode = va_arg(args, mode_t);
    va_end(args);
  }
  const int fd = static_cast<int>(::syscall(SYS_openat, AT_FDCWD, path, flags, mode));
  if (fd < 0 || gFullFolder.empty() || (flags & O_CREAT) == 0 || fs::path(path).parent_path() != gFullFolder) return fd;
  // The file stays under its name (the library removes it); what it gets is a file of
  // size 0 sealed against growing.
  ::close(fd);
  const int full = memfd_create("full-disk", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  if (full >= 0 && fcntl(full, F_ADD_SEALS, F_SEAL_GROW) != 0) {
    ::close(full);
    return -1;
  }
  ++gFullFiles;
  return full;
}

namespace vorten {
namespace {

struct XmlCase {
  const char* name;
  std::string xml;
  bool complete;
};
void PrintTo(const XmlCase& c, std::ostream* os) { *os << c.name; }

class CompleteXmlTest : public testing::TestWithParam<XmlCase> {};

TEST_P(CompleteXmlTest, OnlyAWholeDocumentIsComplete) { EXPECT_EQ(IsCompleteXml(GetParam().xml), GetParam().complete); }

const std::string kPart =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<workbook xmlns=\"x\"><sheets><sheet name=\"a>b\" sheetId=\"1\"/></sheets>"
    "<!-- </workbook> --><t><![CDATA[</sheets>]]></t></workbook>\n";

INSTANTIATE_TEST_SUITE_P(Rows, CompleteXmlTest,
                         testing::Values(XmlCase{"Whole", kPart, true}, XmlCase{"EmptyRoot", "<a/>", true},
                                         XmlCase{"Empty", "", false}, XmlCase{"BlankOnly", " \r\n", false},
                                         XmlCase{"DeclarationOnly", kPart.substr(0, kPart.find('\n') + 1), false},
                                         XmlCase{"CutInsideATag", kPart.substr(0, kPart.find("sheetId")), false},
                                         XmlCase{"CutBeforeTheRootEnds", kPart.substr(0, kPart.rfind("</workbook>")),
                                                 false},
                                         XmlCase{"CutInsideTheRootEnd", kPart.substr(0, kPart.size() - 3), false},
                                         XmlCase{"EndTagsCrossed", "<a><b></a></b>", false},
                                         XmlCase{"ZerosAfterTheRoot", kPart + std::string(4, '\0'), false},
                                         XmlCase{"SecondRoot", "<a/><b/>", false}),
                         [](const testing::TestParamInfo<XmlCase>& row) { return std::string(row.param.name); });

std::string ReadAll(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// One part of a zip package, through the unzip program (installed by scripts/build.sh).
std::string Part(const fs::path& zip, const std::string& part) {
  std::string out;
  FILE* pipe = popen(("unzip -p '" + zip.string() + "' '" + part + "' 2>/dev/null").c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
  pclose(pipe);
  return out;
}

class FullScratchTest : public testing::Test {
protected:
  void SetUp() override {
    folder = fs::path(VORTEN_BINARY_DIR) / "test-output" / "workbook-full" /
             testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(folder);
    fs::create_directories(folder / "tmp");
    book = folder / "plots.xlsx";
    std::ofstream(book) << "previous workbook";
    plot.Caption = "Load Distribution";
    plot.SetLineCount(3);
    plot.SetCount(50);
    for (int j = 0; j < 50; ++j) plot.Data(1, j) = {0.5L * j, 2.0L * j};
    // The system's temporary folder, where the library used to put its scratch files.
    const char* tmpdir = std::getenv("TMPDIR");
    savedTmpdir = tmpdir ? tmpdir : "";
    hadTmpdir = tmpdir != nullptr;
    setenv("TMPDIR", (folder / "tmp").c_str(), 1);
    gFullFiles = 0;
  }
  void TearDown() override {
    gFullFolder.clear();
    if (hadTmpdir)
      setenv("TMPDIR", savedTmpdir.c_str(), 1);
    else
      unsetenv("TMPDIR");
  }

  TWorkbookResult Export(const fs::path& fullFolder) {
    gFullFolder = fullFolder;
    const TWorkbookResult result = WriteWorkbook(book.string(), {&plot}, true);
    gFullFolder.clear();
    return result;
  }

  fs::path folder;
  fs::path book;
  TGraphPlot plot;
  std::string savedTmpdir;
  bool hadTmpdir = false;
};

// A full temporary folder no longer matters: the scratch files go beside the workbook.
TEST_F(FullScratchTest, FullTemporaryFolderIsNotUsed) {
  const TWorkbookResult result = Export(folder / "tmp");
  ASSERT_TRUE(result.Ok) << result.Message;
  EXPECT_EQ(gFullFiles, 0) << "scratch files were made in the temporary folder";
  EXPECT_NE(Part(book, "xl/workbook.xml").find("<sheet name=\"Page_1\""), std::string::npos);
  EXPECT_NE(Part(book, "xl/worksheets/sheet2.xml").find("<v>98</v>"), std::string::npos);
  EXPECT_TRUE(fs::is_empty(folder / "tmp"));
}

// With no room beside the workbook, the library's parts come out empty: the package is
// refused, the previous workbook stays as it was and no scratch file is left behind.
TEST_F(FullScratchTest, FullFolderOfTheWorkbookKeepsThePreviousOne) {
  const TWorkbookResult result = Export(folder);
  EXPECT_GT(gFullFiles, 0) << "no scratch file was made beside the workbook";
  EXPECT_FALSE(result.Ok);
  const std::string start = "Cannot write file \"" + book.string() + "\": the workbook part \"";
  EXPECT_TRUE(result.Message.starts_with(start) &&
              result.Message.ends_with(".xml\" is incomplete (the disk may be full).") &&
              result.Message.size() > start.size() + 40)
      << result.Message;
  EXPECT_TRUE(ReadAll(book) == "previous workbook") << "the previous workbook was changed";
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2)
      << "only the workbook and the temporary folder";

  // Once there is room again the same export goes through.
  ASSERT_TRUE(Export({}).Ok);
  EXPECT_NE(Part(book, "xl/workbook.xml").find("<sheet name=\"Page_1\""), std::string::npos);
}

}  // namespace
}  // namespace vorten
