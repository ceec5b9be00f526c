// Record-by-record reading of the input deck.
#include <gtest/gtest.h>

#include <functional>

#include "engine/src/deck_reader.h"

using vorten::engine::DeckError;
using vorten::engine::DeckReader;

namespace {

DeckReader reader(const char* text) {
  DeckReader r;
  r.openText(text);
  return r;
}

// Returns the DeckError text, or "no error" when nothing is thrown, so each test compares plain
// strings.
std::string errorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const DeckError& e) {
    return e.what();
  }
  return "no error";
}

}  // namespace

TEST(DeckReader, RecordsRunOnAndSkipTheRestOfTheirLastLine) {
  DeckReader r = reader("Title line\r\n1 2\r\n3, 4 99 extra\r\n5,,  6\r\n7\n");
  r.beginRecord();
  EXPECT_EQ(r.readText(), "Title line");
  r.beginRecord();  // four values over two lines; "99 extra" is skipped
  EXPECT_EQ(r.readInt("A"), 1);
  EXPECT_EQ(r.readInt("B"), 2);
  EXPECT_EQ(r.readInt("C"), 3);
  EXPECT_EQ(r.readInt("D"), 4);
  r.beginRecord();  // a run of blanks and commas is one separator
  EXPECT_EQ(r.readInt("E"), 5);
  EXPECT_EQ(r.readInt("F"), 6);
  r.beginRecord();
  EXPECT_EQ(r.readInt("G"), 7);
  EXPECT_EQ(errorOf([&] { r.failAtLast("X"); }), "INPUT DECK LINE 5, VALUE 1: X");
}

// Accepted forms include a "d" exponent (1.5d2 is 150), a leading or trailing decimal point and a
// plus sign. Exponents too small for a float read as zero.
TEST(DeckReader, RealsInEveryWrittenForm) {
  DeckReader r = reader("1.5E+003 -2 .5 5. +7 1.5d2 1e-50 -1E-60 3.4E38 0.0\n");
  r.beginRecord();
  const float expected[] = {1500.0f, -2.0f, 0.5f, 5.0f, 7.0f, 150.0f, 0.0f, -0.0f, 3.4e38f, 0.0f};
  for (float e : expected) EXPECT_EQ(r.readReal("VALUE"), e);
}

// Each error names the 1-based line and the value's place on that line. 1E39 overflows a float,
// and 99999999999 lies beyond the integer range. "inf", "1.2.3" and "+-5" are not numbers, and a
// value missing at the end is reported after the last line.
TEST(DeckReader, BadValuesNameTheirLineAndPosition) {
  struct Case {
    const char* text;
    bool integer;
    const char* message;
  };
  const Case cases[] = {
      {"1 2\n3 x4\n", false, "INPUT DECK LINE 2, VALUE 2: A NUMBER IS EXPECTED FOR THE VALUE"},
      {"1 2\n3 3.0\n", true, "INPUT DECK LINE 2, VALUE 2: AN INTEGER IS EXPECTED FOR THE VALUE"},
      {"1 2\n3 1E39\n", false, "INPUT DECK LINE 2, VALUE 2: THE VALUE IS TOO LARGE"},
      {"1 2\n3 99999999999\n", true, "INPUT DECK LINE 2, VALUE 2: THE VALUE IS OUT OF RANGE"},
      {"1 2\n3 inf\n", false, "INPUT DECK LINE 2, VALUE 2: A NUMBER IS EXPECTED FOR THE VALUE"},
      {"1 2\n3 1.2.3\n", false, "INPUT DECK LINE 2, VALUE 2: A NUMBER IS EXPECTED FOR THE VALUE"},
      {"1 2\n3 +-5\n", false, "INPUT DECK LINE 2, VALUE 2: A NUMBER IS EXPECTED FOR THE VALUE"},
      {"1 2\n3\n", false, "THE INPUT DECK ENDS EARLY AFTER LINE 2: THE VALUE IS MISSING"},
  };
  for (const Case& c : cases) {
    DeckReader r = reader(c.text);
    r.beginRecord();
    r.readInt("A");
    r.readInt("B");
    r.beginRecord();
    r.readInt("C");
    const std::string msg = errorOf([&] { c.integer ? (void)r.readInt("VALUE") : (void)r.readReal("VALUE"); });
    EXPECT_EQ(msg, c.message) << c.text;
  }
  DeckReader empty = reader("");
  empty.beginRecord();
  // An empty deck has its own message for the missing title line.
  EXPECT_EQ(errorOf([&] { empty.readText(); }), "THE INPUT DECK IS EMPTY: THE TITLE LINE IS MISSING");
}

// LF ends a line with or without a CR before it, and a last line without an end still counts, as
// do blank lines. In "T\r\r\n" only the CR next to the LF belongs to the line end, so the title
// keeps one CR.
TEST(DeckReader, LinesEndAtLfWithOrWithoutCrAndTheLastMayLackAnEnd) {
  struct Case {
    const char* text;
    const char* title;
    const char* message;
  };
  const Case cases[] = {
      {"T\r\n1\r\n\r\n", "T", "THE INPUT DECK ENDS EARLY AFTER LINE 3: THE B IS MISSING"},
      {"T\n1\n\n\n", "T", "THE INPUT DECK ENDS EARLY AFTER LINE 4: THE B IS MISSING"},
      {"T\n1", "T", "THE INPUT DECK ENDS EARLY AFTER LINE 2: THE B IS MISSING"},
      {"T\r\n1\r", "T", "THE INPUT DECK ENDS EARLY AFTER LINE 2: THE B IS MISSING"},
      {"T\r\r\n1\n\r", "T\r", "THE INPUT DECK ENDS EARLY AFTER LINE 3: THE B IS MISSING"},  // one CR is the line end's
      {"\r\n\n1\t,", "", "THE INPUT DECK ENDS EARLY AFTER LINE 3: THE B IS MISSING"},
  };
  for (const Case& c : cases) {
    DeckReader r = reader(c.text);
    r.beginRecord();
    EXPECT_EQ(r.readText(), c.title) << c.text;
    r.beginRecord();
    EXPECT_EQ(r.readInt("A"), 1) << c.text;
    EXPECT_EQ(errorOf([&] { r.readInt("B"); }), c.message) << c.text;
  }
  // The title may be followed on its own line by nothing else than the line end.
  DeckReader r = reader("Title, 12 3\r\n");
  r.beginRecord();
  // The title takes its whole line, commas and numbers included. The next value must then come
  // from a later line.
  EXPECT_EQ(r.readText(), "Title, 12 3");
  EXPECT_EQ(errorOf([&] { r.readInt("A"); }), "THE INPUT DECK ENDS EARLY AFTER LINE 1: THE A IS MISSING");
}
