// VORTEN base views: default provider of boxes and dialogs, and the error reporter.
#include "base/view/UiProvider.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace vorten::ui {
namespace {

// The save dialog: a name the file cannot be saved under is refused while the dialog is
// open, as the user typed it, instead of failing after the dialog closed.
class TSaveDialog final : public QFileDialog {
public:
  using QFileDialog::QFileDialog;
  // Runs when the user confirms a name. A folder is left to QFileDialog::accept, so the dialog can
  // move into it. For any other name, a refusal is shown through Ui(), so a test provider records
  // it. Returning before the base accept keeps the dialog open with the name as typed.
  void accept() override {
    const QStringList files = selectedFiles();
    if (!files.isEmpty() && !QFileInfo(files.constFirst()).isDir()) {
      const QString refusal = SaveTargetRefusal(files.constFirst());
      if (!refusal.isEmpty()) {
        Ui().Information(this, refusal);
        return;
      }
    }
    QFileDialog::accept();
  }
};

// Every box it shows carries kApplicationTitle as its title.
class TDefaultUi final : public IUiProvider {
public:
  void Information(QWidget* parent, const QString& text) override {
    QMessageBox::information(parent, QString::fromUtf8(kApplicationTitle), text, QMessageBox::Ok);
  }

  // Yes is the default button. Any result other than Yes or No, such as closing the box, maps to
  // Cancel when Cancel was offered and to No otherwise.
  TAnswer Question(QWidget* parent, const QString& text, bool withCancel) override {
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (withCancel) buttons |= QMessageBox::Cancel;
    const auto answer =
        QMessageBox::question(parent, QString::fromUtf8(kApplicationTitle), text, buttons, QMessageBox::Yes);
    if (answer == QMessageBox::Yes) return TAnswer::Yes;
    if (answer == QMessageBox::No) return TAnswer::No;
    return withCancel ? TAnswer::Cancel : TAnswer::No;
  }

  QString OpenFileName(QWidget* parent, const QString& caption, const QString& folder, const QString& filter) override {
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
  }

  // A dialog object is used here rather than the static getter, so TSaveDialog's accept can refuse
  // a name. The proposed name is both the starting path and the preselected file. Cancelling, or
  // accepting with no selection, returns an empty string.
  QString SaveFileName(QWidget* parent, const QString& caption, const QString& proposed, const QString& filter,
                       const QString& defaultSuffix) override {
    TSaveDialog dialog(parent, caption, proposed, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    if (!proposed.isEmpty()) dialog.selectFile(proposed);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
  }

  bool PrintDialog(QWidget* parent, QPrinter& printer) override {
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
  }

  bool PageSetupDialog(QWidget* parent, QPrinter& printer) override {
    QPageSetupDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
  }
};

// A function-local static, built on first use and shared by Ui() and DefaultProvider().
TDefaultUi& DefaultUi() {
  static TDefaultUi ui;
  return ui;
}

// Not owned; nullptr makes Ui() return the default provider.
IUiProvider* gProvider = nullptr;

}  // namespace

IUiProvider& Ui() { return gProvider ? *gProvider : DefaultUi(); }

IUiProvider& DefaultProvider() { return DefaultUi(); }

// The folder is checked before the file. For "/x/none/a.vt4d" with no /x/none, the folder message
// names /x/none. A new file in an existing folder passes.
QString SaveTargetRefusal(const QString& path) {
  const QFileInfo file(path);
  const QFileInfo folder(file.absolutePath());
  if (!folder.isDir())
    return QStringLiteral("The folder %1 does not exist.").arg(QDir::toNativeSeparators(folder.filePath()));
  if (file.exists() && !file.isWritable()) return QStringLiteral("The file %1 is read-only.").arg(file.filePath());
  return {};
}

void SetUiProvider(IUiProvider* provider) { gProvider = provider; }

// CRLF pairs are replaced before bare CRs, so "a\r\nb" yields one line break, not two.
QString MessageText(const std::string& message) {
  QString text = QString::fromStdString(message);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

// The bare throw rethrows the exception being handled, which is why this must run inside a catch
// block. Unknown exception types get the fixed text.
void ReportCurrentException(QWidget* parent) {
  try {
    throw;
  } catch (const EVortenError& e) {
    Ui().Information(parent, MessageText(e.what()));
  } catch (const std::exception& e) {
    Ui().Information(parent, MessageText(e.what()));
  } catch (...) {
    Ui().Information(parent, QStringLiteral("An unexpected error occurred."));
  }
}

}  // namespace vorten::ui
