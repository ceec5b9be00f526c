// VORTEN desktop program: the Window menu's list of child windows and the arrangement of
// minimised ones.
#include "app/shell/WindowMenu.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <algorithm>

#include "app/shell/ShellNames.h"

namespace vorten {
namespace {

// At most 50 windows are listed.
constexpr int kMaxWindowEntries = 50;

}  // namespace

void FillWindowList(QMenu* menu, QAction* separator, QMdiArea* area) {
  // Entries from the previous fill are found by their "mChild" name prefix. Any other action with
  // a name that starts that way would be removed too.
  for (QAction* entry : menu->actions())
    if (entry->objectName().startsWith(QStringLiteral("mChild"))) {
      menu->removeAction(entry);
      // deleteLater defers destruction to the event loop instead of deleting the action during the
      // menu's own handling.
      entry->deleteLater();
    }
  const QList<QMdiSubWindow*> children = area->subWindowList();
  separator->setVisible(!children.isEmpty());
  const int count = std::min(static_cast<int>(children.size()), kMaxWindowEntries);
  for (int i = 0; i < count; ++i) {
    QMdiSubWindow* child = children[i];
    auto* entry = new QAction(NumberedCaption(i, child->windowTitle()), menu);
    // These names, "mChild1" and upward, are what the loop above matches on the next fill.
    entry->setObjectName(QStringLiteral("mChild%1").arg(i + 1));
    entry->setCheckable(true);
    entry->setChecked(child == area->activeSubWindow());
    QObject::connect(entry, &QAction::triggered, area, [area, child] {
      // The child may have been closed since the menu was filled, so the captured pointer is
      // checked against the current list before use.
      if (!area->subWindowList().contains(child)) return;
      if (child->isMinimized()) child->showNormal();
      area->setActiveSubWindow(child);
    });
    menu->addAction(entry);
  }
}

void ArrangeIcons(QMdiArea* area) {
  const int width = area->viewport()->width();
  int x = 0;
  int bottom = area->viewport()->height();
  int rowHeight = 0;
  for (QMdiSubWindow* child : area->subWindowList()) {
    if (!child->isMinimized()) continue;
    const QSize size = child->size();
    // A new row starts only when x > 0, so an icon wider than the area is still placed alone at
    // the left. Example: a width of 300 with icons 160 wide puts the second icon at x 0, one row
    // height higher.
    if (x > 0 && x + size.width() > width) {
      x = 0;
      bottom -= rowHeight;
      rowHeight = 0;
    }
    rowHeight = std::max(rowHeight, size.height());
    child->move(x, bottom - size.height());
    x += size.width();
  }
}

}  // namespace vorten
