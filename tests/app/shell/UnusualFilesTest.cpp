// The main window meets files that are not what they seem: a command-line path that names
// a folder, pipe or device, a settings file that is one of those, a companion pipe at a
// save, and a deck whose first line is megabytes long. Nothing waits, nothing is replaced,
// and the user is told.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QLabel>
#include <functional>
#include <iostream>
#include <optional>
#include <vector>

#include "app/project/ProgramData.h"
#include "app/shell/ShellSettings.h"
#include "app/workspace/ProjectWorkspace.h"
#include "tables/ProjectTables.h"
#include "tests/app/shell/ShellTestSupport.h"
#include "tests/support/FifoWatch.h"
#include "tests/support/Files.h"

namespace vorten::test {
namespace {

namespace fs = std::filesystem;

const QString kTitleCutNote = "The project title was longer than 80 characters; the rest was ignored.";

/// A character device that takes everything written to it, as /dev/null does; false when
/// this process may not make one (not root).
bool MakeNullDevice(const fs::path& path) {
  return ::geteuid() == 0 && ::mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
}

class UnusualFilesTest : public ShellTest {
public:
  /// Starts the main window under a watch on the pipe (when there is one): a start that
  /// waits on it fails the test instead of hanging.
  TMainForm& StartWatched(const std::string& argument, const std::optional<fs::path>& pipe) {
    std::optional<FifoWatch> watch;
    if (pipe) watch.emplace(*pipe);
    TMainForm& main = Start(argument);
    if (watch) {
      watch->Done();
      EXPECT_FALSE(watch->Blocked()) << "the start waited on " << pipe->string();
    }
    return main;
  }

  fs::path SettingsPath() const { return folder / "config" / "Calvent" / "VORTEN.ini"; }
};

// A folder, a pipe or a device named on the command line is never opened: the box says it
// is no project file (with the path made absolute) and the new project stays.
TEST_F(UnusualFilesTest, ACommandLinePathThatIsNoFileIsNamedAndGivesTheNewProject) {
  struct Case {
    const char* name;
    std::function<bool(const fs::path&)> make;  // false: cannot be made here
    bool pipe;
  };
  const std::vector<Case> cases = {
      {"folder.vt4d", [](const fs::path& p) { return fs::create_directory(p); }, false},
      {"pipe.vt4d", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0600) == 0; }, true},
      {"pipe.txt", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0600) == 0; }, true},
      {"link.vt4d",
       [this](const fs::path& p) {
         fs::create_symlink(folder / "pipe.vt4d", p);
         return true;
       },
       true},
      {"device.vt4d", &MakeNullDevice, false},
  };
  for (const Case& c : cases) {
    const fs::path path = folder / c.name;
    if (!c.make(path)) {
      std::cout << "skipped " << c.name << ": no device node can be made here (needs root)\n";
      continue;
    }
    ui.messages.clear();
    TMainForm& main = StartWatched(path.string(), c.pipe ? std::optional(path) : std::nullopt);
    EXPECT_EQ(ui.messages, QStringList({"The file " + Q(path) + " is not a project file."})) << c.name;
    EXPECT_EQ(main.Project().FileName, kNewProjectFileName) << c.name;
    EXPECT_EQ(main.Project().Title, kNewProjectTitle) << c.name;
    EXPECT_EQ(main.Settings().NumberPrevFile(), 0) << c.name;
    if (c.pipe) {
      EXPECT_TRUE(fs::is_fifo(path)) << c.name;
    }
  }

  // Relative paths are named made absolute; a missing file still starts quietly.
  const fs::path cwd = fs::current_path();
  fs::current_path(folder);
  ui.messages.clear();
  Start("folder.vt4d");
  Start("missing.vt4d");
  fs::current_path(cwd);
  EXPECT_EQ(ui.messages, QStringList({"The file " + Q(folder / "folder.vt4d") + " is not a project file."}));
}

