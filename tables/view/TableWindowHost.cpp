// VORTEN table views: a table window as the tables see it (ITableWindow).
#include "tables/view/TableWindowHost.h"

#include <QCloseEvent>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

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

QSize TTableWindow::ChildWindowSize(TGridTable& table) {
  // In an area of its own, so the window has its title bar and frame.
  QMdiArea area;
  TTableForm* form = MakeForm(table);
  QMdiSubWindow* sub =
      area.addSubWindow(form, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                  Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  form->Measure();
  return sub->sizeHint();
}

void TTableWindow::Open() {
  if (fOpened || !fForm) return;
  fOpened = true;
  fForm->Open();
}

void TTableWindow::Show() {
  Open();
  if (!fHost) return;
  if (QMdiSubWindow* sub = SubWindow()) {
    const bool first = !sub->isVisible() && !sub->isMinimized();
    if (first && fArea) {
      QMdiSubWindow* active = fArea->activeSubWindow();
      if (active != sub) fOpener = active;
    }
    if (sub->isMinimized())
      sub->showNormal();
    else
      sub->show();
    BringToFront();
    if (first) {
      // A maximised child makes the area maximise the one that comes: this one keeps its size.
      if (sub->isMaximized()) sub->showNormal();
      FitHost();
      Place();
      if (fForm) fForm->FocusCurrentCell();
    }
  } else {
    fHost->show();
    fHost->raise();
  }
}

void TTableWindow::FitInside() {
  QMdiSubWindow* sub = SubWindow();
  if (!sub || !fArea || !fForm || fFitting) return;
  const QSize room = fArea->viewport()->size();
  if (room.width() <= 0 || room.height() <= 0) return;
  fFitting = true;
  // No wider or taller than the area: fewer columns or rows, with a scroll bar.
  for (int guard = 0; guard < 1000 && sub->width() > room.width() && fForm->ColumnsVisible() > 1; ++guard) {
    fForm->ShowAtMost(fForm->ColumnsVisible() - 1, fForm->RowsVisible());
    FitHost();
  }
  for (int guard = 0; guard < 1000 && sub->height() > room.height() && fForm->RowsVisible() > 1; ++guard) {
    fForm->ShowAtMost(fForm->ColumnsVisible(), fForm->RowsVisible() - 1);
    FitHost();
  }
  // Moved in where it reaches past the area's right or bottom edge.
  QPoint at = sub->pos();
  at.setX(std::clamp(at.x(), 0, std::max(0, room.width() - sub->width())));
  at.setY(std::clamp(at.y(), 0, std::max(0, room.height() - sub->height())));
  if (at != sub->pos()) {
    fSnapping = true;
    sub->move(at);
    fGeometry = sub->geometry();
    fSnapping = false;
  }
  fFitting = false;
}

void TTableWindow::Place() {
  QMdiSubWindow* sub = SubWindow();
  if (!sub || !fArea || !fForm) return;
  const QSize room = fArea->viewport()->size();
  if (room.width() <= 0 || room.height() <= 0) return;
  FitInside();
  const QSize size = sub->size();
  QPoint at = sub->pos();
  const QMdiSubWindow* opener = fOpener;
  if (opener && opener != sub && opener->isVisible() && !opener->isMinimized() && !opener->isMaximized()) {
    const QRect by = opener->geometry();
    // Beside it: right, left, below; else over its right part, a title bar lower.
    if (by.right() + 1 + size.width() <= room.width())
      at = QPoint(by.right() + 1, by.top());
    else if (by.left() - size.width() >= 0)
      at = QPoint(by.left() - size.width(), by.top());
    else if (by.bottom() + 1 + size.height() <= room.height())
      at = QPoint(by.left(), by.bottom() + 1);
    else
      at = QPoint(room.width() - size.width(), by.top() + sub->style()->pixelMetric(QStyle::PM_TitleBarHeight));
  }
  at.setX(std::clamp(at.x(), 0, std::max(0, room.width() - size.width())));
  at.setY(std::clamp(at.y(), 0, std::max(0, room.height() - size.height())));
  fSnapping = true;
  sub->move(at);
  fGeometry = sub->geometry();
  fSnapping = false;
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
  QMdiSubWindow* sub = SubWindow();
  if (sub) {
    if (!sub->isMinimized()) sub->resize(sub->sizeHint());
    fGeometry = sub->geometry();
  } else if (fKind == TTableWindowKind::Modal) {
    fHost->resize(fHost->sizeHint());
  } else {
    fForm->resize(fForm->sizeHint());
  }
  fSnapping = false;
  // An open window that grew (rows added or pasted) stays inside the area.
  if (sub && sub->isVisible() && !sub->isMinimized() && !sub->isMaximized()) FitInside();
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
  // An edge is dragged when it moved from where the window was; while a drag goes on, the
  // edges not dragged keep the places they had when it began (the window's own snapping
  // since is no drag of them), so they must also differ from the last proposal.
  const bool series = fLastProposed.isValid();
  const auto moved = [&](int now, int was, int last) { return now != was && (!series || now != last); };
  TDraggedEdges dragged;
  dragged.Left = moved(proposed.left(), before.left(), fLastProposed.left());
  dragged.Top = moved(proposed.top(), before.top(), fLastProposed.top());
  dragged.Right = !dragged.Left && moved(proposed.right(), before.right(), fLastProposed.right());
  dragged.Bottom = !dragged.Top && moved(proposed.bottom(), before.bottom(), fLastProposed.bottom());
  fLastProposed = proposed;
  if (!dragged.Left && !dragged.Top && !dragged.Right && !dragged.Bottom) {
    FitHost();  // nothing the user moved: back to the window's own size
    return;
  }
  // A dimension whose edges were not dragged stays as the window has it.
  const int width = dragged.Left || dragged.Right ? proposed.width() : before.width();
  const int height = dragged.Top || dragged.Bottom ? proposed.height() : before.height();
  TGridGeometry grid = fForm->GridGeometry();
  const QSize frame = sub->sizeHint() - fForm->sizeHint();
  grid.ChromeWidth += frame.width();
  grid.ChromeHeight += frame.height();
  grid.LeastWidth += frame.width();
  TSizeCandidate chosen;
  if (!ui::Guarded(sub, [&] { chosen = ChooseWindowSize(grid, dragged, width, height); })) return;
  fForm->ApplySize(chosen);
  const QSize size = sub->sizeHint();
  QRect target(QPoint(dragged.Left ? proposed.left() : before.left(), dragged.Top ? proposed.top() : before.top()),
               size);
  // The edge opposite the dragged one stays where it is.
  if (dragged.Left) target.moveRight(before.right());
  if (dragged.Top) target.moveBottom(before.bottom());
  fSnapping = true;
  sub->setGeometry(target);
  fGeometry = sub->geometry();
  fSnapping = false;
}

bool TTableWindow::Closing() {
  if (!fForm || !fForm->CloseQuery()) return false;
  // The window that opened this one comes back to the front, once this one is gone.
  QPointer<QMdiArea> area = fArea;
  QPointer<QMdiSubWindow> opener = fOpener;
  const bool active = area && SubWindow() && area->activeSubWindow() == SubWindow();
  // The table hands this window back; destroying it deletes the host later.
  std::unique_ptr<ITableWindow> self = fTable.WindowClosed();
  self.reset();
  if (active && area && opener)
    QTimer::singleShot(0, area, [area, opener] {
      if (area && opener && opener->isVisible() && area->subWindowList().contains(opener.data()))
        area->setActiveSubWindow(opener);
    });
  return true;
}

}  // namespace vorten
