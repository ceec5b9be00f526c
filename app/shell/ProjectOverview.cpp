// VORTEN desktop program: the Project Overview.
#include "app/shell/ProjectOverview.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBrowser>
#include <QUrl>
#include <algorithm>

#include "plots/view/ElevationViewPainter.h"

namespace vorten {

// ---------------------------------------------------------------------------------------
// The profile: the elevation view's drawing under a caption, or a note when the project
// has no soil profile.

class TProfileCanvas : public QWidget {
public:
  // WA_OpaquePaintEvent holds because paintEvent fills the whole rect before drawing anything; the
  // minimum height is twelve text lines.
  explicit TProfileCanvas(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("OverviewProfile"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumHeight(fontMetrics().height() * 12);
  }

  void Show(const TElevationInput& input, bool profile) {
    fProfile = profile;
    // With no profile the geometry is reset to empty, and paintEvent draws the note in its place.
    fGeometry = profile ? BuildElevationGeometry(input) : TElevationGeometry{};
    // The profile is a thumbnail beside the soil-layer table, which names each layer's
    // method and depths: in this narrow column a label would run under the pile and be cut.
    fGeometry.Labels = false;
    update();
  }

  // Thirty average characters wide by twenty-four lines high; the overview fixes the canvas to
  // this width.
  QSize sizeHint() const override { return QSize(fontMetrics().averageCharWidth() * 30, fontMetrics().height() * 24); }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const TElevationColors colors = ScreenColors(palette());
    painter.fillRect(rect(), colors.Background);
    const QFontMetrics metrics(font());
    // The margin is half a line; with a 16-pixel line it is 8 pixels on every side.
    const int margin = metrics.height() / 2;
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(colors.Foreground);
    const QRect caption(margin, margin, width() - 2 * margin, metrics.height());
    painter.drawText(caption, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Soil and pile profile"));
    const QRect area(margin, caption.bottom() + margin, width() - 2 * margin, height() - caption.bottom() - 2 * margin);
    // A widget too small for anything below the caption shows the caption only.
    if (area.width() <= 0 || area.height() <= 0) return;
    if (!fProfile) {
      painter.setFont(font());
      painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                       QStringLiteral("The t-z and Q-w curves are entered by the user: the project has no soil "
                                      "profile."));
      return;
    }
    // save/restore undoes the translation and clip, so the frame below is drawn in widget
    // coordinates.
    painter.save();
    painter.translate(area.topLeft());
    painter.setClipRect(QRect(QPoint(0, 0), area.size()));
    QFont label = font();
    // Labels are 85% of the font but never below 6 points: 9 pt gives 7.65, 6 pt gives 6. A font
    // sized in pixels reports -1 points, which also falls to 6.
    label.setPointSizeF(std::max(6.0, font().pointSizeF() * 0.85));
    PaintElevation(painter, area.size(), fGeometry, false, colors, label);
    painter.restore();
    painter.setPen(colors.Foreground);
    // Shrinking by one pixel keeps the frame's right and bottom edges inside the area.
    painter.drawRect(area.adjusted(0, 0, -1, -1));
  }

private:
  TElevationGeometry fGeometry;
  bool fProfile = false;
};

// ---------------------------------------------------------------------------------------
// The page of text

QString TopicLink(TCheckTopic topic) { return QStringLiteral("topic:%1").arg(static_cast<int>(topic)); }
QString CommandLink(const char* command) { return QStringLiteral("command:") + QString::fromLatin1(command); }

namespace {

// Escaping stops any project text, such as a title or layer name, from being read as HTML markup.
QString Esc(const std::string& text) { return QString::fromStdString(text).toHtmlEscaped(); }

// Only the shown text is escaped; the target is inserted as given, and the callers build it with
// TopicLink or CommandLink.
QString Link(const QString& target, const QString& text) {
  return QStringLiteral("<a href=\"%1\">%2</a>").arg(target, text.toHtmlEscaped());
}

// The link goes in unescaped because it is already HTML made by Link.
QString Heading(const QString& text, const QString& link = {}) {
  QString html = QStringLiteral("<h3>") + text.toHtmlEscaped();
  if (!link.isEmpty()) html += QStringLiteral("&nbsp;&nbsp;<span class=\"small\">") + link + QStringLiteral("</span>");
  return html + QStringLiteral("</h3>");
}

// Name/value pairs in two columns, with an empty 12-pixel column between them.
QString Rows(const std::vector<TSummaryRow>& rows) {
  QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"2\">");
  for (const TSummaryRow& row : rows)
    html += QStringLiteral("<tr><td class=\"name\">%1</td><td width=\"12\"></td><td>%2</td></tr>")
                .arg(Esc(row.Name), Esc(row.Value));
  return html + QStringLiteral("</table>");
}

QString Table(const TSummaryTable& table) {
  QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"3\" class=\"grid\"><tr>");
  // Numeric columns align right and the others left; the loop reads Numeric[c] for every heading,
  // so Numeric needs at least as many entries as Headings.
  for (std::size_t c = 0; c < table.Headings.size(); ++c)
    html += QStringLiteral("<th align=\"%1\">%2</th>")
                .arg(table.Numeric[c] ? QStringLiteral("right") : QStringLiteral("left"), Esc(table.Headings[c]));
  html += QStringLiteral("</tr>");
  int n = 0;
  for (const auto& row : table.Rows) {
    // Rows with n = 1, 3, … (the second, fourth, …) get the grey background.
    html += n++ % 2 ? QStringLiteral("<tr bgcolor=\"#f2f2f2\">") : QStringLiteral("<tr>");
    // A row's cells past the length of Numeric are not shown.
    for (std::size_t c = 0; c < row.size() && c < table.Numeric.size(); ++c)
      html += QStringLiteral("<td align=\"%1\">%2</td>")
                  .arg(table.Numeric[c] ? QStringLiteral("right") : QStringLiteral("left"), Esc(row[c]));
    html += QStringLiteral("</tr>");
  }
  return html + QStringLiteral("</table>");
}

