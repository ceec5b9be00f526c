// Names the main window builds from paths (caption, command line, recent files) and the
// way the text editor is started.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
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

// The report and the deck open in the editor of the settings; one that cannot start is
// reported.
TEST(ShellNamesTest, AnEditorThatCannotStartIsReported) {
  RecordingUi ui;
  QString command = QStringLiteral("/nonexistent/editor --flag");
  SetTextEditorCommandSource([&command] { return command; });
  OpenInTextEditor(nullptr, QStringLiteral("/tmp/x.vt4o"));
  EXPECT_EQ(ui.messages, QStringList({"An error occurred in running the Word Processor"}));
  command = QStringLiteral("true");
  OpenInTextEditor(nullptr, QStringLiteral("/tmp/x.vt4o"));
  EXPECT_EQ(ui.messages.size(), 1);
  SetTextEditorCommandSource({});
}

}  // namespace
}  // namespace vorten::test
