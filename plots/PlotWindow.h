// VORTEN plots: the window of a result plot, as the plot model sees it.
//
// A plot "shows its window" through this interface only; the view layer implements it
// with its widget and registers a factory once at start-up. Without a registered factory
// (command-line tools, tests) showing a plot does nothing.
#pragma once

#include <functional>
#include <memory>

namespace vorten {

class TGraphPlot;

/// One plot window. The plot owns it: the window is created by TGraphPlot::Show and
/// destroyed with the plot or by TGraphPlot::WindowClosed (the view reports that the user
/// closed it, or the program closes it).
class TPlotWindow {
public:
  virtual ~TPlotWindow() = default;

  /// Shows the window and brings it to the front; a minimised window is restored to its
  /// normal size.
  virtual void ShowWindow() = 0;
};

/// Creates the window of a plot. The plot has already applied its 20-curve limit
/// (TGraphPlot::ApplyActiveLimit) when this is called, so the window builds its legend and
/// menu from the curves that are active at that moment. May return null (no window).
using TPlotWindowFactory = std::function<std::unique_ptr<TPlotWindow>(TGraphPlot&)>;

/// Registers the process-wide factory of plot windows; an empty function removes it.
void SetPlotWindowFactory(TPlotWindowFactory factory);

/// True when a factory is registered.
bool HasPlotWindowFactory();

}  // namespace vorten