QString OpenText(TCheckTopic topic) {
  // "Load-settlement curve" reads "the load-settlement curve"; "Q-w curve" stays.
  QString name = QString::fromStdString(CheckTopicName(topic));
  // Only the first letter changes, and only when the second letter is lowercase; a one-character
  // name stays as it is.
  if (name.size() > 1 && name[1].isLower()) name[0] = name[0].toLower();
  return QStringLiteral("Open the ") + name;
}

}  // namespace

QString OverviewHtml(const TProjectSummary& s) {
  // The page runs in this order: title, file and units, the results box, checks and capacities,
  // pile, analysis, soil layers, then the records.
  QString html = QStringLiteral("<h2>%1</h2>").arg(Esc(s.Title).trimmed());
  html += QStringLiteral("<p class=\"small\">%1<br>%2 units</p>").arg(Esc(s.FileName), Esc(s.Units));

  // How the results stand.
  QString state;
  switch (s.Results) {
    case TResultsState::None:
      // With no results the note comes with a link that runs the analysis.
      state = Esc(s.ResultsNote) + QStringLiteral("&nbsp;&nbsp;") + Link(CommandLink("CompRun"), "Run the analysis");
      break;
    case TResultsState::Unreadable:
      state = Esc(s.ResultsNote);
      break;
    case TResultsState::Current:
    case TResultsState::Outdated:
      // Current and outdated results share the time and checks line; outdated results add the bold
      // note and the run link.
      state = QStringLiteral("Results computed %1").arg(Esc(s.ResultsTime));
      state += s.Checks.empty() ? QStringLiteral("; no checks were raised.")
                                : QStringLiteral("; <b>%1</b>.").arg(Esc(ChecksRaised(s.Checks.size())));
      if (s.Results == TResultsState::Outdated)
        state += QStringLiteral("<br><b>%1</b>&nbsp;&nbsp;%2")
                     .arg(Esc(s.ResultsNote), Link(CommandLink("CompRun"), "Run the analysis"));
      break;
  }
  // Outdated or unreadable results get a yellow box; the other states get a pale blue one.
  const bool attention = s.Results == TResultsState::Outdated || s.Results == TResultsState::Unreadable;
  html += QStringLiteral(
              "<table width=\"100%\" cellpadding=\"6\" cellspacing=\"0\"><tr><td bgcolor=\"%1\">%2</td>"
              "</tr></table>")
              .arg(attention ? QStringLiteral("#fff1c7") : QStringLiteral("#eef3f8"), state);

  // Checks and capacities appear only when results were loaded, current or outdated.
  if (s.Results == TResultsState::Current || s.Results == TResultsState::Outdated) {
    html += Heading(QStringLiteral("Checks"));
    if (s.Checks.empty()) {
      html += QStringLiteral("<p>No checks were raised.</p>");
    } else {
      html += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"3\">");
      int n = 0;
      for (const TResultCheck& check : s.Checks)
        html += QStringLiteral(
                    "<tr><td valign=\"top\" align=\"right\">%1.</td><td>%2<br><span class=\"small\">%3"
                    "</span></td></tr>")
                    .arg(++n)
                    .arg(Esc(check.Text), Link(TopicLink(check.Topic), OpenText(check.Topic)));
      html += QStringLiteral("</table>");
    }
    html += Heading(QStringLiteral("Capacities"),
                    Link(TopicLink(TCheckTopic::LoadSettlement), "Open the load-settlement curve"));
    html += Rows(s.Capacities);
  }

  // Pile and analysis are always shown; soil layers appear only when the table has rows.
  html += Heading(QStringLiteral("Pile"), Link(CommandLink("mPileProp"), "Edit the pile properties"));
  html += Rows(s.Pile);
  html += Heading(QStringLiteral("Analysis"));
  html += Rows(s.Analysis);
  if (!s.Layers.Rows.empty()) {
    html += Heading(QStringLiteral("Soil layers"), Link(TopicLink(TCheckTopic::SoilLayers), "Edit the soil layers"));
    html += Table(s.Layers);
  }

  // The load-settlement records appear in every state except None, including unreadable results;
  // head loads appear only when there are rows.
  if (s.Results == TResultsState::Current || s.Results == TResultsState::Outdated ||
      s.Results == TResultsState::Unreadable) {
    html += Heading(QStringLiteral("Load-settlement records"),
                    Link(TopicLink(TCheckTopic::LoadSettlement), "Open the load-settlement curve"));
    html += Table(s.TipMovements);
    if (!s.HeadLoads.Rows.empty()) {
      html +=
          Heading(QStringLiteral("Given head loads"), Link(TopicLink(TCheckTopic::HeadLoads), "Edit the head loads"));
      html += Table(s.HeadLoads);
    }
  }
  return html;
}

