// Tests of the word reader: splitting, number reading with its messages, line handling,
// line ends and encodings, files.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/Errors.h"
#include "base/WordReader.h"

#include "tests/support/RowName.h"

namespace vorten {
namespace {

// Drives TWordReader both from text in memory, through FromText, and from files under the test
// data folder, whose path kData builds from VORTEN_TEST_DATA. The reader hands out words one at a
// time across lines with ReadWord, ReadInteger and ReadFloat, or whole lines with ReadLine. It
// keeps a position that Line, Item, CurrentLineWordCount, WordsLeft and Eof report, and many tests
// interleave these calls to pin down how that position moves. Bad words raise EInOutError naming
// line and item; reading past the last word raises one fixed message.
const std::string kData = std::string(VORTEN_TEST_DATA) + "/project/";

// Runs action and expects an EInOutError with exactly this message.
void ExpectInOutError(const std::function<void()>& action, const std::string& message) {
  // A missing exception fails the test without stopping it; an exception of another type is not
  // caught here and ends the whole test.
  try {
    action();
    ADD_FAILURE() << "no error; expected: " << message;
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.what(), message);
  }
}

// Line and item count from one in these messages, and a carriage return separates the location
// from the text, so the expected string carries it too.
std::string FloatMessage(int line, int item) {
  return "Error on Line " + std::to_string(line) + " Item " + std::to_string(item) +
         "\rA floating point number was expected but not found.";
}

std::string IntegerMessage(int line, int item) {
  return "Error on Line " + std::to_string(line) + " Item " + std::to_string(item) +
         "\rAn integer was expected but not found.";
}

struct SplitCase {
  const char* line;
  std::vector<std::string> words;
};
void PrintTo(const SplitCase& c, std::ostream* os) { *os << '"' << c.line << '"'; }

class SplitWordsTest : public testing::TestWithParam<SplitCase> {};

// Splitting works on a single line of text, with no reader or line numbers involved.
TEST_P(SplitWordsTest, SplitsAtBlanksAndTabs) {
  EXPECT_EQ(TWordContainer::SplitWords(GetParam().line), GetParam().words);
}

// Rows are named by index alone, since the lines hold blanks and control bytes. As the rows show,
// a control byte at the start or end of a word falls away, one standing alone leaves no word, and
// one inside a word stays.
INSTANTIATE_TEST_SUITE_P(Rows, SplitWordsTest,
                         testing::Values(SplitCase{"", {}}, SplitCase{"   \t  \t", {}},
                                         SplitCase{"1 2 3", {"1", "2", "3"}},
                                         SplitCase{" \t 10\t\t2.5  \t -3 \t", {"10", "2.5", "-3"}},
                                         SplitCase{"\x01"
                                                   "a b\x02",
                                                   {"a", "b"}},
                                         SplitCase{"a\x01"
                                                   "b c",
                                                   {"a\x01"
                                                    "b",
                                                    "c"}},  // only blank and tab split
                                         SplitCase{"a \x01 b", {"a", "b"}},
                                         SplitCase{"Pile \xC2\xB0 1", {"Pile", "\xC2\xB0", "1"}}),
                         [](const testing::TestParamInfo<SplitCase>& row) { return RowName(row.index, ""); });

struct IntegerCase {
  const char* word;
  bool accepted;
  std::int32_t value;
};
void PrintTo(const IntegerCase& c, std::ostream* os) { *os << '"' << c.word << '"'; }

class ReadIntegerTest : public testing::TestWithParam<IntegerCase> {};

TEST_P(ReadIntegerTest, AcceptsWholeNumbersInRange) {
  const IntegerCase& c = GetParam();
  TWordReader reader = TWordReader::FromText(std::string("7 ") + c.word + "\r\n");
  EXPECT_EQ(reader.ReadInteger(), 7);
  if (c.accepted)
    EXPECT_EQ(reader.ReadInteger(), c.value);
  else
    ExpectInOutError([&] { reader.ReadInteger(); }, IntegerMessage(1, 2));
}

// Any number with a whole value is taken, so 3.0 and 1E2 give 3 and 100, while 3.5 is refused. The
// value must also fit 32 bits: 2147483647 and -2147483648 pass, one further either way fails, and
// so does 1e99999.
INSTANTIATE_TEST_SUITE_P(Rows, ReadIntegerTest,
                         testing::Values(IntegerCase{"3", true, 3}, IntegerCase{"3.0", true, 3},
                                         IntegerCase{"-0", true, 0}, IntegerCase{"1E2", true, 100},
                                         IntegerCase{"2147483647", true, INT32_MAX},
                                         IntegerCase{"-2147483648", true, INT32_MIN}, IntegerCase{"3.5", false, 0},
                                         IntegerCase{"2147483648", false, 0}, IntegerCase{"-2147483649", false, 0},
                                         IntegerCase{"1e99999", false, 0}, IntegerCase{"abc", false, 0},
                                         IntegerCase{"$FF", false, 0}, IntegerCase{"1,5", false, 0}),
                         [](const testing::TestParamInfo<IntegerCase>& row) {
                           return RowName(row.index, row.param.word);
                         });

struct FloatCase {
  const char* word;
  bool accepted;
  long double value;
};
void PrintTo(const FloatCase& c, std::ostream* os) { *os << '"' << c.word << '"'; }

class ReadFloatTest : public testing::TestWithParam<FloatCase> {};

TEST_P(ReadFloatTest, AcceptsRealNumbers) {
  const FloatCase& c = GetParam();
  TWordReader reader = TWordReader::FromText(std::string("x\n1 2 ") + c.word);
  reader.ReadLine();
  reader.ReadFloat();
  reader.ReadFloat();
  if (c.accepted)
    EXPECT_EQ(reader.ReadFloat(), c.value);
  else
    ExpectInOutError([&] { reader.ReadFloat(); }, FloatMessage(2, 3));
}

// A comma as decimal mark, an exponent without digits, inf, an out-of-range value such as 1e5000
// and trailing letters are all refused; .5 with no leading digit is taken.
INSTANTIATE_TEST_SUITE_P(
    Rows, ReadFloatTest,
    testing::Values(FloatCase{"1.5E+003", true, 1500}, FloatCase{"-0.25", true, -0.25L}, FloatCase{"1e-5", true, 1e-5L},
                    FloatCase{".5", true, 0.5L}, FloatCase{"2,5", false, 0}, FloatCase{"1.5E", false, 0},
                    FloatCase{"inf", false, 0}, FloatCase{"1e5000", false, 0}, FloatCase{"12a", false, 0}),
    [](const testing::TestParamInfo<FloatCase>& row) { return RowName(row.index, row.param.word); });

TEST(WordReaderTest, ErrorNamesLineAndItemOfBadWord) {
  TWordReader reader = TWordReader::FromText("1 2 3\r\n4 5\r\n6\r\n7 x 8\r\n");
  for (int i = 1; i <= 7; ++i) ASSERT_EQ(reader.ReadFloat(), i);
  ExpectInOutError([&] { reader.ReadFloat(); }, FloatMessage(4, 2));
  EXPECT_EQ(reader.ReadInteger(), 8) << "the bad word is used up";
}

TEST(WordReaderTest, ReadingPastLastWordReportsIncompleteFile) {
  // Eof stays false after the last word is read and turns true only once a read has failed. From
  // then on word, number and line reads all fail with the same message.
  TWordReader reader = TWordReader::FromText("1 2\n3\n");
  EXPECT_EQ(reader.ReadInteger() + reader.ReadInteger() + reader.ReadInteger(), 6);
  EXPECT_FALSE(reader.Eof());
  ExpectInOutError([&] { reader.ReadWord(); }, "This file either invalid or incomplete.");
  EXPECT_TRUE(reader.Eof());
  ExpectInOutError([&] { reader.ReadFloat(); }, "This file either invalid or incomplete.");
  ExpectInOutError([&] { reader.ReadLine(); }, "This file either invalid or incomplete.");
}

TEST(WordReaderTest, ValuesMaySpreadOverLinesAndBlankLinesAreSkipped) {
  // The count 2 on the first line tells how many values follow, wherever they stand. Line counts
  // from zero, unlike the messages: 20.5 stands on the seventh line, so Line reports 6, and the 3
  // after it on that line is still unread.
  TWordReader reader = TWordReader::FromText("2\n\n  \t \n10.5\n\n\n20.5 3\n");
  const int count = reader.ReadInteger();
  std::vector<long double> values;
  for (int i = 0; i < count; ++i) values.push_back(reader.ReadFloat());
  EXPECT_EQ(values, (std::vector<long double>{10.5L, 20.5L}));
  EXPECT_EQ(reader.Line(), 6);
  EXPECT_EQ(reader.ReadInteger(), 3);
}

TEST(WordReaderTest, WordCountIsThatOfTheLineBeingRead) {
  // The first nine reads stay within the first line, so the count stays 9. Only the tenth read
  // moves to the second line, of eight words, where Item is then 1.
  TWordReader reader = TWordReader::FromText("1 2 3 4 5 6 7 8 9\n1 2 3 4 5 6 7 8\n");
  for (int i = 0; i < 4; ++i) reader.ReadFloat();
  EXPECT_EQ(reader.CurrentLineWordCount(), 9);
  for (int i = 0; i < 5; ++i) reader.ReadFloat();
  EXPECT_EQ(reader.CurrentLineWordCount(), 9) << "the line moves only when the next word is read";
  reader.ReadFloat();
  EXPECT_EQ(reader.CurrentLineWordCount(), 8);
  EXPECT_EQ(reader.Item(), 1);
}

TEST(WordReaderTest, ReadLineReturnsWholeLineAndMovesOn) {
  // ReadLine returns the line holding the reader's position, with its blanks and tabs but without
  // the line end. After ReadInteger takes the 5, that is still the second line, so ReadLine
  // returns 5 6, drops the unread 6, and leaves Line at 2 and Item at 0, at the start of the next
  // line. Unlike reading words, taking the last line by ReadLine sets Eof at once.
  TWordReader reader = TWordReader::FromText("  Pile  test\t1  \r\n5 6\r\n7\r\n");
  EXPECT_EQ(reader.ReadLine(), "  Pile  test\t1  ");
  EXPECT_EQ(reader.ReadInteger(), 5);
  EXPECT_EQ(reader.ReadLine(), "5 6") << "the rest of a partly read line is skipped";
  EXPECT_EQ(reader.Line(), 2);
  EXPECT_EQ(reader.Item(), 0);
  EXPECT_EQ(reader.ReadLine(), "7");
  EXPECT_TRUE(reader.Eof());
  ExpectInOutError([&] { reader.ReadWord(); }, "This file either invalid or incomplete.");
}

struct LinesCase {
  const char* name;
  std::string text;
  std::vector<std::string> lines;
};
void PrintTo(const LinesCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }

class LineSplitTest : public testing::TestWithParam<LinesCase> {};

TEST_P(LineSplitTest, SplitsAtLineEnds) {
  // Each line, taken by index, comes back through OrigString with its line end and any byte order
  // mark removed, and with non-UTF-8 lines decoded.
  const TWordReader reader = TWordReader::FromText(GetParam().text);
  std::vector<std::string> lines;
  for (int i = 0; i < reader.LineCount(); ++i) lines.push_back(reader.Lines(i).OrigString());
  EXPECT_EQ(lines, GetParam().lines);
}

// A final line end adds no empty line, yet an empty text still has one line, and a second line end
// at the close yields an empty last line. Bytes that Windows-1252 leaves undefined, and an
// overlong UTF-8 form, are taken one byte at a time, and each comes out as a two-byte UTF-8
// sequence.
INSTANTIATE_TEST_SUITE_P(
    Rows, LineSplitTest,
    testing::Values(
        LinesCase{"EmptyFileHasOneLine", "", {""}}, LinesCase{"CrLf", "a 1\r\nb 2\r\n", {"a 1", "b 2"}},
        LinesCase{"Lf", "a 1\nb 2\n", {"a 1", "b 2"}}, LinesCase{"NoFinalLineEnd", "a\r\nb", {"a", "b"}},
        LinesCase{"TrailingEmptyLine", "a\n\n", {"a", ""}},
        LinesCase{"ByteOrderMarkDropped",
                  "\xEF\xBB\xBF"
                  "5\r\n",
                  {"5"}},
        LinesCase{"Utf8Kept", "Pf\xC3\xA4hle \xE2\x82\xAC\n", {"Pf\xC3\xA4hle \xE2\x82\xAC"}},
        // a line that is not UTF-8 is Windows-1252; each line is decided on its own
        LinesCase{"Windows1252Decoded",
                  "Pf\xE4hle \x80 \x93x\x94\r\nPf\xC3\xA4hle\r\n",
                  {"Pf\xC3\xA4hle \xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D", "Pf\xC3\xA4hle"}},
        LinesCase{"Windows1252UndefinedBytes", "\x81\x8D\x8F\x90\x9D", {"\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"}},
        LinesCase{"OverlongUtf8IsWindows1252", "\xC0\xAF", {"\xC3\x80\xC2\xAF"}}),
    [](const testing::TestParamInfo<LinesCase>& row) { return std::string(row.param.name); });

TEST(WordReaderTest, EmptyFileHasNoWords) {
  // The single empty line holds no words, yet Eof stays false until the first read fails.
  TWordReader reader = TWordReader::FromText("");
  EXPECT_EQ(reader.LineCount(), 1);
  EXPECT_EQ(reader.CurrentLineWordCount(), 0);
  EXPECT_FALSE(reader.Eof());
  ExpectInOutError([&] { reader.ReadInteger(); }, "This file either invalid or incomplete.");
}

// A small deck as the Windows program writes it: CR LF and a Windows-1252 title.
TEST(WordReaderFileTest, ReadsWindowsDeck) {
  TWordReader reader(kData + "deck_windows1252_crlf.vt4d");
  EXPECT_EQ(reader.ReadLine(),
            "Pf\xC3\xA4hle am \xC3\x9C"
            "fer \xE2\x80\x93 1");
  EXPECT_EQ(reader.ReadInteger(), 50);
  EXPECT_EQ(reader.ReadInteger(), 1);
  EXPECT_EQ(reader.ReadInteger(), 2);
  EXPECT_EQ(reader.ReadFloat(), 1e-5L);
  EXPECT_EQ(reader.CurrentLineWordCount(), 5);
  EXPECT_EQ(reader.ReadFloat(), 12.5L);
  EXPECT_EQ(reader.ReadFloat(), 0);
  EXPECT_EQ(reader.ReadFloat(), 0.6096L);
  EXPECT_EQ(reader.ReadFloat(), 0.2918L);
  ExpectInOutError([&] { reader.ReadInteger(); }, IntegerMessage(4, 1));
  EXPECT_EQ(reader.ReadInteger(), 2);
  ExpectInOutError([&] { reader.ReadWord(); }, "This file either invalid or incomplete.");
}

TEST(WordReaderFileTest, FileThatCannotBeOpenedOrRead) {
  // The error keeps the system error number, here ENOENT, and names the file in its message.
  try {
    TWordReader reader(kData + "no such file.vt4d");
    ADD_FAILURE() << "a missing file must not open";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.ErrorCode(), ENOENT);
    EXPECT_NE(std::string(e.what()).find("no such file.vt4d"), std::string::npos) << e.what();
  }
  EXPECT_THROW(TWordReader reader(kData), EInOutError) << "a folder is no text file";
}

