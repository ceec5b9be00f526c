// VORTEN2021: the desktop program.
//
//   VORTEN2021 [PROJECT]
//
// Opens the project file named on the command line (".vt4d" is appended when its file
// name holds no point) or starts with a new project. The engine library VORTEN2021_DLL.so
// and the manuals lie in the program's folder.
//
// --screenshot FILE (for the documentation): after the window is shown with its project,
// a picture of it is saved to FILE and the program ends.
#include <QStringList>
#include <QTimer>

#include "app/shell/MainForm.h"
#include "app/shell/ShellApplication.h"

int main(int argc, char** argv) {
  vorten::TShellApplication app(argc, argv);

  QStringList arguments = QCoreApplication::arguments().mid(1);
  QString screenshot;
  if (const qsizetype at = arguments.indexOf(QStringLiteral("--screenshot")); at >= 0 && at + 1 < arguments.size()) {
    screenshot = arguments.at(at + 1);
    arguments.remove(at, 2);
  }

  // The views plug in here, once the companion windows are part of the program:
  //   hooks.ShowDataWindow, CloseDataWindows, RefreshDataWindows  (app/shell/DataWindows.h)
  //   hooks.RegisterTableWindows                                 (tables/view/TableViews.h)
  //   hooks.RegisterPlotWindows, ShowExportDialog                 (plots/view/PlotViews.h)
  //   hooks.ShowElevationView, CommitActiveWindow
  vorten::TShellHooks hooks;

  vorten::TMainForm mainForm(std::move(hooks));
  mainForm.Start(arguments.isEmpty() ? QString() : arguments.constFirst());
  mainForm.show();

  if (!screenshot.isEmpty()) {
    QTimer::singleShot(500, &mainForm, [&] {
      const bool saved = mainForm.grab().save(screenshot);
      QCoreApplication::exit(saved ? 0 : 1);
    });
  }
  return app.exec();
}
