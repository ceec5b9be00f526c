// VORTEN desktop program: what the four data windows share (TDataWindow).
//
// A data window is a fixed-size MDI child window with a title, the system menu and the
// minimise button. It loads its fields from the project when it becomes the active
// window (and after a unit switch), with the text of the field that takes the keyboard
// selected, so typing replaces it; it stores them into the project when another window
// becomes active and when it closes. Only a field the user typed in is stored: a value
// the window was loaded with stands for itself, whole (a field shows 8 digits). A window with numeric entry fields
// keeps itself open, and comes back to the front, while its focused field holds an entry that does not pass the field's
// check; nothing is stored then. A store that changes a value of the project sets the data-changed state (the project
// commands' store does).
//
// The windows reach the project through the host's commands each time (IDataWindowHost),
// never through a pointer kept from before: New and Open replace the project.
#pragma once

#include <QMdiSubWindow>
#include <functional>

#include "app/shell/DataWindows.h"
#include "tables/EntryCheck.h"

class QFormLayout;
class QLabel;

namespace vorten {

class TDataEdit;
class TProjectCommands;

class TDataWindow : public QMdiSubWindow {
  Q_OBJECT
public:
  TDataWindow(IDataWindowHost& host, TDataWindowKind kind, const QString& caption, const QString& name);
  ~TDataWindow() override;

  TDataWindowKind Kind() const noexcept { return fKind; }
  /// Activation step: the fields from the project.
  virtual void Load() = 0;
  /// Deactivation step: the fields into the project. False when the focused field
  /// refuses its entry (after its message); nothing is stored then.
  bool Commit();
  /// Closing: false when the window must stay open; otherwise stores, and the window
  /// goes (deleted later).
  bool TryClose();
  /// Fixes the window's size to its content (once it is a child of the MDI area, which
  /// gives it its title bar).
  void FixSize();

protected:
  IDataWindowHost& Host() noexcept { return fHost; }
  TProjectCommands& Commands();
  /// Stores the fields; true when a value of the project changed.
  virtual bool Store() = 0;
  /// The content's layout.
  QFormLayout* Form() const noexcept { return fForm; }
  QWidget* Content() const noexcept { return fContent; }
  /// A numeric field with its label in the form.
  TDataEdit* AddNumber(const QString& name, const QString& caption, const QString& units, long double minimum,
                       long double maximum, bool integerOnly = false);
  /// A numeric field with the limits of its value (the excluded lower limit included).
  TDataEdit* AddNumber(const QString& name, const QString& caption, const QString& units, const TEntryLimits& limits);
  /// The field's value into value; true when it changed it. A field whose text is no
  /// number is left out (only the focused field can hold one, and that one was checked).
  static bool StoreNumber(const TDataEdit& field, long double& value);
  /// The focused field passes its check (checked again only when its text changed).
  bool FocusedFieldAccepted(bool closing);

  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* object, QEvent* event) override;

private:
  void Activated(QMdiSubWindow* active);
  void BringBack();

  IDataWindowHost& fHost;
  TDataWindowKind fKind;
  QWidget* fContent;
  QFormLayout* fForm;
  bool fActive = false;
  bool fComingBack = false;
  bool fSelectOnFocus = false;  // the window just came to the front: its field's text is selected
  bool fClosed = false;
};

/// The four windows.
TDataWindow* CreateTitleWindow(IDataWindowHost& host);
TDataWindow* CreatePilePropertiesWindow(IDataWindowHost& host);
TDataWindow* CreateQwFactorsWindow(IDataWindowHost& host);
TDataWindow* CreateEditorChoiceWindow(IDataWindowHost& host);

}  // namespace vorten
