// VORTEN desktop program: the user settings in the per-user INI file.
#include "app/shell/ShellSettings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <exception>
#include <optional>

#include "base/SafeFile.h"
#include "engine/include/vorten/version.h"

namespace vorten {
namespace {

const QString kOrganisation = QStringLiteral("Calvent");
const QString kApplication = QStringLiteral("VORTEN");
const QString kEditorValue = QStringLiteral("Word Processor");
const QString kGeometryValue = QStringLiteral("Window Geometry");
/// An organisation that has no settings files: its store only tells where the per-user
/// files lie.
const QString kProbeOrganisation = QStringLiteral("Calvent settings folder");

QString Group() { return QString::fromUtf8(kVersionText); }

QString RecentValue(int index) { return QStringLiteral("File%1").arg(index + 1); }

void ApplyDefaultEditor(QString& command) {
  if (command.trimmed().isEmpty()) command = QString::fromUtf8(kDefaultEditorCommand);
}

// The settings file, named without being opened: a QSettings object reads its files as it
// is made, which would wait for ever on a pipe. The store of an organisation without files
// names the folder of the per-user files ($XDG_CONFIG_HOME, or what QSettings::setPath
// gave), where ours lies as "Calvent/VORTEN.ini".
QString SettingsFile() {
  const QSettings probe(QSettings::IniFormat, QSettings::UserScope, kProbeOrganisation, kApplication);
  const QString userFolder = QFileInfo(QFileInfo(probe.fileName()).absolutePath()).absolutePath();
  return QDir(userFolder).filePath(kOrganisation + QLatin1Char('/') + kApplication + QStringLiteral(".ini"));
}

enum class TFileKind {
  Missing,     ///< no file (or a link that leads nowhere): the first start
  Regular,     ///< a regular file, read whole
  Unreadable,  ///< a regular file that could not be read
  Other,       ///< a pipe, device, socket or folder: never opened
};

// The bytes of the settings file when it is a regular file, also through links. A file of
// another kind is never opened; the kind is looked at again on the opened file, in case it
// was replaced in between (the open does not wait, whatever it meets).
TFileKind ReadRegularFile(const QString& fileName, QByteArray& bytes) {
  const QByteArray name = QFile::encodeName(fileName);
  struct stat info {};
  if (::stat(name.constData(), &info) != 0)
    return errno == ENOENT || errno == ENOTDIR ? TFileKind::Missing : TFileKind::Unreadable;
  if (!S_ISREG(info.st_mode)) return TFileKind::Other;
  const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return TFileKind::Unreadable;
  TFileKind kind = TFileKind::Regular;
  if (::fstat(fd, &info) != 0)
    kind = TFileKind::Unreadable;
  else if (!S_ISREG(info.st_mode))
    kind = TFileKind::Other;
  char buffer[16384];
  while (kind == TFileKind::Regular) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got > 0) {
      bytes.append(buffer, got);
    } else if (got == 0) {
      break;
    } else if (errno != EINTR) {
      kind = TFileKind::Unreadable;
    }
  }
  ::close(fd);
  if (kind != TFileKind::Regular) bytes.clear();
  return kind;
}

// QSettings over a scratch copy of the settings file in a temporary folder, so that it
// never opens the file itself. Commit hands the copy's bytes to the writer of project files.
class TScratchStore {
public:
  TScratchStore() : fFileName(SettingsFile()) {
    QByteArray bytes;
    fKind = ReadRegularFile(fFileName, bytes);
    if (!fFolder.isValid()) return;
    const QString copy = fFolder.filePath(QStringLiteral("settings.ini"));
    QFile file(copy);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return;
    file.close();
    fStore.emplace(copy, QSettings::IniFormat);
  }

  /// The store; null when no scratch copy could be made.
  QSettings* Store() { return fStore ? &*fStore : nullptr; }
  TFileKind Kind() const noexcept { return fKind; }
  const QString& FileName() const noexcept { return fFileName; }

