// The save dialog of the program's provider refuses, while it is open, a file in a folder
// that does not exist and a read-only file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "base/view/UiProvider.h"
#include "tests/support/Files.h"
#include "tests/support/RecordingUi.h"

// Texts read as texts in test failures.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace vorten::test {
namespace {

QString Q(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

TEST(SaveDialogTest, AFileInAMissingFolderOrAReadOnlyFileIsRefusedInTheDialog) {
  TempDir dir;
  std::ofstream(dir / "locked.vt4d") << "x";
  std::filesystem::permissions(dir / "locked.vt4d", std::filesystem::perms::owner_read);
  const bool root = ::geteuid() == 0;  // root writes any file
  EXPECT_EQ(ui::SaveTargetRefusal(Q(dir / "missing" / "new.vt4d")),
            "The folder " + Q(dir / "missing") + " does not exist.");
  EXPECT_EQ(ui::SaveTargetRefusal(Q(dir / "new.vt4d")), "");
  if (!root) {
    EXPECT_EQ(ui::SaveTargetRefusal(Q(dir / "locked.vt4d")), "The file " + Q(dir / "locked.vt4d") + " is read-only.");
  }

  // The real dialog, typed into: the missing folder is refused and the dialog stays.
  RecordingUi recording;  // takes the dialog's message
  bool stayed = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText(Q(dir / "missing" / "new.vt4d"));
    QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
    stayed = dialog->isVisible();
    name->setText(Q(dir / "new.vt4d"));
    QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
  });
  const QString chosen =
      ui::DefaultProvider().SaveFileName(nullptr, QStringLiteral("Save"), Q(dir / "p.vt4d"),
                                         QStringLiteral("VORTEN 2021(*.vt4d)"), QStringLiteral("vt4d"));
  EXPECT_TRUE(stayed);
  EXPECT_EQ(recording.messages, QStringList{"The folder " + Q(dir / "missing") + " does not exist."});
  EXPECT_EQ(chosen, Q(dir / "new.vt4d"));
}

}  // namespace
}  // namespace vorten::test
