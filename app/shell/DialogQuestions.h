// VORTEN desktop program: the project commands' questions, answered with the program's
// dialogs (through the one provider of boxes and dialogs, so tests answer them).
#pragma once

#include "app/commands/ProjectCommands.h"

class QWidget;

namespace vorten {

class TDialogQuestions : public IUserQuestions {
public:
  explicit TDialogQuestions(QWidget* parent) : fParent(parent) {}
  TAnswer AskSaveChanges() override;
  std::string ChooseProjectToOpen(const std::string& folder) override;
  std::string ChooseSaveName(const std::string& caption, const std::string& proposed) override;
  void Inform(const std::string& text) override;
  std::string ChoosePackageName(const std::string& proposed) override;
  bool AskYesNo(const std::string& text) override;

private:
  QWidget* fParent;
};

}  // namespace vorten
