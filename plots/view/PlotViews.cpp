// VORTEN plot views: the plot windows as the plot model sees them.
#include "plots/view/PlotViews.h"

#include <algorithm>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <memory>

#include "plots/PlotModel.h"
#include "plots/PlotWindow.h"
#include "plots/view/PlotForm.h"

namespace vorten {

namespace {

// The plot's handle on its window. Either side may end first: the plot destroys the
// handle (which then closes the window), or the user closes the window (which tells the
// plot, which destroys the handle without touching the window again).
class TPlotWindowHandle final : public TPlotWindow {
public:
  TPlotWindowHandle(TGraphPlot& plot, TPlotForm* form, QMdiSubWindow* sub) : fForm(form), fSub(sub) {
    form->SetOnClosed([this, &plot] {
      fForm = nullptr;
      fSub = nullptr;
      plot.WindowClosed();  // destroys this handle
    });
  }

  ~TPlotWindowHandle() override {
    if (!fForm) return;
    fForm->SetOnClosed(nullptr);
    QWidget* window = fSub ? static_cast<QWidget*>(fSub) : static_cast<QWidget*>(fForm);
    fForm = nullptr;
    fSub = nullptr;
    delete window;
  }

  void ShowWindow() override {
    QWidget* window = fSub ? static_cast<QWidget*>(fSub) : static_cast<QWidget*>(fForm);
    if (!window) return;
    if (!fShown) {
      window->showMaximized();  // a new plot window opens maximised
      fShown = true;
    } else if (window->isMinimized()) {
      window->showNormal();
    } else {
      window->show();
    }
    if (fSub && fSub->mdiArea()) fSub->mdiArea()->setActiveSubWindow(fSub);
    window->raise();
    window->activateWindow();
    fForm->setFocus();
  }

private:
  QPointer<TPlotForm> fForm;
  QPointer<QMdiSubWindow> fSub;
  bool fShown = false;
};

}  // namespace

void RegisterPlotWindows(QMdiArea* area) {
  QPointer<QMdiArea> target(area);
  const bool toArea = area != nullptr;
  SetPlotWindowFactory([target, toArea](TGraphPlot& plot) -> std::unique_ptr<TPlotWindow> {
    const std::optional<TFloatRect> bounds = ComputeLogicBounds(plot);
    if (!bounds) return nullptr;            // no range can be shown: the window does not open
    if (toArea && !target) return nullptr;  // the main window is going away
    auto* form = new TPlotForm(plot, *bounds);
    QMdiSubWindow* sub = nullptr;
    if (target) {
      sub = target->addSubWindow(form);
      sub->setAttribute(Qt::WA_DeleteOnClose);
      // A plot opens large enough to read: three quarters of the work area, within limits.
      const QSize room = target->viewport()->size();
      sub->resize(std::max(480, std::min(900, room.width() * 3 / 4)),
                  std::max(360, std::min(700, room.height() * 3 / 4)));
    } else {
      form->setAttribute(Qt::WA_DeleteOnClose);
    }
    return std::make_unique<TPlotWindowHandle>(plot, form, sub);
  });
}

void UnregisterPlotWindows() { SetPlotWindowFactory({}); }

}  // namespace vorten
