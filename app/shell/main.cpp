// VORTEN2021: the desktop program.
//
//   VORTEN2021 [PROJECT]
//
// Opens the project file named on the command line (".vt4d" is appended when its file
// name holds no point) or starts with a new project. The engine library VORTEN2021_DLL.so
// and the manuals lie in the program's folder.
//
//   VORTEN2021 --export-package PROJECT.vt4d OUT.pdf
//
// writes the project's calculation package without a window (PackageCommandLine.h): the
// offscreen platform is taken unless another is set, so no display is needed.
//
// For the documentation (scripts/screenshot.sh):
//   --commands NAME,NAME,...  runs the menu or tool-bar commands of these names once the
//                             window is shown (their objectNames, e.g. mSoilLayers,mLoad;
//                             mExit closes the program)
//   --screenshot FILE         then saves a picture of the window to FILE and ends.
#include <QAction>
#include <QStringList>
#include <QTimer>
#include <cstring>
#include <iostream>

#include "app/run/AnalysisRun.h"
#include "app/shell/MainForm.h"
#include "app/shell/PackageCommandLine.h"
#include "app/shell/ShellApplication.h"

int main(int argc, char** argv) {
  const bool exportPackage = argc > 1 && std::strcmp(argv[1], vorten::kExportPackageOption) == 0;
  if (exportPackage && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  vorten::TShellApplication app(argc, argv);
  if (exportPackage)
    return vorten::ExportPackageFromCommandLine(QCoreApplication::arguments().mid(2), vorten::EngineLibraryPath(),
                                                std::cout, std::cerr);

  QStringList arguments = QCoreApplication::arguments().mid(1);
  auto option = [&arguments](const char* name) {
    const qsizetype at = arguments.indexOf(QString::fromUtf8(name));
    if (at < 0 || at + 1 >= arguments.size()) return QString();
    const QString value = arguments.at(at + 1);
    arguments.remove(at, 2);
    return value;
  };
  const QString screenshot = option("--screenshot");
  const QStringList commands = option("--commands").split(QLatin1Char(','), Qt::SkipEmptyParts);

  vorten::TMainForm mainForm;
  mainForm.Start(arguments.isEmpty() ? QString() : arguments.constFirst());
  mainForm.show();

  // The commands run as soon as the event loop runs (so "mExit" ends the program there).
  QTimer::singleShot(0, &mainForm, [&] {
    for (const QString& name : commands)
      if (auto* command = mainForm.findChild<QAction*>(name)) command->trigger();
  });
  if (!screenshot.isEmpty()) {
    QTimer::singleShot(500, &mainForm, [&] {
      const bool saved = mainForm.grab().save(screenshot);
      QCoreApplication::exit(saved ? 0 : 1);
    });
  }
  return app.exec();
}
