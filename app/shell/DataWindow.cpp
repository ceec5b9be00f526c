// VORTEN desktop program: what the four data windows share, and the main window's calls.
#include "app/shell/DataWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <map>

#include "app/commands/ProjectCommands.h"
#include "base/view/DataEdit.h"
#include "base/view/FocusGuard.h"
#include "base/view/UiProvider.h"

namespace vorten {

namespace {

// One window of each kind at a time.
std::map<TDataWindowKind, QPointer<TDataWindow>>& OpenWindows() {
  // The registry holds at most one window per kind; because each entry is a QPointer, a deleted
  // window leaves a null entry rather than a dangling pointer.
  static std::map<TDataWindowKind, QPointer<TDataWindow>> windows;
  return windows;
}

// CommitDataWindows and CloseDataWindows visit the windows in this order, and the first window
// that refuses stops the pass, so the windows after it are left untouched.
constexpr TDataWindowKind kKinds[] = {TDataWindowKind::Title, TDataWindowKind::PileProperties,
                                      TDataWindowKind::QwFactors, TDataWindowKind::EditorChoice};

// Returns null when no window of the kind was registered, when its entry was erased by TryClose,
// or when its window has been deleted.
TDataWindow* OpenWindow(TDataWindowKind kind) {
  auto& windows = OpenWindows();
  const auto it = windows.find(kind);
  return it == windows.end() ? nullptr : it->second.data();
}

}  // namespace

// The window flags give a title bar, a system menu, a minimise button and a close button, with no
// maximise button. The constructor registers the window under its kind, replacing any earlier
// entry of that kind.
TDataWindow::TDataWindow(IDataWindowHost& host, TDataWindowKind kind, const QString& caption, const QString& name)
    : QMdiSubWindow(nullptr, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      fHost(host),
      fKind(kind),
      fContent(new QWidget),
      fForm(new QFormLayout(fContent)) {
  setObjectName(name);
  setWindowTitle(caption);
  // Qt does not delete the window when it closes; TryClose hides it and deletes it later itself,
  // and only after the store has succeeded.
  setAttribute(Qt::WA_DeleteOnClose, false);
  fForm->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  fForm->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  setWidget(fContent);
  OpenWindows()[kind] = this;
  // Every activation change in the area reaches each data window, and Activated works out whether
  // this window gained or lost the front.
  if (QMdiArea* area = host.MdiArea()) connect(area, &QMdiArea::subWindowActivated, this, &TDataWindow::Activated);
}

// The entry is erased only while it is this window or null, so a newer window of the same kind,
// registered after TryClose erased this one, stays listed.
TDataWindow::~TDataWindow() {
  EndFocusRestore(this);
  auto& windows = OpenWindows();
  const auto it = windows.find(fKind);
  if (it != windows.end() && (it->second == this || it->second.isNull())) windows.erase(it);
}

TProjectCommands& TDataWindow::Commands() { return fHost.Commands(); }

void TDataWindow::FixSize() {
  // Wide enough for the caption beside the icon and the two title-bar buttons.
  const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
  // The caption's width plus four title-bar heights leaves room for the icon and the buttons. For
  // example, a caption 90 pixels wide with a 20-pixel title bar makes the window at least 170
  // pixels wide.
  const int caption = QFontMetrics(font()).horizontalAdvance(windowTitle()) + 4 * titleBar;
  QSize size = sizeHint();
  size.setWidth(std::max(size.width(), caption));
  setFixedSize(size);
}

TDataEdit* TDataWindow::AddNumber(const QString& name, const QString& caption, const QString& units,
                                  long double minimum, long double maximum, bool integerOnly) {
  auto* field = new TDataEdit(fContent);
  field->setObjectName(name);
  auto* label = new QLabel(fContent);
  field->SetEditLabel(label);
  field->SetCaption(caption);
  field->SetUnitsString(units);
  field->SetMaxVal(maximum);
  field->SetMinVal(minimum);
  field->SetIntegerOnly(integerOnly);
  field->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0.000000000E-00")));
  fForm->addRow(label, field);
  return field;
}

TDataEdit* TDataWindow::AddNumber(const QString& name, const QString& caption, const QString& units,
                                  const TEntryLimits& limits) {
  TDataEdit* field = AddNumber(name, caption, units, limits.Min, limits.Max, limits.IntegerOnly);
  field->SetMinExclusive(limits.MinExclusive);
  return field;
}

// The method returns false and leaves value untouched in three cases: the field was not typed in,
// its text is no number (Number throws), or its number equals the value already held. For example,
// with 5 held and 5 typed, nothing changes.
bool TDataWindow::StoreNumber(const TDataEdit& field, long double& value) {
  // A value the window was loaded with is shown to 8 digits; it is stored only when the
  // user typed over it, so opening and leaving a window changes nothing.
  if (!field.Edited()) return false;
  long double n;
  try {
    n = field.Number();
  } catch (const EVortenError&) {
    return false;
  }
  if (n == value) return false;
  value = n;
  return true;
}

// A disabled field, or focus outside a TDataEdit, lets the window go. Closing asks CloseQuery;
// leaving for another window asks LeaveCheck.
bool TDataWindow::FocusedFieldAccepted(bool closing) {
  auto* field = qobject_cast<TDataEdit*>(fContent->focusWidget());
  if (!field || !field->isEnabled()) return true;
  return closing ? field->CloseQuery() : field->LeaveCheck();
}

// Once the window is closed its fields have already been stored, so a later commit does nothing.
// Store's report of a change is not needed here.
bool TDataWindow::Commit() {
  if (fClosed) return true;
  if (!FocusedFieldAccepted(false)) return false;
  Store();
  return true;
}

// The window is erased from the registry at once, so ShowDataWindow builds a fresh window even
// before this one is deleted.
bool TDataWindow::TryClose() {
  if (fClosed) return true;
  if (!FocusedFieldAccepted(true)) return false;
  Store();
  fClosed = true;
  OpenWindows().erase(fKind);
  hide();
  deleteLater();
  return true;
}

// closed stays false unless TryClose returns true, and in that case the close is ignored and the
// window stays.
void TDataWindow::closeEvent(QCloseEvent* event) {
  bool closed = false;
  ui::Guarded(this, [&] { closed = TryClose(); });
  if (closed)
    event->accept();
  else
    event->ignore();
}

// The window loads only when it newly comes to the front and is not returning after a refused
// entry, because a load would wipe the refused text. When it loses the front, it commits unless a
// focus restore is under way for another window; if the commit is refused, the window brings
// itself back.
void TDataWindow::Activated(QMdiSubWindow* active) {
  if (fClosed || !active) return;  // nothing active: the program itself lost the focus
  if (active == this) {
    if (!fActive && !fComingBack) {
      ui::Guarded(this, [this] { Load(); });
      // The field that takes the keyboard as the window comes to the front shows its text
      // selected, so typing replaces it; a click into a field puts the cursor there.
      for (QLineEdit* field : fContent->findChildren<QLineEdit*>()) field->installEventFilter(this);
      fSelectOnFocus = true;
      // The flag is cleared on the next event-loop turn, so only the focus-in that comes with the
      // activation selects the field's text.
      QTimer::singleShot(0, this, [this] { fSelectOnFocus = false; });
    }
    fActive = true;
    fComingBack = false;
    return;
  }
  if (!fActive) return;
  fActive = false;
  if (FocusRestoringElsewhere(this)) return;
  bool stored = true;
  ui::Guarded(this, [&] { stored = Commit(); });
  if (!stored) BringBack();
}

bool TDataWindow::eventFilter(QObject* object, QEvent* event) {
  // Only the first focus-in after an activation is handled, and a mouse click leaves the cursor
  // where it lands. The event is always passed on.
  if (event->type() == QEvent::FocusIn && fSelectOnFocus) {
    fSelectOnFocus = false;
    auto* field = qobject_cast<QLineEdit*>(object);
    if (field && static_cast<QFocusEvent*>(event)->reason() != Qt::MouseFocusReason) field->selectAll();
  }
  return QMdiSubWindow::eventFilter(object, event);
}

// Reactivation waits for the next event-loop turn, so the activation change under way finishes
// first; fComingBack keeps Activated from loading over the refused entry.
void TDataWindow::BringBack() {
  // The entry that was refused keeps its text: the window comes back without loading.
  fComingBack = true;
  BeginFocusRestore(this);
  QTimer::singleShot(0, this, [this] {
    if (QMdiArea* area = fHost.MdiArea()) area->setActiveSubWindow(this);
    if (QWidget* field = fContent->focusWidget()) field->setFocus(Qt::OtherFocusReason);
    fComingBack = false;
    EndFocusRestore(this);
  });
}

// ---------------------------------------------------------------------------------------
// The main window's calls

void ShowDataWindow(TDataWindowKind kind, IDataWindowHost& host) {
  // An open window of the kind is reused as it stands. A new window is loaded, added to the area,
  // and only then sized, because its title bar exists only once it is a child of the area.
  TDataWindow* window = OpenWindow(kind);
  if (!window) {
    switch (kind) {
      case TDataWindowKind::Title:
        window = CreateTitleWindow(host);
        break;
      case TDataWindowKind::PileProperties:
        window = CreatePilePropertiesWindow(host);
        break;
      case TDataWindowKind::QwFactors:
        window = CreateQwFactorsWindow(host);
        break;
      case TDataWindowKind::EditorChoice:
        window = CreateEditorChoiceWindow(host);
        break;
    }
    window->Load();
    if (QMdiArea* area = host.MdiArea()) area->addSubWindow(window);
    window->FixSize();
  }
  // A minimised window is restored to its normal size; any other window is simply shown.
  if (window->isMinimized())
    window->showNormal();
  else
    window->show();
  if (QMdiArea* area = host.MdiArea()) area->setActiveSubWindow(window);
  // A maximised child makes the area maximise the window that comes after it: a data
  // window keeps its own size (and the main window its caption).
  if (window->isMaximized()) window->showNormal();
  window->raise();
}

bool DataWindowOpen(TDataWindowKind kind) { return OpenWindow(kind) != nullptr; }

// When a window refuses its entry, it is brought to the front and false is returned; the windows
// after it in kKinds are not committed.
bool CommitDataWindows(IDataWindowHost&) {
  for (TDataWindowKind kind : kKinds) {
    TDataWindow* window = OpenWindow(kind);
    if (!window) continue;
    bool stored = false;
    ui::Guarded(window, [&] { stored = window->Commit(); });
    if (!stored) {
      if (QMdiArea* area = window->mdiArea()) area->setActiveSubWindow(window);
      return false;
    }
  }
  return true;
}

// The windows before the one that refuses are already closed and stay closed.
bool CloseDataWindows(IDataWindowHost&) {
  for (TDataWindowKind kind : kKinds) {
    TDataWindow* window = OpenWindow(kind);
    if (!window) continue;
    bool closed = false;
    ui::Guarded(window, [&] { closed = window->TryClose(); });
    if (!closed) {
      if (QMdiArea* area = window->mdiArea()) area->setActiveSubWindow(window);
      return false;
    }
  }
  return true;
}

// Only these two kinds reload here. The title and editor-choice windows are left as they are.
void RefreshDataWindows(IDataWindowHost&) {
  for (TDataWindowKind kind : {TDataWindowKind::PileProperties, TDataWindowKind::QwFactors})
    if (TDataWindow* window = OpenWindow(kind)) ui::Guarded(window, [&] { window->Load(); });
}

}  // namespace vorten
