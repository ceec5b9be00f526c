// VORTEN desktop program: the application object.
//
// Creating it sets the process locale from the environment (as every Qt application
// does); right after that the numeric category goes back to "C", so that no number the
// program or the engine reads or writes depends on the user's decimal separator.
// notify() is a backstop only: every slot and event handler of the program catches its own
// exceptions (ui::Guarded); one that still escapes is shown, not allowed to end the program.
#pragma once

#include <QApplication>

namespace vorten {

/// Sets the numeric locale of the process to "C" (the other categories stay the user's).
void UseCNumericLocale();

class TShellApplication : public QApplication {
  Q_OBJECT

public:
  TShellApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace vorten
