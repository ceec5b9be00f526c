// VORTEN base views: the one provider of message boxes and file, print and page dialogs, and
// the one reporter of errors raised inside a slot.
//
// Every window of the program asks Ui() for its boxes and dialogs instead of calling
// QMessageBox or QFileDialog itself. The program uses the default provider (real modal
// dialogs); offscreen tests install a provider that records the texts and answers from
// a queue, so no test ever blocks on a dialog.
//
// Exceptions never leave a slot or an event handler: a slot wraps its work in Guarded(),
// which catches the program's own exceptions and std::exception and shows the message in
// an information box with one OK button.
#pragma once

#include <QString>
#include <exception>
#include <string>
#include <utility>

#include "base/Errors.h"

class QWidget;
class QPrinter;

namespace vorten::ui {

/// Title of every message box of the program.
inline constexpr const char* kApplicationTitle = "VORTEN 2020";

/// Answer of a question box.
enum class TAnswer { Yes, No, Cancel };

class IUiProvider {
public:
  virtual ~IUiProvider() = default;

  /// Information box with one OK button.
  virtual void Information(QWidget* parent, const QString& text) = 0;
  /// Yes / No question, with a Cancel button when withCancel is true. Closing the box
  /// answers Cancel (No when there is no Cancel button).
  virtual TAnswer Question(QWidget* parent, const QString& text, bool withCancel) = 0;
  /// Open dialog: the chosen file, or an empty string when cancelled.
  virtual QString OpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                               const QString& filter) = 0;
  /// Save dialog with an overwrite prompt: the chosen file, or empty when cancelled.
  /// defaultSuffix (without the point) is appended to a name that has no extension. A file
  /// that SaveTargetRefusal refuses is refused in the dialog, which stays open.
  virtual QString SaveFileName(QWidget* parent, const QString& caption, const QString& proposed, const QString& filter,
                               const QString& defaultSuffix) = 0;
  /// Print dialog over the printer; true when the user chose to print.
  virtual bool PrintDialog(QWidget* parent, QPrinter& printer) = 0;
  /// Page set-up dialog over the printer; true when accepted.
  virtual bool PageSetupDialog(QWidget* parent, QPrinter& printer) = 0;
};

/// The provider in use (the default one of real dialogs unless another is installed).
IUiProvider& Ui();
/// The provider of real dialogs, installed or not.
IUiProvider& DefaultProvider();
/// Installs a provider (not owned); nullptr restores the default one.
void SetUiProvider(IUiProvider* provider);

/// Why a file cannot be saved under that name, as the save dialog says it while it is open:
/// "The folder F does not exist." or "The file F is read-only."; empty when it can.
QString SaveTargetRefusal(const QString& path);

/// A message of the model as a box shows it: a bare carriage return becomes a line break.
QString MessageText(const std::string& message);

/// Shows the message of the exception being handled in an information box. Call only
/// inside a catch block.
void ReportCurrentException(QWidget* parent);

/// Runs work() and reports any exception it raises; true when it finished without one.
template <class Work>
bool Guarded(QWidget* parent, Work&& work) {
  try {
    std::forward<Work>(work)();
    return true;
  } catch (...) {
    ReportCurrentException(parent);
    return false;
  }
}

}  // namespace vorten::ui