// A first line of megabytes: the title keeps its field's 80 characters, the rest of the
// deck is read as usual, and the status line says what happened, after the command line
// as after the Open command; the next Open clears it.
TEST_F(UnusualFilesTest, AHugeTitleLineIsCutAndTheStatusLineSaysSo) {
  const fs::path example = Example("01-driven-pile-clay-english.vt4d", "short.vt4d");
  const std::string deck = ReadBytes(example);
  const std::string rest = deck.substr(deck.find('\n'));
  std::string line;
  while (line.size() < 4'000'000) line += "A very long title of a driven pile \xE2\x80\x94 ";
  WriteFile(folder / "long.vt4d", line + rest);
  // The same deck with the title the long one keeps ("\u2014" is one character of three bytes).
  const std::string kept = QString::fromUtf8(line.substr(0, 1000)).left(80).toStdString();
  ASSERT_EQ(QString::fromStdString(kept).size(), 80);
  ASSERT_GT(kept.size(), 80u);
  WriteFile(folder / "kept.vt4d", kept + rest);

  TMainForm& main = Start((folder / "long.vt4d").string());
  EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join("|").toStdString();
  EXPECT_EQ(main.Project().Title, kept);
  EXPECT_EQ(main.RunStatus().toStdString(), kTitleCutNote.toStdString());
  EXPECT_EQ(main.findChild<QLabel*>("TitleStatus")->toolTip(), QString::fromStdString(kept).trimmed());
  // The note is shown whole; the title beside it gives way.
  main.show();
  QCoreApplication::processEvents();
  const QLabel* note = main.findChild<QLabel*>("RunStatus");
  EXPECT_GE(note->width(), note->fontMetrics().horizontalAdvance(kTitleCutNote) + note->contentsMargins().left() +
                               note->contentsMargins().right());
  EXPECT_TRUE(main.findChild<QLabel*>("TitleStatus")->text().endsWith(QChar(0x2026)))
      << main.findChild<QLabel*>("TitleStatus")->text().toStdString() << " in a window " << main.width() << " wide";
  main.hide();
  TProjectTables& tables = main.Workspace().Tables;
  const int layers = tables.D2->RowCount();
  const std::string lastBottom = tables.D2->GetStringValue(1, layers - 1);
  const long double length = main.Project().PLength;

  ui.openNames = {Q(folder / "kept.vt4d")};
  Trigger("mOpen");
  EXPECT_EQ(main.Project().Title, kept);
  EXPECT_EQ(main.RunStatus().toStdString(), "");
  EXPECT_EQ(tables.D2->RowCount(), layers);
  EXPECT_EQ(tables.D2->GetStringValue(1, layers - 1), lastBottom);
  EXPECT_EQ(main.Project().PLength, length);

  ui.openNames = {Q(folder / "long.vt4d")};
  Trigger("mOpen");
  EXPECT_EQ(main.RunStatus().toStdString(), kTitleCutNote.toStdString());
  EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join("|").toStdString();
}

// A settings file that is a pipe, a folder or a device (or a link to one) is never read:
// the program starts with the defaults and says so in the status line. Closing writes the
// settings without waiting and without replacing what is there.
TEST_F(UnusualFilesTest, ASettingsFileThatIsNoRegularFileGivesTheDefaultsAndANote) {
  struct Case {
    const char* name;
    std::function<bool(const fs::path& settings, const fs::path& folder)> make;
    std::function<bool(const fs::path& settings, const fs::path& folder)> unchanged;
    bool pipe;
  };
  auto isPipe = [](const fs::path& s, const fs::path&) { return fs::is_fifo(fs::symlink_status(s)); };
  const std::vector<Case> cases = {
      {"a pipe", [](const fs::path& s, const fs::path&) { return ::mkfifo(s.c_str(), 0600) == 0; }, isPipe, true},
      {"a folder", [](const fs::path& s, const fs::path&) { return fs::create_directory(s); },
       [](const fs::path& s, const fs::path&) { return fs::is_directory(fs::symlink_status(s)) && fs::is_empty(s); },
       false},
      {"a link to a pipe",
       [](const fs::path& s, const fs::path& f) {
         fs::create_symlink(f / "pipe", s);
         return ::mkfifo((f / "pipe").c_str(), 0600) == 0;
       },
       [](const fs::path& s, const fs::path& f) { return fs::is_symlink(s) && fs::is_fifo(f / "pipe"); }, true},
      {"a link to a device",
       [](const fs::path& s, const fs::path& f) {
         fs::create_symlink(f / "device", s);
         return MakeNullDevice(f / "device");
       },
       [](const fs::path& s, const fs::path& f) { return fs::is_symlink(s) && fs::is_character_file(f / "device"); },
       false},
  };
  const fs::path settings = SettingsPath();
  for (const Case& c : cases) {
    fs::remove_all(settings.parent_path());
    fs::remove_all(folder / "elsewhere");
    fs::create_directories(settings.parent_path());
    fs::create_directories(folder / "elsewhere");
    if (!c.make(settings, folder / "elsewhere")) {
      std::cout << "skipped " << c.name << ": no device node can be made here (needs root)\n";
      continue;
    }
    const std::optional<fs::path> pipe = c.pipe ? std::optional(settings) : std::nullopt;
    TMainForm& main = StartWatched({}, pipe);
    EXPECT_EQ(main.EditorCommand(), "xdg-open") << c.name;
    EXPECT_EQ(main.Settings().NumberPrevFile(), 0) << c.name;
    EXPECT_EQ(main.RunStatus().toStdString(),
              "The settings file " + settings.string() + " is not a regular file; the defaults are used.")
        << c.name;
    EXPECT_TRUE(ui.messages.isEmpty()) << c.name << ": " << ui.messages.join("|").toStdString();

    // Closing writes the settings: a failure is silent, as ever.
    std::optional<FifoWatch> watch;
    if (pipe) watch.emplace(*pipe);
    EXPECT_TRUE(main.close()) << c.name;
    if (watch) {
      watch->Done();
      EXPECT_FALSE(watch->Blocked()) << c.name << ": closing waited on the pipe";
    }
    EXPECT_TRUE(c.unchanged(settings, folder / "elsewhere")) << c.name;
    EXPECT_TRUE(ui.messages.isEmpty()) << c.name << ": " << ui.messages.join("|").toStdString();
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(settings.parent_path()))
      names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"VORTEN.ini"}) << c.name << ": no scratch file is left";
  }
}

