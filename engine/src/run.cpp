// VORTEN engine: the run-control file (names.dat) and the console banner.
#include <charconv>
#include <cstdint>
#include <fstream>

#include "engine/include/vorten/engine.h"
#include "engine/src/fields.h"

namespace vorten::engine {
namespace {

// One line of the run-control file without its line end (LF, or CR LF); false at the end
// of the file.
bool readLine(std::istream& in, std::string& line) {
  if (!std::getline(in, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

// The identification number: an integer after blanks, 0 when there is none or it is
// beyond 2147483647 either way.
std::int32_t parseInteger(const std::string& text) {
  std::size_t i = text.find_first_not_of(" \t");
  if (i == std::string::npos) return 0;
  if (text[i] == '+' && i + 1 < text.size() && text[i + 1] != '-') ++i;
  std::int32_t value = 0;
  const auto res = std::from_chars(text.data() + i, text.data() + text.size(), value);
  return res.ec == std::errc() && value != INT32_MIN ? value : 0;
}

}  // namespace

RunControl readRunControl(const std::string& path) {
  RunControl rc;
  std::ifstream in(path, std::ios::binary);
  if (!in) return rc;
  std::string line;
  if (readLine(in, line)) rc.version = leftChars(line, 12);
  if (readLine(in, line)) rc.organisation = leftChars(line, 256);
  if (readLine(in, line)) rc.location = leftChars(line, 256);
  if (readLine(in, line)) rc.idNumber = parseInteger(line);
  std::string* paths[4] = {&rc.deckPath, &rc.reportPath, &rc.plotPath, &rc.notesPath};
  for (std::string* p : paths) {  // a missing line leaves its path empty
    if (readLine(in, line)) {
      *p = line;  // whole and exactly as written
    } else if (in.bad()) {
      rc.pathReadError = true;  // an error, not the end of the file
      break;
    }
  }
  return rc;
}

void writeConsoleBanner(std::FILE* console) {
  if (!console) return;
  std::fputs(" PROGRAM VORTEN FOR COMPUTING LOAD VS. SETTLEMENT\n FOR AN AXIALLY LOADED PILE\n\n\n", console);
  std::fflush(console);
}

}  // namespace vorten::engine
