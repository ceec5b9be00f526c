// VORTEN desktop program: the application object.
#include "app/shell/ShellApplication.h"

#include <QIcon>
#include <clocale>

#include "app/shell/ShellResources.h"
#include "base/view/UiProvider.h"

namespace vorten {

void UseCNumericLocale() { std::setlocale(LC_NUMERIC, "C"); }

TShellApplication::TShellApplication(int& argc, char** argv) : QApplication(argc, argv) {
  UseCNumericLocale();
  InitShellResources();
  // The program's name for the desktop (never the display name: the window system would
  // append it to every window title).
  setApplicationName(QStringLiteral("VORTEN2021"));
  setWindowIcon(QIcon(QStringLiteral(":/icons/vorten.svg")));
}

bool TShellApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ui::ReportCurrentException(nullptr);
    return false;
  }
}

}  // namespace vorten
