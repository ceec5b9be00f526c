// VORTEN desktop program: names and captions built from paths.
#include "app/shell/ShellNames.h"

#include <QDir>
#include <QFileInfo>

#include "app/commands/ProjectCommands.h"
#include "app/project/ProgramData.h"
#include "engine/include/vorten/version.h"

namespace vorten {

// ProjectDisplayName does the work on a std::string copy of the path, and the result is converted
// back to a QString.
QString DisplayFileName(const QString& path) { return QString::fromStdString(ProjectDisplayName(path.toStdString())); }

QString CaptionPrefix() { return QStringLiteral("VORTEN %1 - ").arg(QString::fromUtf8(kVersionText)); }

QString MainCaption(const QString& projectPath) {
  // Example: a name "a[*]b" becomes "a[*][*]b", which the window shows as "a[*]b" rather than as a
  // changed mark.
  QString caption = CaptionPrefix() + DisplayFileName(projectPath);
  // "[*]" marks where a window title shows its changed state; "[*][*]" shows "[*]".
  caption.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
  // The final "[*]" is added after the replace, so it is the only one that stays the changed mark.
  return caption + QStringLiteral("[*]");
}

QString MenuText(const QString& text) {
  QString escaped = text;
  // Example: "R&D.vt4d" becomes "R&&D.vt4d", which the menu shows as "R&D.vt4d" with no access
  // key.
  escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
  return escaped;
}

QString CommandLineProjectFile(const QString& argument) {
  QString file = argument;
  // Only the file name is checked. So "runs.v2/pile" becomes "runs.v2/pile.vt4d", while "pile.old"
  // is kept as it is.
  if (!QFileInfo(file).fileName().contains(QLatin1Char('.'))) file += QStringLiteral(".vt4d");
  // A relative argument is made absolute against the current directory, then "." and ".." parts
  // are removed.
  return QDir::cleanPath(QFileInfo(file).absoluteFilePath());
}

QString RecentFileCaption(int index, const QString& path, const QString& folder) {
  QString shown = path;
  if (!folder.isEmpty()) {
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    // indexOf finds the prefix anywhere, not only at the start. Example: folder "/home/u/proj" and
    // path "/mnt/home/u/proj/a.vt4d" give "a.vt4d".
    const qsizetype at = path.indexOf(prefix);
    if (at >= 0) shown = path.mid(at + prefix.size());
  }
  return NumberedCaption(index, shown);
}

QString NumberedCaption(int index, const QString& text) {
  const QString number = QString::number(index + 1);
  // Access keys 1 to 9, then 0 for the tenth; no key beyond.
  QString key;
  // Examples: index 0 gives "&1", index 9 gives "1&0" with key 0, and index 10 gives "11".
  if (index < 9)
    key = QLatin1Char('&') + number;
  else if (index == 9)
    key = QStringLiteral("1&0");
  else
    key = number;
  // The text is escaped, so an "&" in a title or path cannot take the access key away from the
  // number.
  return key + QLatin1Char(' ') + MenuText(text);
}

QString NotProjectFileMessage(const QString& path) {
  return QStringLiteral("The file %1 is not a project file.").arg(path);
}

}  // namespace vorten
