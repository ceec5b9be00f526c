// VORTEN desktop program: the Project Overview, the child window that opens with every
// project, so the main window is never an empty grey area.
//
// On the left the soil and pile profile (the elevation view's drawing); on the right, in
// one page of text: the project's title and file, how its results stand, every check of
// the review of the results, the two capacities, the key inputs (the pile, the analysis
// switches, the soil layers with their methods) and the load-settlement records. Each
// check, the capacities and the inputs carry links that open the plot, table or window
// concerned; a link is reached with Tab and followed with Enter, like any other.
//
// Life of the window:
//   1. The main window creates it with every project (New, Open, start) and whenever the
//      Window menu's "Project Overview" asks for it while it is closed; the user may close
//      it like any other child window.
//   2. It fills the main window's work area until the user moves or resizes it; other
//      child windows open over it.
//   3. The main window hands it the project's summary after every command and change of
//      the active window (Refresh); it redraws only when what it shows changed, keeping
//      its scroll position and the link in focus.
//   4. Closing the other child windows (Window > Close All, New, Open) leaves it open.
#pragma once

#include <QMdiSubWindow>
#include <QString>
#include <functional>

#include "app/commands/ProjectSummary.h"
#include "plots/view/ElevationViewGeometry.h"

class QTextBrowser;

namespace vorten {

class TProfileCanvas;

/// The links of the overview: "topic:N" opens what a check's topic N (TCheckTopic)
/// concerns, "command:NAME" runs the main window's command of that name.
QString TopicLink(TCheckTopic topic);
QString CommandLink(const char* command);

/// The overview's page of text as HTML (for the window and for tests).
QString OverviewHtml(const TProjectSummary& summary);

class TProjectOverview : public QMdiSubWindow {
  Q_OBJECT
public:
  explicit TProjectOverview(QWidget* parent = nullptr);

  /// Shows the summary and the profile (none when profile is false), redrawing only what
  /// changed.
  void Refresh(const TProjectSummary& summary, const TElevationInput& input, bool profile);
  /// Called with a link's target when the user follows it.
  void SetOnLink(std::function<void(const QString& link)> onLink) { fOnLink = std::move(onLink); }

  /// Takes the whole work area of its MDI area, unless the user has moved or resized it.
  void FitToArea();
  /// The user moved or resized the window: it keeps its place from then on.
  bool Placed() const noexcept { return fPlaced; }

  QTextBrowser* Text() const noexcept { return fText; }
  QWidget* Profile() const;
  const QString& Html() const noexcept { return fHtml; }

protected:
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QTextBrowser* fText = nullptr;
  TProfileCanvas* fProfile = nullptr;
  QString fHtml;
  std::function<void(const QString&)> fOnLink;
  bool fFitting = false;
  bool fFitted = false;
  bool fPlaced = false;
  bool fWatching = false;
};

}  // namespace vorten
