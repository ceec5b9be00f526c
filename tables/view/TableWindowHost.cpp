// VORTEN table views: a table window as the tables see it (ITableWindow).
#include "tables/view/TableWindowHost.h"

#include <QCloseEvent>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QVBoxLayout>

#include "base/view/UiProvider.h"
#include "tables/Table.h"
#include "tables/view/TableChartForm.h"
#include "tables/view/TableForm.h"
#include "tables/view/WindowSizing.h"

namespace vorten {

namespace {

/// The modal host: Escape closes the window through its close check like the title bar.
class TModalDialog : public QDialog {
public:
  using QDialog::QDialog;
  void reject() override { close(); }
};

TTableForm* MakeForm(TGridTable& table) {
  if (table.Family() == TTableFamily::Chart) return new TTableChartForm(static_cast<TGridTableChart&>(table));
  return new TTableForm(table);
}

}  // namespace

/// Watches the host widget for the window: closing, resizing, activation.
class THostWatcher : public QObject {
public:
  THostWatcher(TTableWindow* window, QWidget* host) : QObject(host), fWindow(window) {}
  TTableWindow* fWindow;
  QTimer* fSnapTimer = nullptr;
  QRect fSnapBefore, fSnapProposed;

protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (!fWindow || object != fWindow->fHost) return false;
    switch (event->type()) {
      case QEvent::Close: {
        TTableWindow* window = fWindow;
        const bool dialog = window->fKind == TTableWindowKind::Modal;
        QPointer<QWidget> host = window->fHost;
        bool closed = false;
        ui::Guarded(host, [&] { closed = window->Closing(); });  // may destroy the window
        if (!closed) {
          event->ignore();
          return true;
        }
        if (dialog && host) static_cast<QDialog*>(host.data())->done(QDialog::Rejected);
        event->accept();
        return dialog;
      }
      case QEvent::Move:
      case QEvent::Resize:
        if (fWindow->fKind == TTableWindowKind::Child) GeometryChanged();
        return false;
      default:
        return false;
    }
  }

private:
  void GeometryChanged() {
    QMdiSubWindow* sub = fWindow->SubWindow();
    if (!sub) return;
    const QRect now = sub->geometry();
    if (fWindow->fSnapping || !sub->isVisible() || sub->isMinimized() || sub->isMaximized() ||
        now.size() == fWindow->fGeometry.size()) {
      fWindow->fGeometry = now;
      return;
    }
    // A resize by the user: snap once the window has taken the proposed size.
    if (!fSnapTimer) {
      fSnapTimer = new QTimer(this);
      fSnapTimer->setSingleShot(true);
      fSnapTimer->setInterval(0);
      connect(fSnapTimer, &QTimer::timeout, this, [this] {
        if (fWindow) fWindow->Snap(fSnapBefore, fSnapProposed);
      });
    }
    if (!fSnapTimer->isActive()) fSnapBefore = fWindow->fGeometry;
    fSnapProposed = now;
    fWindow->fGeometry = now;
    fSnapTimer->start();
  }
};

