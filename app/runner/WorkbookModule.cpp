// vorten-run: the workbook module (see WorkbookModule.h).
#include "app/runner/WorkbookModule.h"

#include "app/runner/ExitCodes.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <string>
#include <type_traits>
#include <utility>

#include "app/workspace/ProjectWorkspace.h"
#include "plots/Workbook.h"

namespace {

int Answer(int code, const std::string& text, char* message, std::size_t size) {
  if (message != nullptr && size > 0) {
    const std::size_t n = std::min(text.size(), size - 1);
    std::memcpy(message, text.data(), n);
    message[n] = '\0';
  }
  return code;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int VortenRunWorkbook(const char* deck, const char* book,
                                                                        char* message, std::size_t size) {
  static_assert(std::is_same_v<decltype(&VortenRunWorkbook), vorten::runner::TWorkbookEntry>);
  try {
    vorten::TProjectWorkspace workspace;
    const std::string unread = workspace.OpenProject(deck, vorten::kProjectFileCurrent);
    if (!unread.empty()) return Answer(vorten::runner::kExitDataError, "the deck cannot be read as a project: " + unread, message, size);
    const vorten::TPlotDataResult loaded = workspace.LoadResults(true);
    if (!loaded.Ok) {
      std::string why = "the results cannot be loaded: " + loaded.Message;
      if (!loaded.Error.empty()) why += " (" + loaded.Error + ")";
      return Answer(vorten::runner::kExitDataError, why, message, size);
    }
    const vorten::TWorkbookResult written = vorten::WriteWorkbook(
        book, std::as_const(workspace.Plots).ResultPlots(workspace.Project().downdrag == 1), true);
    return written.Ok ? Answer(0, "", message, size) : Answer(vorten::runner::kExitCannotWrite, written.Message, message, size);
  } catch (const std::exception& e) {
    return Answer(vorten::runner::kExitCannotWrite, e.what(), message, size);
  }
}
