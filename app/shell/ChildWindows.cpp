// VORTEN desktop program: where the main window's child windows open and how they are
// arranged.
#include "app/shell/ChildWindows.h"

#include <QAction>
#include <QChildEvent>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QStyle>
#include <QTimer>
#include <algorithm>

namespace vorten {

namespace {

constexpr const char* kKeepPlaceProperty = "vortenKeepPlace";
constexpr const char* kWatchedProperty = "vortenWatched";
/// The object name of the table windows, which place themselves.
const QLatin1String kTableWindowName("TableWindow");

// Watches the area's child windows: the first showing of each puts it inside the area.
class TPlacementWatcher final : public QObject {
public:
  explicit TPlacementWatcher(QMdiArea* area) : QObject(area), fArea(area) {
    area->viewport()->installEventFilter(this);
    for (QMdiSubWindow* child : area->subWindowList()) Watch(child);
  }

protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    // A window made with the viewport as its parent is added before it is whole: it is
    // watched once it is polished, which is before it first shows.
    if ((event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished) && fArea &&
        object == fArea->viewport()) {
      if (auto* child = qobject_cast<QMdiSubWindow*>(static_cast<QChildEvent*>(event)->child())) Watch(child);
    } else if (event->type() == QEvent::Show) {
      auto* child = qobject_cast<QMdiSubWindow*>(object);
      if (child && !event->spontaneous()) FirstShown(child);
    }
    return false;
  }

private:
  void Watch(QMdiSubWindow* child) {
    if (child->property(kWatchedProperty).toBool()) return;
    child->setProperty(kWatchedProperty, true);
    child->installEventFilter(this);
    // Ctrl+F4 and Ctrl+W are the main window's Window > Close, for every child window alike:
    // the window's own menu shows them, and takes them only while it is open.
    if (QMenu* menu = child->systemMenu())
      for (QAction* action : menu->actions())
        if (!action->shortcuts().isEmpty()) action->setShortcutContext(Qt::WidgetShortcut);
  }

  void FirstShown(QMdiSubWindow* child) {
    child->removeEventFilter(this);
    if (child->objectName() == kTableWindowName || child->property(kKeepPlaceProperty).toBool()) return;
    // After the area and the window's own code have placed it.
    QPointer<QMdiSubWindow> shown = child;
    QTimer::singleShot(0, child, [shown] {
      if (shown && !shown->property(kKeepPlaceProperty).toBool()) MoveInside(shown);
    });
  }

  QPointer<QMdiArea> fArea;
};

}  // namespace

void KeepChildWindowsInside(QMdiArea* area) {
  if (!area || area->property(kWatchedProperty).toBool()) return;
  area->setProperty(kWatchedProperty, true);
  new TPlacementWatcher(area);
}

void KeepPlace(QMdiSubWindow* window) {
  if (window) window->setProperty(kKeepPlaceProperty, true);
}

void MoveInside(QMdiSubWindow* window) {
  QMdiArea* area = window ? window->mdiArea() : nullptr;
  if (!area || !window->isVisible() || window->isMinimized() || window->isMaximized()) return;
  const QSize room = area->viewport()->size();
  if (room.isEmpty()) return;
  // As large as the area at most, where the window may be made smaller.
  const QSize size = window->size();
  const QSize fitted(std::max(std::min(size.width(), room.width()), window->minimumWidth()),
                     std::max(std::min(size.height(), room.height()), window->minimumHeight()));
  if (fitted != size) window->resize(fitted);
  QPoint at = window->pos();
  at.setX(std::clamp(at.x(), 0, std::max(0, room.width() - window->width())));
  at.setY(std::clamp(at.y(), 0, std::max(0, room.height() - window->height())));
  if (at != window->pos()) window->move(at);
}

void CascadeKeepingSizes(QMdiArea* area) {
  if (!area) return;
  const QSize room = area->viewport()->size();
  QMdiSubWindow* active = area->activeSubWindow();
  QPoint at(0, 0);
  for (QMdiSubWindow* child : area->subWindowList(QMdiArea::StackingOrder)) {
    if (!child->isVisible() || child->isMinimized()) continue;
    if (child->isMaximized()) child->showNormal();
    const int step = child->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, child);
    if (at.x() + child->width() > room.width() || at.y() + child->height() > room.height()) at = QPoint(0, 0);
    child->move(at);
    at += QPoint(step, step);
  }
  if (active) area->setActiveSubWindow(active);
}

}  // namespace vorten