TTableWindow::TTableWindow(TGridTable& table, TTableWindowKind kind, QMdiArea* area)
    : fTable(table), fKind(kind), fArea(area) {
  TTableForm* form = MakeForm(table);
  fForm = form;
  switch (kind) {
    case TTableWindowKind::Child: {
      auto* sub = new QMdiSubWindow(nullptr, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                                 Qt::WindowCloseButtonHint);
      sub->setWidget(form);
      sub->setAttribute(Qt::WA_DeleteOnClose, false);
      if (fArea) fArea->addSubWindow(sub);
      fHost = sub;
      break;
    }
    case TTableWindowKind::Modal: {
      auto* dialog =
          new TModalDialog(fArea ? fArea->window() : nullptr,
                           Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
      auto* layout = new QVBoxLayout(dialog);
      layout->setContentsMargins(0, 0, 0, 0);
      layout->addWidget(form);
      fHost = dialog;
      break;
    }
    case TTableWindowKind::Embedded: {
      // FormParent is the embedding widget, handed to the table as an opaque handle.
      auto* parent = static_cast<QWidget*>(const_cast<void*>(table.FormParent()));
      form->setParent(parent);
      form->move(0, 0);
      fHost = form;
      break;
    }
  }
  fHost->setObjectName(QStringLiteral("TableWindow"));
  auto* watcher = new THostWatcher(this, fHost);
  fWatcher = watcher;
  fHost->installEventFilter(watcher);

  form->OnLayoutChanged = [this] { FitHost(); };
  form->OnBringToFront = [this] { BringToFront(); };
  form->OnTitle = [this](const QString& title) {
    if (fHost) fHost->setWindowTitle(title);
  };
  if (fArea && kind == TTableWindowKind::Child) {
    QObject::connect(fArea, &QMdiArea::subWindowActivated, watcher, [watcher](QMdiSubWindow* active) {
      TTableWindow* window = watcher->fWindow;
      if (!window || !active) return;  // nothing active: the program itself lost the focus
      const bool mine = active == window->fHost;
      const bool wasActive = window->fActive;
      window->fActive = mine;
      if (wasActive && !mine && window->fForm) ui::Guarded(window->fHost, [&] { window->fForm->Deactivated(); });
    });
  }
}

TTableWindow::~TTableWindow() {
  if (fWatcher) static_cast<THostWatcher*>(fWatcher.data())->fWindow = nullptr;
  if (fForm) {
    fForm->Detach();
    fForm->OnLayoutChanged = nullptr;
    fForm->OnBringToFront = nullptr;
    fForm->OnTitle = nullptr;
  }
  if (fHost) {
    fHost->hide();
    fHost->deleteLater();
  }
}

QMdiSubWindow* TTableWindow::SubWindow() const { return qobject_cast<QMdiSubWindow*>(fHost.data()); }

void TTableWindow::Open() {
  if (fOpened || !fForm) return;
  fOpened = true;
  fForm->Open();
}

void TTableWindow::Show() {
  Open();
  if (!fHost) return;
  if (QMdiSubWindow* sub = SubWindow()) {
    const bool first = !sub->isVisible();
    if (sub->isMinimized())
      sub->showNormal();
    else
      sub->show();
    if (first) FitHost();
    BringToFront();
  } else {
    fHost->show();
    fHost->raise();
  }
}

void TTableWindow::ShowModal() {
  fModal = true;
  if (fForm) fForm->SetModal(true);
  Open();
  QPointer<QDialog> dialog = qobject_cast<QDialog*>(fHost.data());
  if (!dialog) {
    Show();
    return;
  }
  FitHost();
  dialog->setWindowModality(Qt::ApplicationModal);
  dialog->exec();
  // The window may be gone now (closed by the user): nothing of it is touched here.
}

void TTableWindow::RequestClose() {
  if (fHost) fHost->close();
}

void TTableWindow::CellChanged(int colIndex, int row) {
  if (fForm) fForm->CellChanged(colIndex, row);
}

void TTableWindow::MajorChange() {
  if (fForm) fForm->MajorChange();
}

void TTableWindow::Retitle() {
  if (fForm) fForm->Retitle();
}

void TTableWindow::MoveCursor(int colIndex, int row) {
  if (fForm) fForm->MoveCursorTo(colIndex, row);
}

void TTableWindow::PictureChanged() {
  if (fForm) fForm->PictureChanged();
}

int TTableWindow::VisibleRowCount() const { return fTable.RowCount(); }

int TTableWindow::Width() const { return fHost ? fHost->width() : 0; }
int TTableWindow::Height() const { return fHost ? fHost->height() : 0; }

void TTableWindow::FitHost() {
  if (!fHost || !fForm) return;
  fSnapping = true;
  if (QMdiSubWindow* sub = SubWindow()) {
    if (!sub->isMinimized()) sub->resize(sub->sizeHint());
    fGeometry = sub->geometry();
  } else if (fKind == TTableWindowKind::Modal) {
    fHost->resize(fHost->sizeHint());
  } else {
    fForm->resize(fForm->sizeHint());
  }
  fSnapping = false;
}

void TTableWindow::BringToFront() {
  if (QMdiSubWindow* sub = SubWindow()) {
    if (sub->isMinimized()) sub->showNormal();
    if (fArea) fArea->setActiveSubWindow(sub);
    sub->raise();
  } else if (fHost) {
    fHost->raise();
    fHost->activateWindow();
  }
}

void TTableWindow::Snap(const QRect& before, const QRect& proposed) {
  QMdiSubWindow* sub = SubWindow();
  if (!sub || !fForm || fSnapping) return;
  TDraggedEdges dragged;
  dragged.Left = proposed.left() != before.left();
  dragged.Top = proposed.top() != before.top();
  dragged.Right = !dragged.Left && proposed.right() != before.right();
  dragged.Bottom = !dragged.Top && proposed.bottom() != before.bottom();
  TGridGeometry grid = fForm->GridGeometry();
  const QSize frame = sub->sizeHint() - fForm->sizeHint();
  grid.ChromeWidth += frame.width();
  grid.ChromeHeight += frame.height();
  grid.LeastWidth += frame.width();
  TSizeCandidate chosen;
  if (!ui::Guarded(sub, [&] { chosen = ChooseWindowSize(grid, dragged, proposed.width(), proposed.height()); })) return;
  fForm->ApplySize(chosen);
  const QSize size = sub->sizeHint();
  QRect target(proposed.topLeft(), size);
  // The edge opposite the dragged one stays where it is.
  if (dragged.Left) target.moveRight(proposed.right());
  if (dragged.Top) target.moveBottom(proposed.bottom());
  fSnapping = true;
  sub->setGeometry(target);
  fGeometry = sub->geometry();
  fSnapping = false;
}

bool TTableWindow::Closing() {
  if (!fForm || !fForm->CloseQuery()) return false;
  // The table hands this window back; destroying it deletes the host later.
  std::unique_ptr<ITableWindow> self = fTable.WindowClosed();
  self.reset();
  return true;
}

}  // namespace vorten
