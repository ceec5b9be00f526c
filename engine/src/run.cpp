// VORTEN engine: run control (names.dat) and the C++ entry of one analysis.
#include <fstream>

#include "engine/include/vorten/call_guard.h"
#include "engine/include/vorten/engine.h"
#include "engine/src/analysis.h"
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

std::int32_t parseInteger(const std::string& text) {
  std::size_t i = text.find_first_not_of(" \t");
  if (i == std::string::npos) return 0;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > 2147483647LL) return 0;
  }
  return static_cast<std::int32_t>(negative ? -value : value);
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
  for (std::string* p : paths) {
    if (!readLine(in, line)) {
      if (in.bad()) rc.pathReadError = true;  // an error, not the end of the file
      if (rc.pathReadError) break;
      continue;  // a missing line leaves the path empty
    }
    *p = line;  // whole and exactly as written
  }
  return rc;
}

void writeConsoleBanner(std::FILE* console) {
  if (!console) return;
  std::fputs(" PROGRAM VORTEN FOR COMPUTING LOAD VS. SETTLEMENT\n FOR AN AXIALLY LOADED PILE\n\n\n", console);
  std::fflush(console);
}

int runAnalysis(const RunControl& control, const RunOptions& options) {
  try {
    Analysis analysis(control, options);
    return analysis.execute();
  } catch (...) {
    return kRunFileError;  // not even the report could be set up
  }
}

}  // namespace vorten::engine
