// VORTEN desktop program: the user settings in the per-user INI file.
#include "app/shell/ShellSettings.h"

#include <QSettings>
#include <algorithm>

#include "engine/include/vorten/version.h"

namespace vorten {
namespace {

const QString kOrganisation = QStringLiteral("Calvent");
const QString kApplication = QStringLiteral("VORTEN");
const QString kEditorValue = QStringLiteral("Word Processor");
const QString kGeometryValue = QStringLiteral("Window Geometry");

QString Group() { return QString::fromUtf8(kVersionText); }

QString RecentValue(int index) { return QStringLiteral("File%1").arg(index + 1); }

QSettings Store() { return QSettings(QSettings::IniFormat, QSettings::UserScope, kOrganisation, kApplication); }

void ApplyDefaultEditor(QString& command) {
  if (command.trimmed().isEmpty()) command = QString::fromUtf8(kDefaultEditorCommand);
}

}  // namespace

int TShellSettings::NumberPrevFile() const {
  return static_cast<int>(
      std::count_if(PrevFile.begin(), PrevFile.end(), [](const QString& f) { return !f.isEmpty(); }));
}

void TShellSettings::ReadEditor() {
  QSettings store = Store();
  if (store.status() == QSettings::NoError) {
    store.beginGroup(Group());
    const QString command = store.value(kEditorValue).toString();
    if (store.status() == QSettings::NoError) WordProcessor = command;
    store.endGroup();
  }
  ApplyDefaultEditor(WordProcessor);
}

void TShellSettings::ReadAll() {
  QSettings store = Store();
  if (store.status() != QSettings::NoError) {
    WordProcessor.clear();
    PrevFile.fill(QString());
  } else if (store.childGroups().contains(Group())) {
    store.beginGroup(Group());
    const QString command = store.value(kEditorValue).toString();
    if (!command.isEmpty()) WordProcessor = command;
    for (int i = 0; i < kRecentCount; ++i)
      PrevFile[static_cast<std::size_t>(i)] = store.value(RecentValue(i)).toString();
    WindowGeometry = store.value(kGeometryValue).toByteArray();
    store.endGroup();
  }
  ApplyDefaultEditor(WordProcessor);
}

void TShellSettings::WriteAll() {
  QSettings store = Store();
  store.beginGroup(Group());
  store.setValue(kEditorValue, WordProcessor);
  for (int i = 0; i < kRecentCount; ++i) store.setValue(RecentValue(i), PrevFile[static_cast<std::size_t>(i)]);
  if (!WindowGeometry.isEmpty()) store.setValue(kGeometryValue, WindowGeometry);
  store.endGroup();
  store.sync();
}

void TShellSettings::UpdatePrevFile(const QString& path) {
  if (PrevFile[0] == path) return;
  auto found = std::find(PrevFile.begin() + 1, PrevFile.end(), path);
  if (found == PrevFile.end()) found = PrevFile.end() - 1;  // the tenth is dropped
  std::move_backward(PrevFile.begin(), found, found + 1);
  PrevFile[0] = path;
  WriteAll();
}

QString TShellSettings::FileName() { return Store().fileName(); }

}  // namespace vorten