// A device never ends and a pipe waits for a writer: neither is opened for reading, also
// when a symbolic link with an ordinary file name leads to it.
TEST(WordReaderFileTest, OnlyRegularFilesAreRead) {
  namespace fs = std::filesystem;
  // The folder lies under the build tree and is cleared first, because create_symlink and mkfifo
  // both fail when the name already exists from an earlier run.
  const fs::path folder = fs::path(VORTEN_BINARY_DIR) / "test-output" / "word-reader";
  fs::remove_all(folder);
  fs::create_directories(folder);
  // The link has a project-file name, so the refusal must come from what it leads to, not from the
  // name.
  fs::create_symlink("/dev/zero", folder / "device.vt4p");
  ASSERT_EQ(::mkfifo((folder / "pipe.vt4p").c_str(), 0600), 0);
  fs::create_symlink(folder / "pipe.vt4p", folder / "link-to-pipe.vt4p");
  for (const char* name : {"device.vt4p", "pipe.vt4p", "link-to-pipe.vt4p"}) {
    const std::string path = (folder / name).string();
    // All three give the same message. A pipe with no writer is refused rather than waited on,
    // which keeps the test from hanging.
    ExpectInOutError([&] { TWordReader reader(path); }, "Cannot open file \"" + path + "\": Not a regular file");
  }
  ExpectInOutError([&] { TWordReader reader(folder.string()); },
                   "Cannot open file \"" + folder.string() + "\": Is a directory");
}