// A pipe that somebody reads gets the settings as the file would hold them.
TEST_F(UnusualFilesTest, SettingsGoIntoAPipeThatIsRead) {
  const fs::path settings = SettingsPath();
  fs::create_directories(settings.parent_path());
  ASSERT_EQ(::mkfifo(settings.c_str(), 0600), 0);
  TMainForm& main = StartWatched({}, settings);
  const int reader = ::open(settings.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  ui.openNames = {Q(Example("01-driven-pile-clay-english.vt4d", "a.vt4d"))};
  FifoWatch watch(settings);
  Trigger("mOpen");  // writes the recent files
  watch.Done();
  EXPECT_FALSE(watch.Blocked()) << "writing the settings waited on the pipe";
  std::string written;
  char buffer[4096];
  for (ssize_t got; (got = ::read(reader, buffer, sizeof buffer)) > 0;)
    written.append(buffer, static_cast<std::size_t>(got));
  ::close(reader);
  EXPECT_NE(written.find("[2021.4.2]"), std::string::npos) << written;
  EXPECT_NE(written.find("File1=" + (folder / "a.vt4d").string()), std::string::npos) << written;
  EXPECT_TRUE(fs::is_fifo(settings));
  EXPECT_EQ(main.Settings().PrevFile[0], Q(folder / "a.vt4d"));
}

// A link to a regular settings file is read and written through: the link stays, the file
// it leads to takes the new values and keeps whatever else it held.
TEST_F(UnusualFilesTest, ALinkToARegularSettingsFileIsFollowed) {
  const fs::path settings = SettingsPath();
  const fs::path real = folder / "dotfiles" / "vorten.ini";
  fs::create_directories(settings.parent_path());
  fs::create_directories(real.parent_path());
  WriteFile(real, "[Other]\nkept=yes\n\n[2021.4.2]\nWord%20Processor=my-editor\nFile1=/p/a.vt4d\n");
  fs::create_symlink(real, settings);
  TMainForm& main = Start();
  EXPECT_EQ(main.EditorCommand(), "my-editor");
  EXPECT_EQ(main.Settings().PrevFile[0], "/p/a.vt4d");
  EXPECT_EQ(main.RunStatus().toStdString(), "");
  ui.openNames = {Q(Example("01-driven-pile-clay-english.vt4d", "b.vt4d"))};
  Trigger("mOpen");
  EXPECT_TRUE(main.close());
  EXPECT_TRUE(fs::is_symlink(settings));
  QSettings stored(Q(real), QSettings::IniFormat);
  EXPECT_EQ(stored.value("Other/kept").toString(), "yes");
  EXPECT_EQ(stored.value("2021.4.2/Word Processor").toString(), "my-editor");
  EXPECT_EQ(stored.value("2021.4.2/File1").toString(), Q(folder / "b.vt4d"));
  EXPECT_EQ(stored.value("2021.4.2/File2").toString(), "/p/a.vt4d");
}

// Saving a project whose companion file is a pipe that nobody reads reports the write
// error as any failed save does, at once; the deck is written first.
TEST_F(UnusualFilesTest, ACompanionPipeAtSaveIsReportedNotWaitedOn) {
  TMainForm& main = Start();
  const fs::path pipe = folder / "pile.gwi";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  ui.saveNames = {Q(folder / "pile.vt4d")};
  FifoWatch watch(pipe);
  Trigger("mSaveAs");
  watch.Done();
  EXPECT_FALSE(watch.Blocked()) << "the save waited for a reader of the pipe";
  ASSERT_EQ(ui.messages.size(), 1);
  EXPECT_TRUE(ui.messages[0].startsWith("Cannot write file \"" + Q(pipe) + "\": ")) << ui.messages[0].toStdString();
  EXPECT_EQ(ReadBytes(folder / "pile.vt4d").substr(0, 10), "New Pile\r\n");
  EXPECT_TRUE(fs::is_fifo(pipe));
  EXPECT_EQ(main.Project().FileName, kNewProjectFileName) << "a failed save keeps the old name";
}

}  // namespace
}  // namespace vorten::test
