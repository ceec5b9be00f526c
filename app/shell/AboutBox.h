// VORTEN desktop program: the About box (modal), with the program's name, version and
// description and the Qt version it runs on.
#pragma once

#include <QDialog>

namespace vorten {

/// The description of the program the About box gives.
inline constexpr const char* kProgramDescription =
    "A program for analysis of load vs. settlement for an axially loaded deep foundation with t-z curve method.";

class TAboutBox : public QDialog {
  Q_OBJECT

public:
  explicit TAboutBox(QWidget* parent = nullptr);
};

}  // namespace vorten