// The words left are counted over the whole text, whichever way it is read; lines are
// found on request, in any order.
TEST(WordReaderTest, CountsTheWordsLeftAndFindsAnyLine) {
  // WordsLeft counts words, not lines: two on the first line, one on the third and three on the
  // fourth. ReadLine uses up the rest of its line, so after reading a, then calling ReadLine, 4
  // remain. The trailing empty line makes five lines, which is why Lines(5) is out of range.
  TWordReader reader = TWordReader::FromText("a b\n\n\t c \n d e f\n\n");
  EXPECT_EQ(reader.WordsLeft(), 6);
  EXPECT_EQ(reader.ReadWord(), "a");
  EXPECT_EQ(reader.WordsLeft(), 5);
  EXPECT_EQ(reader.ReadLine(), "a b");
  EXPECT_EQ(reader.WordsLeft(), 4);
  EXPECT_EQ(reader.ReadWord(), "c");
  EXPECT_EQ(reader.Line(), 2);
  EXPECT_EQ(reader.ReadWord(), "d");
  EXPECT_EQ(reader.WordsLeft(), 2);
  EXPECT_EQ(reader.ReadLine(), " d e f");
  EXPECT_EQ(reader.WordsLeft(), 0);
  ASSERT_EQ(reader.LineCount(), 5);
  const std::vector<std::string> lines{"a b", "", "\t c ", " d e f", ""};
  // Lines are reached by index in any order and more than once, independent of the reading
  // position.
  for (int i : {3, 0, 4, 2, 1, 3})
    EXPECT_EQ(reader.Lines(i).OrigString(), lines[static_cast<std::size_t>(i)]) << "line " << i;
  EXPECT_EQ(reader.Lines(3).Words(), (std::vector<std::string>{"d", "e", "f"}));
  EXPECT_THROW(reader.Lines(5), std::out_of_range);
}

}  // namespace
}  // namespace vorten
