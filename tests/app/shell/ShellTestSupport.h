// Test helpers of the desktop program: a temporary folder that also holds the per-user
// settings, example projects copied into it, and a recording provider of boxes and
// dialogs that also keeps the names proposed by save dialogs.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/shell/MainForm.h"
#include "tests/support/Files.h"
#include "tests/support/RecordingUi.h"

// Texts read as texts in test failures.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace vorten::test {

class ShellUi : public RecordingUi {
public:
  QStringList proposed;  ///< names proposed by save dialogs, in order
  QString SaveFileName(QWidget* parent, const QString& caption, const QString& name, const QString& filter,
                       const QString& suffix) override {
    proposed << name;
    return RecordingUi::SaveFileName(parent, caption, name, filter, suffix);
  }
};

/// Lets the event loop run the posted work and the deferred deletions of closed windows,
/// a few rounds deep.
inline void Settle(int rounds = 3) {
  for (int i = 0; i < rounds; ++i) {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

inline std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// A fresh temporary folder per test (the process's current directory stays where it is);
/// the per-user settings file lives in its "config" folder.
class ShellTest : public testing::Test {
public:
  ShellTest() : folder(fTemp.path()) {
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, Q(folder / "config"));
  }
  ~ShellTest() override { form.reset(); }  // the windows go before their folder

  static QString Q(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

  /// Copies examples/NAME (or a file of tests/data/SUBPATH) into the folder as target.
  std::filesystem::path Copy(const std::filesystem::path& source, const std::string& target) {
    const std::filesystem::path to = folder / target;
    std::filesystem::create_directories(to.parent_path());
    std::filesystem::copy_file(source, to, std::filesystem::copy_options::overwrite_existing);
    return to;
  }
  std::filesystem::path Example(const std::string& name, const std::string& target = {}) {
    return Copy(std::filesystem::path(VORTEN_SOURCE_DIR) / "examples" / name, target.empty() ? name : target);
  }
  static std::filesystem::path Golden(const std::string& name) {
    return std::filesystem::path(VORTEN_TEST_DATA) / "engine" / "golden" / name;
  }

  /// A main window started with the argument (empty: a new project).
  TMainForm& Start(const std::string& argument = {}) {
    form.reset();
    form = std::make_unique<TMainForm>();
    form->Start(QString::fromStdString(argument));
    return *form;
  }

  /// The command of that name: a menu entry's action, or a tool button's.
  QAction* Action(const char* name) {
    auto* action = form->findChild<QAction*>(QString::fromUtf8(name));
    if (!action)
      if (auto* button = form->findChild<QToolButton*>(QString::fromUtf8(name))) action = button->defaultAction();
    if (!action) throw std::runtime_error(std::string("no action ") + name);
    return action;
  }
  void Trigger(const char* name) { Action(name)->trigger(); }

  /// The settings file as another program would read it.
  QString StoredValue(const QString& name) {
    QSettings stored(form ? TShellSettings::FileName() : Q(folder / "config" / "Calvent" / "VORTEN.ini"),
                     QSettings::IniFormat);
    return stored.value(QStringLiteral("2021.4.2/") + name).toString();
  }

private:
  TempDir fTemp;

public:
  std::filesystem::path folder;
  ShellUi ui;
  std::unique_ptr<TMainForm> form;
};

}  // namespace vorten::test