// ---------------------------------------------------------------------------------------
// The window

TProjectOverview::TProjectOverview(QWidget* parent) : QMdiSubWindow(parent) {
  setObjectName(QStringLiteral("ProjectOverview"));
  setWindowTitle(QStringLiteral("Project Overview"));
  // Closing the window destroys it, so any pointer to it must be dropped when it closes.
  setAttribute(Qt::WA_DeleteOnClose);

  auto* content = new QWidget;
  auto* layout = new QHBoxLayout(content);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  fProfile = new TProfileCanvas(content);
  fText = new QTextBrowser(content);
  fText->setObjectName(QStringLiteral("OverviewText"));
  // The browser does not follow links itself; each click reaches anchorClicked and from there the
  // fOnLink callback.
  fText->setOpenLinks(false);
  fText->setFrameShape(QFrame::NoFrame);
  fText->document()->setDocumentMargin(fText->fontMetrics().height());
  fText->document()->setDefaultStyleSheet(
      QStringLiteral("h2 { margin-bottom: 2px; } h3 { margin-top: 14px; margin-bottom: 4px; } "
                     ".small { color: #555555; font-size: small; } .name { color: #444444; } "
                     "th { border-bottom: 1px solid #777777; font-weight: bold; } a { color: #1a5fb4; }"));
  // Stretch 0 against 1: any extra width goes to the text, not to the profile.
  layout->addWidget(fProfile, 0);
  layout->addWidget(fText, 1);
  // The profile keeps a fixed width of thirty average characters, taken from its sizeHint.
  fProfile->setFixedWidth(fProfile->sizeHint().width());
  setWidget(content);
  // Focus given to the window passes to the text, so its links can be reached with Tab.
  setFocusProxy(fText);
  connect(fText, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
    // With no callback set, a followed link does nothing.
    if (fOnLink) fOnLink(url.toString());
  });
}

QWidget* TProjectOverview::Profile() const { return fProfile; }

// The profile is always shown again; the text is rebuilt only when the HTML differs from the last
// page.
void TProjectOverview::Refresh(const TProjectSummary& summary, const TElevationInput& input, bool profile) {
  fProfile->Show(input, profile);
  const QString html = OverviewHtml(summary);
  if (html == fHtml) return;
  // The page is made anew: the reader's place in it stays.
  QScrollBar* bar = fText->verticalScrollBar();
  // setHtml resets the scroll bar, so its value is read before the call and set again after it.
  const int position = bar->value();
  fHtml = html;
  fText->setHtml(html);
  bar->setValue(position);
}

void TProjectOverview::FitToArea() {
  QMdiArea* area = mdiArea();
  // Once the user has placed the window, it is never fitted again.
  if (!area || fPlaced) return;
  // The viewport filter is installed only once; each later resize of the viewport calls FitToArea
  // again through eventFilter.
  if (!fWatching) {
    area->viewport()->installEventFilter(this);
    fWatching = true;
  }
  if (isMinimized() || isMaximized()) return;
  const QSize size = area->viewport()->size();
  // An empty viewport, one not yet laid out, is skipped until its next resize.
  if (size.isEmpty()) return;
  // fFitting marks this geometry change as the program's own, so moveEvent and resizeEvent do not
  // count it as the user's.
  fFitting = true;
  setGeometry(QRect(QPoint(0, 0), size));
  fFitting = false;
  fFitted = true;
}

void TProjectOverview::moveEvent(QMoveEvent* event) {
  QMdiSubWindow::moveEvent(event);
  // After the first fit, a move of the visible, normal window to any point other than the origin
  // counts as the user's placement.
  if (fFitted && !fFitting && isVisible() && !isMinimized() && !isMaximized() && pos() != QPoint(0, 0)) fPlaced = true;
}

void TProjectOverview::resizeEvent(QResizeEvent* event) {
  QMdiSubWindow::resizeEvent(event);
  if (!fFitted || fFitting || !isVisible() || isMinimized() || isMaximized() || !mdiArea()) return;
  // After a fit, a size that differs from the viewport's can only come from the user, so the
  // window counts as placed.
  if (size() != mdiArea()->viewport()->size()) fPlaced = true;
}

bool TProjectOverview::eventFilter(QObject* watched, QEvent* event) {
  // The event still goes on to the base class, and the viewport handles it as usual.
  if (event->type() == QEvent::Resize && mdiArea() && watched == mdiArea()->viewport()) FitToArea();
  return QMdiSubWindow::eventFilter(watched, event);
}

}  // namespace vorten
