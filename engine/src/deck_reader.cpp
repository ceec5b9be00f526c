// VORTEN engine: input deck reader (see deck_reader.h).
#include "engine/src/deck_reader.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "engine/include/vorten/soil_type.h"
#include "engine/src/fields.h"
#include "engine/src/file_io.h"

namespace vorten::engine {
namespace {

bool isSeparator(char c) { return c == ' ' || c == ',' || c == '\t'; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Position of the leading significant digit of a well-formed real relative to the
// point (1 for 1.5, 0 for 0.5, -2 for 0.005) plus its exponent: > 0 means |value| >= 1.
long decimalMagnitude(std::string_view s) {
  // The sign is skipped; position then counts the digits before the point from the first nonzero
  // one, or goes down by one for each zero between the point and it.
  std::size_t i = (s.front() == '+' || s.front() == '-') ? 1 : 0;
  long position = 0;
  bool seenPoint = false, seenSignificant = false;
  for (; i < s.size() && (isDigit(s[i]) || s[i] == '.'); ++i) {
    if (s[i] == '.') {
      seenPoint = true;
      continue;
    }
    if (!seenSignificant && s[i] == '0') {
      if (seenPoint) --position;
      continue;
    }
    if (!seenSignificant) {
      seenSignificant = true;
      if (!seenPoint) position = 1;
      continue;
    }
    if (!seenPoint) ++position;
  }
  // No nonzero digit: the smallest long, which never counts as large.
  if (!seenSignificant) return std::numeric_limits<long>::min();
  long exponent = 0;
  // Any character left here is the exponent letter: from_chars has already accepted the whole
  // token, so the rest is an optional sign and digits.
  if (i < s.size()) {
    ++i;
    const bool negative = i < s.size() && s[i] == '-';
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    // The clamp keeps exponent * 10 from overflowing on a long run of exponent digits; any
    // exponent that large already decides the sign of the result.
    for (; i < s.size(); ++i) exponent = std::min(exponent * 10 + (s[i] - '0'), 1000000L);
    if (negative) exponent = -exponent;
  }
  // E.g. "1.5E39": 1 + 39 = 40 > 0, too large; "1E-50": 1 - 50 = -49, rounds to zero.
  return position + exponent;
}

}  // namespace

void failBeyondRange(const std::string& what) {
  throw DeckError("THE " + what + " EXCEEDS THE RANGE OF SINGLE-PRECISION NUMBERS");
}

bool DeckReader::open(const std::string& path) {
  std::string text;
  if (!readRegularFile(path, text)) return false;
  text_ = std::move(text);
  start();
  return true;
}

void DeckReader::openText(std::string_view text) {
  text_.assign(text);
  start();
}

void DeckReader::start() {
  started_ = false;
  line_ = 0;
  lineStart_ = lineEnd_ = col_ = 0;
  item_ = 0;
  lastLine_ = 0;
  lastItem_ = 0;
}

void DeckReader::nextLine() {
  if (!started_) {
    started_ = true;
    lineStart_ = 0;
  } else if (!atEnd()) {
    // lineEnd_ stops before a CR that ends the line, so the CR (if any) and then the LF are
    // stepped over to reach the next line.
    lineStart_ = lineEnd_ < text_.size() && text_[lineEnd_] == '\r' ? lineEnd_ + 1 : lineEnd_;
    if (lineStart_ < text_.size()) ++lineStart_;  // past the LF
  }
  ++line_;
  col_ = lineStart_;
  item_ = 0;
  // Past the last line both bounds sit at the end of the text, so atEnd() stays true and nextToken
  // raises its early-end error.
  if (atEnd()) {
    lineEnd_ = lineStart_ = text_.size();
    return;
  }
  const std::size_t lf = text_.find('\n', lineStart_);
  lineEnd_ = lf == std::string::npos ? text_.size() : lf;
  if (lineEnd_ > lineStart_ && text_[lineEnd_ - 1] == '\r') --lineEnd_;
}

std::size_t DeckReader::lineCount() const {
  const auto ends = static_cast<std::size_t>(std::count(text_.begin(), text_.end(), '\n'));
  // A last line without an LF still counts: "a\nb" has one LF and two lines.
  return ends + (!text_.empty() && text_.back() != '\n' ? 1 : 0);
}

void DeckReader::beginRecord() { nextLine(); }

std::string_view DeckReader::readText() {
  if (!started_) nextLine();
  if (atEnd()) throw DeckError("THE INPUT DECK IS EMPTY: THE TITLE LINE IS MISSING");
  // The cursor is put at the line's end, so a value read next in the same record is taken from the
  // following line.
  col_ = lineEnd_;
  return std::string_view(text_).substr(lineStart_, lineEnd_ - lineStart_);
}

std::string_view DeckReader::nextToken(const char* what) {
  if (!started_) nextLine();
  for (;;) {
    if (atEnd()) {
      throw DeckError("THE INPUT DECK ENDS EARLY AFTER LINE " + std::to_string(lineCount()) + ": THE " + what +
                      " IS MISSING");
    }
    while (col_ < lineEnd_ && isSeparator(text_[col_])) ++col_;
    if (col_ < lineEnd_) {
      const std::size_t start = col_;
      while (col_ < lineEnd_ && !isSeparator(text_[col_])) ++col_;
      // item_ restarts at zero on each line, so the position reported by failAtLast is within the
      // value's own line, not within the record.
      ++item_;
      lastLine_ = line_;
      lastItem_ = item_;
      return std::string_view(text_).substr(start, col_ - start);
    }
    // The record has no more values on this line: it continues on the next one, across any number
    // of empty lines.
    nextLine();  // the record runs on into the next line
  }
}

void DeckReader::failAtLast(const std::string& complaint) const {
  throw DeckError("INPUT DECK LINE " + std::to_string(lastLine_) + ", VALUE " + std::to_string(lastItem_) + ": " +
                  complaint);
}

void DeckReader::failCapacity(const char* what, int count, int capacity) const {
  failAtLast(std::string("THE ") + what + " " + std::to_string(count) + " EXCEEDS THE CAPACITY OF " +
             std::to_string(capacity));
}

int DeckReader::readCount(const char* what, int capacity) {
  beginRecord();
  // readCount starts the record itself, so any value read after it (as in the control records)
  // belongs to the same record.
  const int n = readInt(what);
  if (n > capacity) failCapacity(what, n, capacity);
  return n;
}

int DeckReader::readInt(const char* what) {
  std::string_view tok = nextToken(what);
  std::string_view digits = tok;
  // from_chars for integers takes no '+', so one is removed first.
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  int value = 0;
  auto res = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The token must begin with a digit or a minus and be used up entirely: "12A" and "-" both fail
  // here.
  if (digits.empty() || (digits.front() != '-' && !isDigit(digits.front())) ||
      res.ptr != digits.data() + digits.size()) {
    failAtLast(std::string("AN INTEGER IS EXPECTED FOR THE ") + what);
  }
  // from_chars reports a too-large integer only after it has read all the digits, so that case
  // gets its own message.
  if (res.ec == std::errc::result_out_of_range) failAtLast(std::string("THE ") + what + " IS OUT OF RANGE");
  return value;
}

float DeckReader::readReal(const char* what) {
  // A real as the deck writes it: optional sign, digits with an optional point (or a point
  // and digits), optional exponent E or D (either case) with optional sign and digits.
  std::string_view tok = nextToken(what);
  const bool plus = tok.front() == '+';
  if (plus) tok.remove_prefix(1);
  std::string text(tok);
  // A D exponent is read as E: "1.5D3" becomes "1.5E3".
  for (char& c : text)
    if (c == 'D' || c == 'd') c = 'E';
  const std::size_t first = !plus && !text.empty() && text.front() == '-' ? 1 : 0;
  float value = 0;
  auto res = std::from_chars(text.data(), text.data() + text.size(), value);
  // The first character after any sign must be a digit or a point, which turns away words such as
  // "inf" or "nan" that from_chars would accept.
  if (first >= text.size() || !(isDigit(text[first]) || text[first] == '.') || res.ptr != text.data() + text.size() ||
      (res.ec != std::errc() && res.ec != std::errc::result_out_of_range))
    failAtLast(std::string("A NUMBER IS EXPECTED FOR THE ") + what);
  // from_chars gives this code both for overflow and for underflow and leaves value as it was, so
  // decimalMagnitude tells the two apart.
  if (res.ec == std::errc::result_out_of_range) {
    // Below the smallest single-precision number: zero; above the largest: an error.
    if (decimalMagnitude(text) > 0) failAtLast(std::string("THE ") + what + " IS TOO LARGE");
    // The zero keeps the sign that was written.
    value = text.front() == '-' ? -0.0f : 0.0f;
  }
  return value;
}

void readControlRecords(DeckReader& deck, RunState& st) {
  deck.beginRecord();
  // The title is cut to kTitleWidth characters, counting a whole UTF-8 sequence as one character.
  st.title = leftChars(deck.readText(), kTitleWidth);
  st.increments = deck.readCount("NUMBER OF INCREMENTS", kMaxIncrements);
  if (st.increments < 1) deck.failAtLast("THE NUMBER OF INCREMENTS MUST BE AT LEAST 1");
  st.printSwitch = deck.readInt("PRINT SWITCH");
  st.units = deck.readInt("UNIT SYSTEM");
  deck.beginRecord();
  st.methodTz = deck.readInt("T-Z CURVE SWITCH");
  st.methodQw = deck.readInt("Q-W CURVE SWITCH");
}

void readUserTzCurves(DeckReader& deck, RunState& st) {
  // A negative count reads no curves.
  const int nc = std::max(0, deck.readCount("NUMBER OF T-Z CURVES", kMaxTzCurves));
  for (int k = 1; k <= nc; ++k) {
    // Curves are stored from index 1; curveCount grows with each curve begun, so after a DeckError
    // it counts only the curves entered so far.
    TzCurve& c = st.curves[k];
    deck.beginRecord();
    c.number = deck.readInt("T-Z CURVE NUMBER");
    c.depth = deck.readReal("T-Z CURVE DEPTH");
    const int np = deck.readInt("NUMBER OF T-Z CURVE POINTS");
    if (np > kMaxTzPoints) deck.failCapacity("NUMBER OF T-Z CURVE POINTS", np, kMaxTzPoints);
    c.points = std::max(0, np);
    // Each point is a record of its own, t before z.
    for (int j = 1; j <= c.points; ++j) {
      deck.beginRecord();
      c.t[j] = deck.readReal("UNIT LOAD TRANSFER");
      c.z[j] = deck.readReal("PILE MOVEMENT");
    }
    st.curveCount = k;
  }
}

void readUserQwCurve(DeckReader& deck, RunState& st) {
  QwCurve& qw = st.tipCurve;
  const int nq = std::max(0, deck.readCount("NUMBER OF Q-W CURVE POINTS", kMaxQwPoints));
  // Every point goes in one record, which may run over several lines; a count of zero reads no
  // line.
  if (nq > 0) deck.beginRecord();
  for (int j = 1; j <= nq; ++j) {
    qw.q[j] = deck.readReal("TIP LOAD");
    qw.w[j] = deck.readReal("TIP MOVEMENT");
    qw.points = j;
  }
}

void readLayers(DeckReader& deck, RunState& st) {
  const int nl = std::max(0, deck.readCount("NUMBER OF SOIL LAYERS", kMaxLayers));
  for (int i = 1; i <= nl; ++i) {
    Layer& layer = st.layers[i];
    deck.beginRecord();
    layer.number = deck.readInt("LAYER NUMBER");
    layer.type = deck.readInt("SOIL TYPE");
    // The soil type is checked as soon as it is read, so the message points at that value.
    if (!isSoilType(layer.type))
      deck.failAtLast("SOIL TYPE " + std::to_string(layer.type) + " IS NOT ONE OF 1 TO " +
                      std::to_string(kSoilTypeCount));
    layer.top = deck.readReal("TOP OF LAYER");
    layer.bottom = deck.readReal("BOTTOM OF LAYER");
    st.layerCount = i;
  }
}

void readProfiles(DeckReader& deck, RunState& st) {
  // Each layer gives two rows: odd rows at its top, even rows at its bottom. Row 3, for example,
  // is the top of layer (3 + 1) / 2 = 2.
  for (int row = 1; row <= 2 * st.layerCount; ++row) {
    const Layer& layer = st.layers[(row + 1) / 2];
    deck.beginRecord();
    st.profileDepth[row] = row % 2 == 1 ? layer.top : layer.bottom;
    for (std::size_t p = 0; p < st.profile.size(); ++p)
      st.profile[p][row] = deck.readReal(layer_record::kPropertyNames[p]);
    st.profileRows = row;
  }
}

void readAxialStiffness(DeckReader& deck, RunState& st) {
  const int na = deck.readCount("NUMBER OF AXIAL STIFFNESS POINTS", kMaxAePoints);
  // readCount turns away counts above the capacity; counts of zero or below are turned away here.
  if (na < 1) deck.failAtLast("THE AXIAL STIFFNESS TABLE HAS NO ROWS");
  deck.beginRecord();
  // All rows share one record, as stiffness and depth pairs.
  for (int j = 1; j <= na; ++j) {
    st.ae[j] = deck.readReal("AXIAL STIFFNESS");
    if (!(st.ae[j] > 0)) deck.failAtLast("THE AXIAL STIFFNESS MUST BE POSITIVE");
    st.aeDepth[j] = deck.readReal("DEPTH BELOW THE PILE HEAD");
    st.aeCount = j;
  }
}

void readPileRecord(DeckReader& deck, RunState& st) {
  deck.beginRecord();
  st.tolerance = deck.readReal("CONVERGENCE TOLERANCE");
  st.length = deck.readReal("PILE LENGTH");
  // A pile of no length has no increments to solve: every result would be the tip's alone.
  if (!(st.length > 0)) deck.failAtLast("THE PILE LENGTH MUST BE POSITIVE");
  st.headCoord = deck.readReal("HEAD COORDINATE");
  st.diameter = deck.readReal("OUTSIDE DIAMETER");
  if (!(st.diameter > 0)) deck.failAtLast("THE OUTSIDE DIAMETER MUST BE POSITIVE");
  st.tipArea = deck.readReal("TIP AREA");
}

int readTipMovements(DeckReader& deck, RunState& st) {
  const int nt = deck.readCount("NUMBER OF TIP MOVEMENTS", kMaxTipMovements);
  if (nt > 0) {
    deck.beginRecord();
    for (int j = 1; j <= nt; ++j) st.tipMovements[j] = deck.readReal("TIP MOVEMENT");
    // The stored count changes only for a positive count, while the count as written is returned,
    // negative or zero included.
    st.tipMovementCount = nt;
  }
  return nt;
}

void readHeadLoads(DeckReader& deck, RunState& st) {
  const int nh = std::max(0, deck.readCount("NUMBER OF HEAD LOADS", kMaxHeadLoads));
  for (int j = 1; j <= nh; ++j) {
    deck.beginRecord();
    st.headLoads[j] = deck.readReal("HEAD LOAD");
    st.headLoadCount = j;
  }
}

void readSettlements(DeckReader& deck, RunState& st) {
  const int ns = std::max(0, deck.readCount("NUMBER OF SOIL SETTLEMENT POINTS", kMaxSettlementPoints));
  for (int j = 1; j <= ns; ++j) {
    deck.beginRecord();
    st.settlementDepth[j] = deck.readReal("SETTLEMENT PROFILE DEPTH");
    st.settlement[j] = deck.readReal("SOIL SETTLEMENT");
    st.settlementCount = j;
  }
}

void readTzFactors(DeckReader& deck, RunState& st) {
  deck.beginRecord();
  st.modTz = deck.readInt("T-Z FACTOR SWITCH");
  // A switch of zero or below ends the block after its one record; the count record and the factor
  // rows are there only for a positive switch.
  if (st.modTz <= 0) return;
  const int nf = std::max(0, deck.readCount("NUMBER OF T-Z FACTOR ROWS", kMaxTzFactorRows));
  for (int j = 1; j <= nf; ++j) {
    deck.beginRecord();
    st.factorDepth[j] = deck.readReal("T-Z FACTOR DEPTH");
    st.tMultiplier[j] = deck.readReal("T-MULTIPLIER");
    st.zMultiplier[j] = deck.readReal("Z-MULTIPLIER");
    st.factorCount = j;
  }
}

void readQwFactors(DeckReader& deck, RunState& st) {
  deck.beginRecord();
  st.modQw = deck.readInt("Q-W FACTOR SWITCH");
  // A switch below 1 reads no multiplier record.
  if (st.modQw < 1) return;
  deck.beginRecord();
  st.qFactor = deck.readReal("Q-MULTIPLIER");
  st.wFactor = deck.readReal("W-MULTIPLIER");
}

}  // namespace vorten::engine