  /// Writes the store's contents to the settings file; every failure is silent.
  void Commit() {
    if (!fStore) return;
    fStore->sync();
    if (fStore->status() != QSettings::NoError) return;
    QFile copy(fStore->fileName());
    if (!copy.open(QIODevice::ReadOnly)) return;
    const QByteArray bytes = copy.readAll();
    QDir().mkpath(QFileInfo(fFileName).absolutePath());
    try {
      WriteFileReplacing(QFile::encodeName(fFileName).toStdString(),
                         std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    } catch (const std::exception&) {
      // A failed write loses the change.
    }
  }

private:
  QString fFileName;
  TFileKind fKind = TFileKind::Missing;
  QTemporaryDir fFolder;
  std::optional<QSettings> fStore;
};

QString NotRegularNotice(const QString& fileName) {
  return QStringLiteral("The settings file %1 is not a regular file; the defaults are used.").arg(fileName);
}

}  // namespace

int TShellSettings::NumberPrevFile() const {
  return static_cast<int>(
      std::count_if(PrevFile.begin(), PrevFile.end(), [](const QString& f) { return !f.isEmpty(); }));
}

void TShellSettings::ReadEditor() {
  TScratchStore scratch;
  Notice = scratch.Kind() == TFileKind::Other ? NotRegularNotice(scratch.FileName()) : QString();
  QSettings* store = scratch.Store();
  const bool readable = scratch.Kind() == TFileKind::Regular || scratch.Kind() == TFileKind::Missing;
  if (readable && store && store->status() == QSettings::NoError) {
    store->beginGroup(Group());
    const QString command = store->value(kEditorValue).toString();
    if (store->status() == QSettings::NoError) WordProcessor = command;
    store->endGroup();
  }
  ApplyDefaultEditor(WordProcessor);
}

void TShellSettings::ReadAll() {
  TScratchStore scratch;
  Notice = scratch.Kind() == TFileKind::Other ? NotRegularNotice(scratch.FileName()) : QString();
  QSettings* store = scratch.Store();
  if (scratch.Kind() == TFileKind::Other || scratch.Kind() == TFileKind::Unreadable || !store ||
      store->status() != QSettings::NoError) {
    WordProcessor.clear();
    PrevFile.fill(QString());
  } else if (store->childGroups().contains(Group())) {
    store->beginGroup(Group());
    const QString command = store->value(kEditorValue).toString();
    if (!command.isEmpty()) WordProcessor = command;
    for (int i = 0; i < kRecentCount; ++i)
      PrevFile[static_cast<std::size_t>(i)] = store->value(RecentValue(i)).toString();
    WindowGeometry = store->value(kGeometryValue).toByteArray();
    store->endGroup();
  }
  ApplyDefaultEditor(WordProcessor);
}

void TShellSettings::WriteAll() {
  // The copy starts from the file as it is, so whatever else it holds is kept; a regular
  // file that cannot be read is not replaced by what little would be known of it.
  TScratchStore scratch;
  QSettings* store = scratch.Store();
  if (!store || scratch.Kind() == TFileKind::Unreadable) return;
  store->beginGroup(Group());
  store->setValue(kEditorValue, WordProcessor);
  for (int i = 0; i < kRecentCount; ++i) store->setValue(RecentValue(i), PrevFile[static_cast<std::size_t>(i)]);
  if (!WindowGeometry.isEmpty()) store->setValue(kGeometryValue, WindowGeometry);
  store->endGroup();
  scratch.Commit();
}

void TShellSettings::UpdatePrevFile(const QString& path) {
  if (PrevFile[0] == path) return;
  auto found = std::find(PrevFile.begin() + 1, PrevFile.end(), path);
  if (found == PrevFile.end()) found = PrevFile.end() - 1;  // the tenth is dropped
  std::move_backward(PrevFile.begin(), found, found + 1);
  PrevFile[0] = path;
  WriteAll();
}

QString TShellSettings::FileName() { return SettingsFile(); }

}  // namespace vorten
