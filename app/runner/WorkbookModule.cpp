// vorten-run: the workbook module (see WorkbookModule.h).
#include "app/runner/WorkbookModule.h"

#include "app/run/ExitCodes.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <string>
#include <type_traits>
#include <utility>

#include "app/commands/ProjectCommands.h"
#include "plots/Workbook.h"

namespace {

// No one to ask: the messages of the commands are kept (the reader's comes back with the
// open's outcome too).
class TNoQuestions final : public vorten::IUserQuestions {
public:
  // Declining a save prompt keeps opening the deck from stopping to ask or writing anything back.
  TAnswer AskSaveChanges() override { return TAnswer::No; }
  std::string ChooseProjectToOpen(const std::string&) override { return {}; }
  std::string ChooseSaveName(const std::string&, const std::string&) override { return {}; }
  void Inform(const std::string&) override {}
};

// Copies at most size - 1 bytes and always ends the text; with size 4, "abcdef" becomes "abc". A
// null buffer or size 0 leaves it untouched, and the code is returned either way.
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
  // The build fails if this function's signature stops matching the pointer type the program loads
  // it as.
  static_assert(std::is_same_v<decltype(&VortenRunWorkbook), vorten::runner::TWorkbookEntry>);
  try {
    // The project and its results as the desktop program opens them.
    TNoQuestions questions;
    vorten::TNoViews views;
    vorten::TProjectCommands commands(questions, views);
    const vorten::TProjectCommands::TOpened opened = commands.OpenFile(deck, vorten::kProjectFileCurrent);
    // A non-empty Unread means the open failed, so no workspace is worth using.
    if (!opened.Unread.empty())
      return Answer(vorten::kExitDataError, "the deck cannot be read as a project: " + opened.Unread, message, size);
    const vorten::TProjectWorkspace& workspace = commands.Workspace();
    // When the workspace already has ShowOutput set, the results count as loaded and LoadResults
    // is not called.
    if (const vorten::TPlotDataResult loaded =
            workspace.ShowOutput ? vorten::TPlotDataResult{true, {}, {}} : commands.LoadResults();
        !loaded.Ok) {
      std::string why = "the results cannot be loaded: " + loaded.Message;
      if (!loaded.Error.empty()) why += " (" + loaded.Error + ")";
      return Answer(vorten::kExitDataError, why, message, size);
    }
    // The down-drag flag of the project picks which result plots are included; the last argument
    // turns markers on.
    const vorten::TWorkbookResult written =
        vorten::WriteWorkbook(book, workspace.Plots.ResultPlots(workspace.Project().downdrag == 1), true);
    return written.Ok ? Answer(0, "", message, size) : Answer(vorten::kExitCannotWrite, written.Message, message, size);
  } catch (const std::exception& e) {
    return Answer(vorten::kExitCannotWrite, e.what(), message, size);
  }
}
