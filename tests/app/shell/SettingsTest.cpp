// The user settings: the text-editor command and the recent project files in the per-user
// INI file, first start, damaged file, and the order of the recent files.
#include <array>

#include "app/project/ProgramData.h"
#include "app/shell/ShellSettings.h"
#include "tests/app/shell/ShellTestSupport.h"

namespace vorten::test {
namespace {

using SettingsTest = ShellTest;

// On first start no settings file exists yet, and closing creates it. The group then holds the
// editor and every key from File1 to File10, each present with an empty string rather than left
// out.
TEST_F(SettingsTest, FirstStartGivesTheDefaultEditorAndNoRecentFilesAndWritesTheGroupOnClose) {
  TMainForm& main = Start();
  EXPECT_EQ(main.EditorCommand(), "xdg-open");
  EXPECT_EQ(main.Settings().NumberPrevFile(), 0);
  // This is checked before close, to show that starting alone writes nothing to disk.
  EXPECT_FALSE(QFile::exists(TShellSettings::FileName()));

  EXPECT_TRUE(main.close());
  EXPECT_EQ(StoredValue("Word Processor"), "xdg-open");
  QSettings stored(TShellSettings::FileName(), QSettings::IniFormat);
  stored.beginGroup("2021.4.2");
  for (int i = 1; i <= 10; ++i) {
    const QString name = QStringLiteral("File%1").arg(i);
    EXPECT_TRUE(stored.contains(name)) << name.toStdString();
    EXPECT_EQ(stored.value(name).toString(), "") << name.toStdString();
  }
  EXPECT_TRUE(ui.messages.isEmpty());
}

// Each text replaces the same settings file before a fresh Start. The texts are bytes that are not
// INI text, keys with empty values, and values in QSettings' @Variant and @ByteArray notation
// instead of plain strings. Every one must give xdg-open, no recent files and no box.
TEST_F(SettingsTest, DamagedOrEmptyValuesGiveTheDefaultsWithoutAMessage) {
  const std::filesystem::path file = folder / "config" / "Calvent" / "VORTEN.ini";
  // The length 25 is passed so the embedded zero bytes stay in the string; a plain literal would
  // end at the first zero.
  const std::array<std::string, 3> damaged = {
      std::string("\xff\xfe\x00[[[2021.4\x01\n=\"\"\"\n\x00\x00garbage", 25),
      "[2021.4.2]\nWord%20Processor=\nFile1=\n",
      "[2021.4.2]\nWord%20Processor=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x12)\nFile1=@ByteArray()\n",
  };
  for (const std::string& text : damaged) {
    std::filesystem::create_directories(file.parent_path());
    // Truncating makes each case start from its own text only, with nothing left from the previous
    // one.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    TMainForm& main = Start();
    EXPECT_EQ(main.EditorCommand(), "xdg-open") << text;
    EXPECT_EQ(main.Settings().NumberPrevFile(), 0) << text;
    EXPECT_TRUE(ui.messages.isEmpty()) << text;
  }
}

TEST_F(SettingsTest, StoredEditorAndRecentFilesAreReadAtStart) {
  const std::filesystem::path file = folder / "config" / "Calvent" / "VORTEN.ini";
  std::filesystem::create_directories(file.parent_path());
  // "%20" is how Qt's INI format writes a space in a key, so this is read as "Word Processor". The
  // space inside the value stays as it is. The empty File2 leaves slot 1 empty while slot 2 keeps
  // c, and NumberPrevFile gives 2 here, so the empty slot is not counted.
  std::ofstream(file, std::ios::binary) << "[2021.4.2]\nWord%20Processor=/opt/my editor/ed\nFile1=/p/a.vt4d\n"
                                           "File2=\nFile3=/p/c.vt4d\n";
  TMainForm& main = Start();
  EXPECT_EQ(main.EditorCommand(), "/opt/my editor/ed");
  EXPECT_EQ(main.Settings().PrevFile[0], "/p/a.vt4d");
  EXPECT_EQ(main.Settings().PrevFile[2], "/p/c.vt4d");
  EXPECT_EQ(main.Settings().NumberPrevFile(), 2);
}

// Closing stores the geometry the shown window actually took. A window built later must differ
// before Start and match it after showing.
TEST_F(SettingsTest, TheWindowComesBackWithItsSizeAndPosition) {
  TMainForm& first = Start();
  first.show();
  first.setGeometry(40, 60, 720, 540);
  const QRect placed = first.geometry();
  ASSERT_TRUE(first.close());

  // The form is built directly instead of through Start, so its geometry can be checked between
  // construction and reading the settings.
  form = std::make_unique<TMainForm>();
  EXPECT_NE(form->geometry(), placed);  // before the settings are read
  form->Start();
  form->show();
  EXPECT_EQ(form->geometry(), placed);
  form->hide();
}

// Each case fills PrevFile from slot 0 in fresh settings and adds one path. The expected list is
// padded with empty strings to kRecentCount so the whole array is compared, and NumberPrevFile
// must equal the unpadded length. For example, a b c d plus c gives c a b d: the entries above c
// shift down one place and d stays where it is.
TEST_F(SettingsTest, RecentFilesMoveToTheTopAndTheTenthDrops) {
  struct Case {
    const char* name;
    std::vector<QString> before;
    QString added;
    std::vector<QString> after;
  };
  // With ten entries, a new "x" drops "10", while re-adding "10" only moves it, so nothing is
  // lost. In the last case the paths differ only in letter case and are kept as two entries.
  const std::vector<QString> ten = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
  const std::vector<Case> cases = {
      {"into an empty list", {}, "a", {"a"}},
      {"already first", {"a", "b"}, "a", {"a", "b"}},
      {"third moves up", {"a", "b", "c", "d"}, "c", {"c", "a", "b", "d"}},
      {"new one pushes all down", {"a", "b"}, "x", {"x", "a", "b"}},
      {"full list drops the tenth", ten, "x", {"x", "1", "2", "3", "4", "5", "6", "7", "8", "9"}},
      {"tenth moves up", ten, "10", {"10", "1", "2", "3", "4", "5", "6", "7", "8", "9"}},
      {"compared exactly", {"/p/A.vt4d"}, "/p/a.vt4d", {"/p/a.vt4d", "/p/A.vt4d"}},
  };
  for (const Case& c : cases) {
    TShellSettings settings;
    for (std::size_t i = 0; i < c.before.size(); ++i) settings.PrevFile[i] = c.before[i];
    settings.UpdatePrevFile(c.added);
    std::vector<QString> after(c.after);
    after.resize(TShellSettings::kRecentCount);
    EXPECT_EQ(std::vector<QString>(settings.PrevFile.begin(), settings.PrevFile.end()), after) << c.name;
    EXPECT_EQ(settings.NumberPrevFile(), static_cast<int>(c.after.size())) << c.name;
  }
}

TEST_F(SettingsTest, ThreeOpensAreStoredAtOnceAndReopeningTheThirdMovesItFirst) {
  const QString a = Q(Example("01-driven-pile-clay-english.vt4d", "a.vt4d"));
  const QString b = Q(Example("02-driven-pile-sand-si.vt4d", "b.vt4d"));
  const QString c = Q(Example("03-drilled-shaft-english.vt4d", "c.vt4d"));
  // Each Open writes the recent files to the file at once, newest first, so three opens give c, b,
  // a.
  Start();
  for (const QString& path : {a, b, c}) {
    ui.openNames.push_back(path);
    Trigger("mOpen");
  }
  // In the file at once, before the program closes.
  EXPECT_EQ(StoredValue("File1"), c);
  EXPECT_EQ(StoredValue("File2"), b);
  EXPECT_EQ(StoredValue("File3"), a);
  EXPECT_EQ(StoredValue("File4"), "");

  // Choosing the third recent entry (a) opens it and moves it to the top, shifting c and b down
  // one place.
  Trigger("mPrevFile3");
  EXPECT_EQ(form->Project().FileName, a.toStdString());
  EXPECT_EQ(StoredValue("File1"), a);
  EXPECT_EQ(StoredValue("File2"), c);
  EXPECT_EQ(StoredValue("File3"), b);
  EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join("|").toStdString();
}

}  // namespace
}  // namespace vorten::test
