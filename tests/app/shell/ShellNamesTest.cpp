// Names the main window builds from paths (caption, command line, recent files) and the
// way the text editor is started.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "app/shell/ShellNames.h"
#include "base/view/TextEditor.h"
#include "tests/app/shell/ShellTestSupport.h"

namespace vorten::test {
namespace {

TEST(ShellNamesTest, DisplayFileNameStripsOnlyTheThreeCharacterExtensionAndCapitalises) {
  const struct {
    const char* path;
    const char* shown;
  } cases[] = {
      {"/home/user/projects/proj.vt4d", "Proj.vt4d"},  // ".vt4d" is not ".vt4"
      {"/home/user/proj.VT4", "Proj"},
      {"NewVORTEN.vt4d", "NewVORTEN.vt4d"},
      {"/a.b/cap", "Cap"},
      {"/p/x.vt4", "x"},  // one character: left as it is
      {"/p/9lives.vt3d", "9lives.vt3d"},
      {"/p/ärger.vtd", "ärger.vtd"},  // only a to z
      {"/p/pile & cap.vt4d", "Pile & cap.vt4d"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DisplayFileName(QString::fromUtf8(c.path)), QString::fromUtf8(c.shown)) << c.path;
}

TEST(ShellNamesTest, CommandLineAppendsTheExtensionWhenTheFileNameHoldsNoPoint) {
  const QString cwd = QDir::currentPath();
  const struct {
    QString argument;
    QString file;
  } cases[] = {
      {"proj", cwd + "/proj.vt4d"},
      {"./proj", cwd + "/proj.vt4d"},
      {"/home/a.b/proj", "/home/a.b/proj.vt4d"},  // the point of the folder does not count
      {"/home/ab/proj.vt3d", "/home/ab/proj.vt3d"},
      {"sub/../x.y", cwd + "/x.y"},
  };
  for (const auto& c : cases) EXPECT_EQ(CommandLineProjectFile(c.argument), c.file) << c.argument.toStdString();
}

TEST(ShellNamesTest, RecentFileCaptionsCutTheProjectFolderAndShowAmpersands) {
  EXPECT_EQ(RecentFileCaption(0, "/data/jobs/a.vt4d", "/data/jobs"), "&1 a.vt4d");
  EXPECT_EQ(RecentFileCaption(1, "/data/jobs/sub/b.vt4d", "/data/jobs"), "&2 sub/b.vt4d");
  EXPECT_EQ(RecentFileCaption(2, "/other/c.vt4d", "/data/jobs"), "&3 /other/c.vt4d");
  EXPECT_EQ(RecentFileCaption(3, "/data/jobsX/d.vt4d", "/data/jobs"), "&4 /data/jobsX/d.vt4d");
  EXPECT_EQ(RecentFileCaption(9, "/p/R&D.vt4d", ""), "1&0 /p/R&&D.vt4d");
}

/// An executable script of that name in the folder.
std::string Script(const TempDir& dir, const std::string& name, const std::string& body) {
  const std::filesystem::path path = dir / name;
  std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  return path.string();
}

// The report and the deck open in the editor of the settings, the manuals with the
// desktop's program; one that cannot start, or ends with an error at once (xdg-open without
// a program for the file), is reported with the file and the reason, and where the editor
// is chosen.
TEST(ShellNamesTest, AnEditorOrDesktopProgramThatFailsIsReportedWithTheFileAndTheReason) {
  TempDir dir;
  const std::string noHandler =
      Script(dir, "xdg-open", "echo \"xdg-open: no method available for opening '$1'\" >&2; exit 3");
  const std::string failing = Script(dir, "my-editor", "exit 1");
  const std::string fine = Script(dir, "good-editor", "echo \"$1\" > \"$(dirname \"$0\")/opened\"");
  const QString file = QStringLiteral("/tmp/x.vt4o");
  const struct {
    QString command;
    QString reason;  // empty: no message
  } cases[] = {
      {QStringLiteral("/nonexistent/editor --flag"), QStringLiteral("\"/nonexistent/editor\" could not be started (")},
      {QString::fromStdString(noHandler),
       QStringLiteral("no program to open the file was found (xdg-open: no method available for opening "
                      "'/tmp/x.vt4o')")},
      {QString::fromStdString(failing),
       QStringLiteral("\"%1\" ended with status 1").arg(QString::fromStdString(failing))},
      {QString::fromStdString(fine), QString()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command.toStdString());
    RecordingUi ui;
    SetTextEditorCommandSource([&] { return c.command; });
    OpenInTextEditor(nullptr, file);
    if (c.reason.isEmpty()) {
      ASSERT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(dir / "opened"); }, 10000));
      EXPECT_EQ(ReadBytes(dir / "opened"), file.toStdString() + "\n");
      QTest::qWait(100);
      EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join("|").toStdString();
      continue;
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ui.messages.isEmpty(); }, 10000));
    ASSERT_EQ(ui.messages.size(), 1);
    const QString message = ui.messages[0];
    EXPECT_TRUE(message.startsWith(QStringLiteral("An error occurred in running the Word Processor \"%1\" on the file "
                                                  "/tmp/x.vt4o: %2")
                                       .arg(c.command, c.reason)))
        << message.toStdString();
    EXPECT_TRUE(message.endsWith(QStringLiteral(
        ".\nThe text editor is chosen in the Control Options window (Options > Selection of Text Editor).")))
        << message.toStdString();
  }
  SetTextEditorCommandSource({});
}

}  // namespace
}  // namespace vorten::test
