// VORTEN desktop program: the project commands' questions as the program's dialogs.
#include "app/shell/DialogQuestions.h"

#include "base/view/UiProvider.h"

namespace vorten {
namespace {

// Each filter is a list of entries separated by double semicolons. The open dialog offers three
// project file kinds, and the save dialogs offer one kind plus all files.
const char* const kOpenFilter = "VORTEN 2021 (*.vt4d);;VORTEN 2014 (*.vt3d);;VORTEN 2.0 (*.vtd)";
const char* const kSaveFilter = "VORTEN 2021(*.vt4d);;All Files(*)";
const char* const kPackageFilter = "PDF document (*.pdf);;All Files(*)";

}  // namespace

// Maps the provider's three-way answer onto the commands' own answer. Cancel, and any value the
// switch does not list, falls through to Cancel.
IUserQuestions::TAnswer TDialogQuestions::AskSaveChanges() {
  switch (ui::Ui().Question(fParent, QString::fromUtf8(kSaveQuestion), true)) {
    case ui::TAnswer::Yes:
      return TAnswer::Yes;
    case ui::TAnswer::No:
      return TAnswer::No;
    case ui::TAnswer::Cancel:
      break;
  }
  return TAnswer::Cancel;
}

// The folder only starts the dialog; the chosen name comes back as the provider gives it,
// converted to std::string.
std::string TDialogQuestions::ChooseProjectToOpen(const std::string& folder) {
  return ui::Ui()
      .OpenFileName(fParent, QStringLiteral("Open"), QString::fromStdString(folder), QString::fromUtf8(kOpenFilter))
      .toStdString();
}

std::string TDialogQuestions::ChooseSaveName(const std::string& caption, const std::string& proposed) {
  return ui::Ui()
      .SaveFileName(fParent, QString::fromStdString(caption), QString::fromStdString(proposed),
                    QString::fromUtf8(kSaveFilter), QStringLiteral("vt4d"))
      .toStdString();
}

// Same dialog as ChooseSaveName, with a fixed caption and the PDF filter, passing "pdf" where
// ChooseSaveName passes "vt4d".
std::string TDialogQuestions::ChoosePackageName(const std::string& proposed) {
  return ui::Ui()
      .SaveFileName(fParent, QStringLiteral("Export Calculation Package"), QString::fromStdString(proposed),
                    QString::fromUtf8(kPackageFilter), QStringLiteral("pdf"))
      .toStdString();
}

void TDialogQuestions::Inform(const std::string& text) { ui::Ui().Information(fParent, ui::MessageText(text)); }

// Unlike AskSaveChanges, this passes false to Question. Only a Yes answer gives true.
bool TDialogQuestions::AskYesNo(const std::string& text) {
  return ui::Ui().Question(fParent, ui::MessageText(text), false) == ui::TAnswer::Yes;
}

}  // namespace vorten
