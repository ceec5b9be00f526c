// VORTEN desktop program: the calculation package.
#include "app/shell/CalculationPackage.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/commands/ProjectSummary.h"
#include "app/project/ProgramData.h"
#include "app/shell/ProjectDrawings.h"
#include "base/Errors.h"
#include "base/FileName.h"
#include "base/TextEncoding.h"
#include "engine/include/vorten/version.h"
#include "plots/PlotModel.h"
#include "plots/view/ElevationViewPainter.h"
#include "plots/view/PlotPainter.h"
#include "plots/view/PlotPicture.h"

namespace vorten {
namespace {

// ---------------------------------------------------------------------------------------
// Measures: Letter pages at 600 dots per inch.

constexpr int kDpi = 600;
// Points gives dots on the 600-dpi page, rounded: 10 pt is 10 * 600 / 72 = 83.3, so 83 dots.
// Inches gives 0.75 in as 450 dots.
int Points(double points) { return static_cast<int>(std::lround(points * kDpi / 72.0)); }
int Inches(double inches) { return static_cast<int>(std::lround(inches * kDpi)); }

const QColor kRuleColour(0x60, 0x60, 0x60);
const QColor kShadeColour(0xF0, 0xF0, 0xF0);
const QColor kLabelColour(0x40, 0x40, 0x40);

QFont Font(const char* family, double points, bool bold = false) {
  QFont font(QString::fromLatin1(family));
  // The hint picks a fallback family when the named one is missing: typewriter for the mono face,
  // sans serif for every other.
  font.setStyleHint(qstrcmp(family, "Liberation Mono") == 0 ? QFont::TypeWriter : QFont::SansSerif);
  // The pixel size is given in dots of the writer's resolution, so the metrics taken on fWriter
  // and the drawn text agree.
  font.setPixelSize(Points(points));
  font.setBold(bold);
  font.setKerning(false);  // the same advances wherever a text is measured
  return font;
}

QString Q(const std::string& text) { return QString::fromStdString(text); }

// A section of the package: its number in the contents ("1" ... or "A"), title and page.
struct TSection {
  QString Number;
  QString Title;
  int Page = 0;
};

// The sections in order; the results section's number names it in the checks.
enum TSectionId {
  kInput,
  kProfile,
  kLoadSettlement,
  kLoadDistribution,
  kDisplacement,
  kSettlement,
  kTzCurves,
  kQwCurve,
  kResults,
  kReport,
  kSectionCount
};

// Must list the titles in the same order as TSectionId.
const char* const kSectionTitles[kSectionCount] = {"Input data",
                                                   "Soil and pile profile",
                                                   "Load-settlement curve",
                                                   "Load distribution",
                                                   "Displacement distribution",
                                                   "Displacement and soil settlement",
                                                   "t-z curves",
                                                   "Q-w curve",
                                                   "Results and checks",
                                                   "Report of the analysis"};

// The section a check's topic sends the reader to.
TSectionId SectionOf(TCheckTopic topic) {
  // Topics not named here fall out of the switch to the results section; Distributions, for
  // example, sends the reader to the displacement section.
  switch (topic) {
    case TCheckTopic::LoadSettlement:
      return kLoadSettlement;
    case TCheckTopic::QwCurve:
      return kQwCurve;
    case TCheckTopic::TzCurves:
      return kTzCurves;
    case TCheckTopic::Distributions:
      return kDisplacement;
    case TCheckTopic::HeadLoads:
    case TCheckTopic::SoilLayers:
    case TCheckTopic::Pile:
      return kInput;
  }
  return kResults;
}

// What one layout found: the pages of the sections and the number of pages.
struct TMeasures {
  TSection Sections[kSectionCount];
  int Pages = 0;
  bool operator==(const TMeasures& other) const {
    for (int id = 0; id < kSectionCount; ++id)
      if (Sections[id].Page != other.Sections[id].Page) return false;
    return Pages == other.Pages;
  }
};

// ---------------------------------------------------------------------------------------
// The layout: a cursor going down the pages. Without a painter it only measures.

class TPackage {
public:
  // Letter at 600 dpi with zero margins gives a 5100 by 6600 dot page. The text area then runs
  // from x 450 to 4650 and from y 570 to 6120.
  TPackage(const TProjectCommands& commands, QPdfWriter& writer, const QDateTime& when)
      : fCommands(commands), fWriter(writer), fWhen(when), fSummary(SummariseProject(commands)) {
    fPageWidth = writer.width();
    fPageHeight = writer.height();
    fLeft = Inches(0.75);
    fRight = fPageWidth - Inches(0.75);
    fTop = Inches(0.95);
    fBottom = fPageHeight - Inches(0.8);
    fDowndrag = commands.Project().downdrag == 1;
    // The sections' numbers follow from the project alone; their pages from a layout.
    int number = 1;
    for (int id = 0; id < kSectionCount; ++id) {
      fMeasures.Sections[id].Title = QString::fromUtf8(kSectionTitles[id]);
      if (id == kReport)
        fMeasures.Sections[id].Number = QStringLiteral("A");
      else if (id != kSettlement || fDowndrag)
        fMeasures.Sections[id].Number = QString::number(number++);
    }
  }

  /// The pages a layout found, for the contents, the checks and the foot of the pages.
  void Assume(const TMeasures& measures) { fAssumed = measures; }
  /// What this layout found.
  const TMeasures& Measures() const { return fMeasures; }

  // A null painter makes this a measuring pass: the same steps run and move the cursor, but
  // nothing is drawn. Sections are built in enum order, and the settlement section only with
  // downdrag, which keeps the pages in line with the numbering and the contents.
  void Build(QPainter* painter) {
    fPainter = painter;
    fPage = 0;
    fY = fTop;
    TitlePage();
    InputSection();
    ProfileSection();
    const TPlotCatalogue& plots = fCommands.Workspace().Plots;
    PlotSection(kLoadSettlement, plots.pltAxial);
    PlotSection(kLoadDistribution, plots.pltLoad);
    PlotSection(kDisplacement, plots.pltDisp);
    if (fDowndrag) PlotSection(kSettlement, plots.pltDispDown);
    PlotSection(kTzCurves, plots.pltTZcurves);
    PlotSection(kQwCurve, plots.PltQW);
    ResultsSection();
    ReportSection();
  }

  // After Build, this is the number of pages the layout used.
  int Pages() const { return fPage; }

private:
  // Returns the earlier pass's pages. Later sections' pages are not known yet when the title page
  // and the checks are laid out.
  const TSection& SectionFound(TSectionId id) const { return fAssumed.Sections[id]; }

  // -------------------------------------------------------------------------------------
  // Pages

  void NewPage() {
    // No newPage call is made before the first page or during a measuring pass. Once the painter
    // has begun, the writer already holds an open first page.
    if (fPainter && fPage > 0) fWriter.newPage();
    ++fPage;
    fY = fTop;
    // The title page gets no header or footer.
    if (fPage > 1) PageFurniture();
  }

  int Room() const { return fBottom - fY; }

  /// Makes room for height: a new page (continuing the section) when it does not fit.
  void Need(int height) {
    // Breaks only when the cursor is below the top. Anything taller than a whole page is placed at
    // the top and overruns instead of producing empty pages.
    if (fY + height > fBottom && fY > fTop) NewPage();
  }

  // Draws the running head and foot. The head puts the program and version on the left, and the
  // project title with the current section on the right, cut to fit. The foot draws a rule 0.6 in
  // above the sheet's edge, with the file name on the left and the page count on the right.
  void PageFurniture() {
    if (!fPainter) return;
    QPainter& p = *fPainter;
    p.save();
    const QFont small = Font("Liberation Sans", 8);
    p.setFont(small);
    p.setPen(kLabelColour);
    const QFontMetricsF m(small, &fWriter);
    const int headBase = Inches(0.55);
    const QString program = QStringLiteral("VORTEN %1 \u2013 calculation package").arg(QString::fromUtf8(kVersionText));
    p.drawText(QPointF(fLeft, headBase), program);
    const QString section = fCurrentSection.isEmpty() ? QString() : fCurrentSection;
    // The right-hand title gets the width left after the program text and a 0.3 in gap.
    const double room = fRight - fLeft - m.horizontalAdvance(program) - Inches(0.3);
    const QString title = m.elidedText(
        Q(fSummary.Title).trimmed() + (section.isEmpty() ? QString() : " \u2013 " + section), Qt::ElideRight, room);
    p.drawText(QPointF(fRight - m.horizontalAdvance(title), headBase), title);
    p.setPen(QPen(kRuleColour, Points(0.5)));
    p.drawLine(fLeft, headBase + Points(4), fRight, headBase + Points(4));

    const int footRule = fPageHeight - Inches(0.6);
    p.drawLine(fLeft, footRule, fRight, footRule);
    const int footBase = footRule + Points(4) + static_cast<int>(m.ascent());
    // The total number of pages comes from the earlier pass, since this pass has not reached its
    // end.
    const QString pageText = QStringLiteral("Page %1 of %2").arg(fPage).arg(fAssumed.Pages);
    const QString file = m.elidedText(Q(fSummary.FileName), Qt::ElideMiddle,
                                      fRight - fLeft - m.horizontalAdvance(pageText) - Inches(0.3));
    p.drawText(QPointF(fLeft, footBase), file);
    p.drawText(QPointF(fRight - m.horizontalAdvance(pageText), footBase), pageText);
    p.restore();
  }

  // -------------------------------------------------------------------------------------
  // Text

  /// Draws text wrapped into the column from the cursor on; returns its height.
  int Text(const QString& text, const QFont& font, int left, int width, Qt::Alignment align = Qt::AlignLeft,
           const QColor& colour = Qt::black, bool draw = true) {
    // Measures the wrapped text in a box 1e7 dots tall, which leaves it effectively unbounded, and
    // rounds the height up. It draws only when asked to and a painter is present, and it never
    // moves fY; callers add the height themselves.
    const QFontMetricsF m(font, &fWriter);
    const int flags = static_cast<int>(align) | Qt::TextWordWrap;
    const QRectF bounds = m.boundingRect(QRectF(0, 0, width, 1e7), flags, text);
    const int height = static_cast<int>(std::ceil(bounds.height()));
    if (draw && fPainter) {
      fPainter->save();
      fPainter->setFont(font);
      fPainter->setPen(colour);
      fPainter->drawText(QRectF(left, fY, width, height + 2), flags, text);
      fPainter->restore();
    }
    return height;
  }

  // Measures first and then calls Need, so the whole paragraph lands on one page, followed by 4 pt
  // of space.
  void Paragraph(const QString& text, const QFont& font, const QColor& colour = Qt::black) {
    const int height = Text(text, font, fLeft, fRight - fLeft, Qt::AlignLeft, colour, false);
    Need(height);
    Text(text, font, fLeft, fRight - fLeft, Qt::AlignLeft, colour);
    fY += height + Points(4);
  }

  /// A section: a new page with the section's heading; recorded for the contents.
  void Section(TSectionId id) {
    // Set before NewPage, so the new page's head already shows this section.
    fCurrentSection = QString::fromUtf8(kSectionTitles[id]);
    NewPage();
    // Records the page in this pass's measures. The contents and checks read the earlier pass's
    // measures through SectionFound.
    fMeasures.Sections[id].Page = fPage;
    const QString number = fMeasures.Sections[id].Number;
    const QFont heading = Font("Liberation Sans", 15, true);
    fY += Text(number + QStringLiteral("   ") + fCurrentSection, heading, fLeft, fRight - fLeft) + Points(3);
    Rule(Points(1), Qt::black);
    fY += Points(8);
  }

  // Needs room for the heading plus keepWithNext (60 pt, 500 dots, by default), so a heading is
  // not left alone at the foot of a page. The 6 pt gap above is skipped at the top of a page.
  void Subheading(const QString& text, int keepWithNext = Points(60)) {
    const QFont font = Font("Liberation Sans", 11, true);
    const int height = Text(text, font, fLeft, fRight - fLeft, Qt::AlignLeft, Qt::black, false);
    Need(height + keepWithNext);
    if (fY > fTop) fY += Points(6);
    fY += Text(text, font, fLeft, fRight - fLeft) + Points(4);
  }

  void Rule(int width, const QColor& colour) {
    if (fPainter) {
      fPainter->save();
      fPainter->setPen(QPen(colour, width));
      fPainter->drawLine(fLeft, fY, fRight, fY);
      fPainter->restore();
    }
    // The cursor moves down by the rule's width.
    fY += width;
  }

  // -------------------------------------------------------------------------------------
  // Named values and tables

  void Values(const std::vector<TSummaryRow>& rows) {
    const QFont nameFont = Font("Liberation Sans", 9.5);
    const QFont valueFont = Font("Liberation Sans", 9.5);
    const QFontMetricsF m(nameFont, &fWriter);
    double widest = 0;
    for (const TSummaryRow& row : rows) widest = std::max(widest, m.horizontalAdvance(Q(row.Name)));
    const int nameWidth = std::min(static_cast<int>(widest) + Points(14), (fRight - fLeft) / 2);
    const int valueLeft = fLeft + nameWidth;
    for (const TSummaryRow& row : rows) {
      const int height =
          std::max(Text(Q(row.Name), nameFont, fLeft, nameWidth - Points(8), Qt::AlignLeft, kLabelColour, false),
                   Text(Q(row.Value), valueFont, valueLeft, fRight - valueLeft, Qt::AlignLeft, Qt::black, false));
      Need(height);
      Text(Q(row.Name), nameFont, fLeft, nameWidth - Points(8), Qt::AlignLeft, kLabelColour);
      Text(Q(row.Value), valueFont, valueLeft, fRight - valueLeft);
      fY += height + Points(3);
    }
  }

  // Fits every column side by side by shrinking the font. A column is as wide as its longest cell
  // or its longest heading word, plus 5 pt padding on each side, so headings may wrap between
  // words but a word is never split.
  void Table(const TSummaryTable& table) {
    if (table.Headings.empty()) return;
    const int columns = static_cast<int>(table.Headings.size());
    const int available = fRight - fLeft;
    // The font is made smaller until the widest cells fit beside each other.
    double points = 9;
    std::vector<int> widths;
    QFont font;
    QFont bold;
    const int pad = Points(5);
    // Tries 9, 8.5 and so on down to 6 pt, at most seven sizes; at 6 pt it stops even if the total
    // is still too wide.
    for (;; points -= 0.5) {
      font = Font("Liberation Sans", points);
      bold = Font("Liberation Sans", points, true);
      const QFontMetricsF m(font, &fWriter);
      const QFontMetricsF mb(bold, &fWriter);
      widths.assign(static_cast<std::size_t>(columns), 0);
      std::vector<int> headingWidths(static_cast<std::size_t>(columns), 0);
      for (int c = 0; c < columns; ++c) {
        const QString heading = Q(table.Headings[static_cast<std::size_t>(c)]);
        int longestWord = 0;
        for (const QString& word : heading.split(QLatin1Char(' '), Qt::SkipEmptyParts))
          longestWord = std::max(longestWord, static_cast<int>(std::ceil(mb.horizontalAdvance(word))));
        int cells = longestWord;
        for (const auto& row : table.Rows)
          if (static_cast<std::size_t>(c) < row.size())
            cells =
                std::max(cells, static_cast<int>(std::ceil(m.horizontalAdvance(Q(row[static_cast<std::size_t>(c)])))));
        widths[static_cast<std::size_t>(c)] = cells + 2 * pad;
        headingWidths[static_cast<std::size_t>(c)] =
            static_cast<int>(std::ceil(mb.horizontalAdvance(heading))) + 2 * pad;
      }
      int total = 0;
      for (int w : widths) total += w;
      if (total <= available || points <= 6) {
        // Room left goes to the headings that would break, in proportion to what each
        // lacks; what is still left stays at the right.
        const int spare = std::max(0, available - total);
        long long wanted = 0;
        for (int c = 0; c < columns; ++c)
          wanted += std::max(0, headingWidths[static_cast<std::size_t>(c)] - widths[static_cast<std::size_t>(c)]);
        for (int c = 0; c < columns && wanted > 0; ++c) {
          const int want =
              std::max(0, headingWidths[static_cast<std::size_t>(c)] - widths[static_cast<std::size_t>(c)]);
          widths[static_cast<std::size_t>(c)] +=
              static_cast<int>(std::min<long long>(want, want * static_cast<long long>(spare) / wanted));
        }
        break;
      }
    }
    const QFontMetricsF m(font, &fWriter);
    // A row is one line of the chosen font plus 3 pt; cells are not wrapped.
    const int rowHeight = static_cast<int>(std::ceil(m.height())) + Points(3);

    // The tallest wrapped heading plus 4 pt, measured at the widths chosen above.
    const auto headingHeight = [&] {
      int height = 0;
      for (int c = 0; c < columns; ++c)
        height = std::max(height, Text(Q(table.Headings[static_cast<std::size_t>(c)]), bold, 0,
                                       widths[static_cast<std::size_t>(c)] - 2 * pad, Qt::AlignLeft, Qt::black, false));
      return height + Points(4);
    };
    // Headings are bottom-aligned so short ones sit on the rule below, and numeric columns are
    // right-aligned like their cells. The rule spans the table's width, not the page's.
    const auto drawHeadings = [&] {
      const int height = headingHeight();
      int x = fLeft;
      for (int c = 0; c < columns; ++c) {
        const int w = widths[static_cast<std::size_t>(c)];
        const Qt::Alignment align =
            (table.Numeric[static_cast<std::size_t>(c)] ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignBottom;
        if (fPainter) {
          fPainter->save();
          fPainter->setFont(bold);
          fPainter->drawText(QRectF(x + pad, fY, w - 2 * pad, height - Points(3)),
                             static_cast<int>(align) | Qt::TextWordWrap,
                             Q(table.Headings[static_cast<std::size_t>(c)]));
          fPainter->restore();
        }
        x += w;
      }
      fY += height;
      const int end = x;
      if (fPainter) {
        fPainter->save();
        fPainter->setPen(QPen(Qt::black, Points(0.75)));
        fPainter->drawLine(fLeft, fY, end, fY);
        fPainter->restore();
      }
      fY += Points(2);
    };

    // Keeps the headings with up to three rows' height: 0 rows need 1 row height, 1 row needs 2,
    // and 5 rows need 3.
    Need(headingHeight() + rowHeight * std::min<int>(3, static_cast<int>(table.Rows.size()) + 1));
    drawHeadings();
    int n = 0;
    for (const auto& row : table.Rows) {
      // At each page break, the caption (or "Table" when it has none) is repeated with
      // "(continued)", and then the headings are repeated.
      if (fY + rowHeight > fBottom) {
        NewPage();
        Text(Q(table.Caption.empty() ? std::string("Table") : table.Caption) + QStringLiteral(" (continued)"),
             Font("Liberation Sans", 8), fLeft, fRight - fLeft, Qt::AlignLeft, kLabelColour);
        fY += Points(12);
        drawHeadings();
      }
      int x = fLeft;
      int total = 0;
      for (int w : widths) total += w;
      // Every second row is shaded. The count runs on across page breaks, so the stripes continue.
      if (fPainter && n % 2 == 1) fPainter->fillRect(QRect(fLeft, fY, total, rowHeight), kShadeColour);
      for (int c = 0; c < columns; ++c) {
        const int w = widths[static_cast<std::size_t>(c)];
        // A row shorter than the headings leaves its missing cells blank.
        if (fPainter && static_cast<std::size_t>(c) < row.size()) {
          fPainter->save();
          fPainter->setFont(font);
          const Qt::Alignment align =
              (table.Numeric[static_cast<std::size_t>(c)] ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
          fPainter->drawText(QRectF(x + pad, fY, w - 2 * pad, rowHeight), static_cast<int>(align),
                             Q(row[static_cast<std::size_t>(c)]));
          fPainter->restore();
        }
        x += w;
      }
      fY += rowHeight;
      ++n;
    }
    fY += Points(8);
  }

  // -------------------------------------------------------------------------------------
  // The sections

  void TitlePage() {
    NewPage();
    const QFont kicker = Font("Liberation Sans", 11, true);
    const QFont titleFont = Font("Liberation Sans", 22, true);
    // The title page starts 1 inch from the top, not at the text area's top.
    fY = Inches(1.0);
    fY += Text(QStringLiteral("CALCULATION PACKAGE"), kicker, fLeft, fRight - fLeft, Qt::AlignLeft, kLabelColour) +
          Points(6);
    fY += Text(QStringLiteral("Load-settlement analysis of an axially loaded pile"), Font("Liberation Sans", 12), fLeft,
               fRight - fLeft) +
          Points(14);
    fY += Text(Q(fSummary.Title).trimmed(), titleFont, fLeft, fRight - fLeft) + Points(14);

    // The title block, framed.
    const std::string checks = fSummary.Checks.empty() ? std::string("none raised")
                                                       : ChecksRaised(fSummary.Checks.size()) + " (section " +
                                                             fMeasures.Sections[kResults].Number.toStdString() + ")";
    std::vector<TSummaryRow> block = {
        {"Project", fSummary.Title},
        {"Project file", fSummary.FileName},
        {"Date", fWhen.toString(QStringLiteral("yyyy-MM-dd HH:mm")).toStdString()},
        {"Program", std::string("VORTEN ") + kVersionText + ", load-settlement by the t-z method"},
        {"Units", fSummary.Units},
        {"Results", fSummary.ResultsTime.empty() ? std::string("none") : "computed " + fSummary.ResultsTime},
        {"Checks", checks}};
    if (!fSummary.ResultsNote.empty()) block.push_back({"Note", fSummary.ResultsNote});
    // The block's rows are set 10 pt inside the frame. The frame is drawn afterwards, because its
    // height is known only once the rows are placed.
    const int top = fY;
    fY += Points(8);
    const int left = fLeft;
    fLeft += Points(10);
    fRight -= Points(10);
    Values(block);
    fLeft = left;
    fRight += Points(10);
    fY += Points(4);
    if (fPainter) {
      fPainter->save();
      fPainter->setPen(QPen(Qt::black, Points(1)));
      fPainter->setBrush(Qt::NoBrush);
      fPainter->drawRect(QRect(fLeft, top, fRight - fLeft, fY - top));
      fPainter->restore();
    }
    fY += Points(24);

    // The contents.
    Text(QStringLiteral("Contents"), Font("Liberation Sans", 13, true), fLeft, fRight - fLeft);
    fY += Points(22);
    const QFont entry = Font("Liberation Sans", 10.5);
    const QFontMetricsF m(entry, &fWriter);
    for (int id = 0; id < kSectionCount; ++id) {
      // Skipped without downdrag, as in Build and in the numbering.
      if (id == kSettlement && !fDowndrag) continue;
      // Pages come from the earlier pass, so the first pass lists zeros. Every entry has the same
      // height whatever its page, so the page numbers cannot move the layout here.
      const TSection& section = SectionFound(static_cast<TSectionId>(id));
      const QString number = fMeasures.Sections[id].Number;
      const QString title = QString::fromUtf8(kSectionTitles[id]);
      const QString page = QString::number(section.Page);
      const int height = static_cast<int>(std::ceil(m.height()));
      if (fPainter) {
        fPainter->save();
        fPainter->setFont(entry);
        const double base = fY + m.ascent();
        fPainter->drawText(QPointF(fLeft, base), number);
        const int titleLeft = fLeft + Points(28);
        fPainter->drawText(QPointF(titleLeft, base), title);
        const double pageLeft = fRight - m.horizontalAdvance(page);
        fPainter->drawText(QPointF(pageLeft, base), page);
        // Dot leaders between the title and its page.
        fPainter->setPen(QPen(kRuleColour, Points(0.8), Qt::DotLine));
        const double from = titleLeft + m.horizontalAdvance(title) + Points(6);
        const double to = pageLeft - Points(6);
        // A title long enough to reach the page number gets no leaders.
        if (to > from) fPainter->drawLine(QPointF(from, base), QPointF(to, base));
        fPainter->restore();
      }
      fY += height + Points(5);
    }

    // Sign-off.
    fY = std::max(fY + Points(24), fBottom - Inches(1.1));
    const int half = (fRight - fLeft) / 2;
    const QFont label = Font("Liberation Sans", 9);
    // Two side-by-side columns. The cursor is restored after each column, so both start at the
    // same height and the cursor ends at the block's top.
    for (const auto& [name, column] : {std::pair{"Prepared by", 0}, std::pair{"Checked by", 1}}) {
      const int x = fLeft + column * half;
      const int saved = fY;
      Text(QString::fromUtf8(name), label, x, half - Points(20), Qt::AlignLeft, kLabelColour);
      fY += Inches(0.45);
      if (fPainter) {
        fPainter->save();
        fPainter->setPen(QPen(kRuleColour, Points(0.5)));
        fPainter->drawLine(x, fY, x + half - Points(20), fY);
        fPainter->restore();
      }
      fY += Points(3);
      Text(QStringLiteral("Signature and date"), Font("Liberation Sans", 7.5), x, half - Points(20), Qt::AlignLeft,
           kLabelColour);
      fY = saved;
    }
  }

  void InputSection() {
    Section(kInput);
    const QFont note = Font("Liberation Sans", 9);
    Subheading(QStringLiteral("Pile"));
    Values(fSummary.Pile);
    Subheading(QStringLiteral("Analysis"));
    Values(fSummary.Analysis);
    Paragraph(QStringLiteral("The tables below are the project's input as it holds them, in %1 units.")
                  .arg(Q(fSummary.Units)),
              note, kLabelColour);
    // A table without rows is replaced by "No rows." instead of headings with nothing under them.
    for (const TSummaryTable& table : InputTables(fCommands.Project())) {
      Subheading(Q(table.Caption));
      if (table.Rows.empty())
        Paragraph(QStringLiteral("No rows."), note, kLabelColour);
      else
        Table(table);
    }
  }

  void ProfileSection() {
    Section(kProfile);
    const TProgramData& project = fCommands.Project();
    const TProjectTables& tables = fCommands.Workspace().Tables;
    // Without a soil profile, a note and the pile's values take the place of the drawing and the
    // layer table.
    if (!HasSoilProfile(project, tables)) {
      Paragraph(QStringLiteral("The t-z and Q-w curves are entered by the user: the project has no soil profile."),
                Font("Liberation Sans", 10));
      Values(fSummary.Pile);
      return;
    }
    // The drawing above the table of layers, as large as the page lets it be.
    const TSummaryTable& layers = fSummary.Layers;
    // Estimates the table as 40 pt plus 13 pt per layer; 10 layers give 333 + 10 * 108 = 1413
    // dots. The drawing takes the room left less 20 pt, but never less than 3 in (1800 dots).
    const int tableHeight = Points(40) + static_cast<int>(layers.Rows.size()) * Points(13);
    const int height = std::max(Inches(3), Room() - tableHeight - Points(20));
    const QRect frame(fLeft, fY, fRight - fLeft, height);
    if (fPainter) {
      const TElevationGeometry geometry = BuildElevationGeometry(ElevationInputOf(project, tables));
      QPainter& p = *fPainter;
      p.save();
      // The elevation view's drawing as the screen shows it (its marks, labels and
      // hatching at the screen's sizes), sharp at the page's resolution.
      const double scale = static_cast<double>(kDpi) / kScreenPixelsPerInch;
      const QSize size(static_cast<int>(frame.width() / scale), static_cast<int>(frame.height() / scale));
      p.translate(frame.topLeft());
      p.scale(scale, scale);
      p.setClipRect(QRect(QPoint(0, 0), size));
      QFont label = Font("Liberation Sans", 8);
      // 8 pt in screen pixels, enlarged by the scale, gives 8 * 600 / 72 dots: 8 pt on the page.
      label.setPixelSize(static_cast<int>(std::lround(8.0 * kScreenPixelsPerInch / 72)));
      PaintElevation(p, size, geometry, false, PrintColors(), label, scale);
      // Restoring drops the scale and clip before the frame is drawn in page dots.
      p.restore();
      p.save();
      p.setPen(QPen(Qt::black, Points(0.75)));
      p.setBrush(Qt::NoBrush);
      p.drawRect(frame);
      p.restore();
    }
    fY += height + Points(6);
    Paragraph(
        QStringLiteral("Depths in %1 below the ground; the pile drawn 1.5 times its diameter wide, to the scale "
                       "of the depths.")
            .arg(fCommands.Project().fUnits == kUnitsEnglish ? QStringLiteral("inches") : QStringLiteral("metres")),
        Font("Liberation Sans", 8.5), kLabelColour);
    Table(layers);
  }

  // The plot takes the page's remaining room less the text kept below it; only the load-settlement
  // section has text there, the capacities. When no default view exists, a note takes the plot's
  // place.
  void PlotSection(TSectionId id, const TGraphPlot& plot) {
    Section(id);
    std::vector<TSummaryRow> below;
    if (id == kLoadSettlement) below = fSummary.Capacities;
    const QFont note = Font("Liberation Sans", 9);
    int belowHeight = 0;
    for (const TSummaryRow& row : below)
      belowHeight +=
          Text(Q(row.Name + ": " + row.Value), note, fLeft, fRight - fLeft, Qt::AlignLeft, Qt::black, false) +
          Points(3);
    const std::optional<TPlotView> view = DefaultPlotView(plot);
    if (!view) {
      Paragraph(QStringLiteral("The results hold nothing to plot here."), note, kLabelColour);
      return;
    }
    const int height = Room() - belowHeight - Points(12);
    if (fPainter) {
      TDrawArea area;
      // Tells the plotting code the page's resolution and lets it draw the legend. Capacities are
      // shown only on the load-settlement curve.
      area.PixelsPerInchX = area.PixelsPerInchY = kDpi;
      area.Canvas = fPainter;
      area.PrintLegend = true;
      area.ShowCapacities = id == kLoadSettlement;
      LayoutPage(area, plot, TPixelRect{fLeft, fY, fRight, fY + height});
      DrawPlot(plot, view->Bounds, area);
    }
    fY += height + Points(12);
    Values(below);
  }

  void ResultsSection() {
    Section(kResults);
    const QFont body = Font("Liberation Sans", 9.5);
    if (!fSummary.ResultsNote.empty()) Paragraph(Q(fSummary.ResultsNote), body);
    Subheading(QStringLiteral("Capacities read from the load-settlement curve"));
    Values(fSummary.Capacities);

    Subheading(QStringLiteral("Checks"));
    if (fSummary.Checks.empty()) {
      Paragraph(QStringLiteral("No checks were raised: no result rests on a point the review flags."), body);
    } else {
      const QFont small = Font("Liberation Sans", 8.5);
      int n = 0;
      for (const TResultCheck& check : fSummary.Checks) {
        const TSectionId id = SectionOf(check.Topic);
        const QString text = Q(check.Text);
        // The section number comes from this pass and the page from the earlier pass.
        const QString see = QStringLiteral("See %1 (section %2, page %3).")
                                .arg(Q(CheckTopicName(check.Topic)), fMeasures.Sections[id].Number)
                                .arg(SectionFound(id).Page);
        const int indent = Points(22);
        // The check and its "See" line are kept together on one page.
        const int height = Text(text, body, fLeft + indent, fRight - fLeft - indent, Qt::AlignLeft, Qt::black, false) +
                           Text(see, small, fLeft + indent, fRight - fLeft - indent, Qt::AlignLeft, Qt::black, false);
        Need(height);
        // The number is drawn in the indent without moving the cursor, so the check's text starts
        // on the same line.
        Text(QString::number(++n) + QLatin1Char('.'), body, fLeft, indent);
        fY += Text(text, body, fLeft + indent, fRight - fLeft - indent);
        fY += Text(see, small, fLeft + indent, fRight - fLeft - indent, Qt::AlignLeft, kLabelColour) + Points(7);
      }
    }

    Subheading(QStringLiteral("Load-settlement records of the tip movements"));
    Table(fSummary.TipMovements);
    // The head-load table appears only when the project gives head loads.
    if (!fSummary.HeadLoads.Rows.empty()) {
      Subheading(QStringLiteral("Given head loads"));
      Table(fSummary.HeadLoads);
    }
  }

  void ReportSection() {
    Section(kReport);
    // The report is read from the file beside the project with the extension ".vt4o"; a file that
    // cannot be opened gets a note instead.
    const std::string report = ChangeFileExt(fCommands.Project().FileName, ".vt4o");
    QFile file(Q(report));
    const QFont note = Font("Liberation Sans", 9);
    if (!file.open(QIODevice::ReadOnly)) {
      Paragraph(QStringLiteral("The report %1 cannot be read.").arg(Q(report)), note, kLabelColour);
      return;
    }
    Paragraph(QStringLiteral("The report of the analysis (%1), line for line.").arg(QFileInfo(file).fileName()), note,
              kLabelColour);
    const QFont mono = Font("Liberation Mono", 7.5);
    const QFontMetricsF m(mono, &fWriter);
    const int line = static_cast<int>(std::ceil(m.lineSpacing()));
    const QByteArray bytes = file.readAll();
    for (QByteArray text : bytes.split('\n')) {
      // Dropping a trailing '\r' lets files with CRLF line ends print without it.
      if (text.endsWith('\r')) text.chop(1);
      // Breaks page by page, line by line. Lines are not wrapped, and empty lines still take a
      // line's height.
      if (fY + line > fBottom) NewPage();
      if (fPainter && !text.isEmpty()) {
        fPainter->save();
        fPainter->setFont(mono);
        fPainter->drawText(QPointF(fLeft, fY + m.ascent()), Q(DecodeFileLine(text.toStdString())));
        fPainter->restore();
      }
      fY += line;
    }
  }

  // A reference: the commands must outlive the layout.
  const TProjectCommands& fCommands;
  // Shared by every pass. Only the drawing pass paints into it or adds pages.
  QPdfWriter& fWriter;
  QDateTime fWhen;
  TProjectSummary fSummary;
  QPainter* fPainter = nullptr;
  bool fDowndrag = false;
  int fPageWidth = 0, fPageHeight = 0;
  int fLeft = 0, fRight = 0, fTop = 0, fBottom = 0;
  int fY = 0;
  int fPage = 0;
  QString fCurrentSection;
  TMeasures fMeasures;  ///< what this layout finds
  TMeasures fAssumed;   ///< what the layout before found
};

}  // namespace

// Filters the titles the same way as Build and the contents: settlement only with downdrag.
QStringList PackageSectionTitles(bool downdrag) {
  QStringList titles;
  for (int id = 0; id < kSectionCount; ++id)
    if (id != kSettlement || downdrag) titles << QString::fromUtf8(kSectionTitles[id]);
  return titles;
}

// Writes the PDF into a memory buffer and returns its bytes with the number of pages. Zero margins
// make the writer's coordinates the whole sheet, and the margins are set by the layout itself.
TPackageDocument RenderCalculationPackage(const TProjectCommands& commands, const QDateTime& when) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  writer.setResolution(kDpi);
  writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
  writer.setTitle(QStringLiteral("Calculation package: %1").arg(Q(commands.Project().Title).trimmed()));
  writer.setCreator(QStringLiteral("VORTEN %1").arg(QString::fromUtf8(kVersionText)));

  // Laid out until the page numbers it prints are the ones it finds (a page number in a
  // text may move what follows), then drawn with them.
  TMeasures measures;
  // Each pass assumes the previous pass's pages, starting from zeros, and the loop stops once a
  // pass finds what it assumed. After four passes, the last pages found are used even if they have
  // not settled.
  for (int pass = 0; pass < 4; ++pass) {
    // A fresh layout per pass starts from a new summary and empty measures.
    TPackage layout(commands, writer, when);
    layout.Assume(measures);
    layout.Build(nullptr);
    TMeasures found = layout.Measures();
    found.Pages = layout.Pages();
    if (found == measures) break;
    measures = found;
  }
  TPackage drawn(commands, writer, when);
  drawn.Assume(measures);
  QPainter painter;
  // A painter that cannot begin on the writer raises EInOutError, and no PDF is returned.
  if (!painter.begin(&writer)) throw EInOutError("The calculation package could not be drawn.");
  drawn.Build(&painter);
  painter.end();
  return {buffer.data().toStdString(), drawn.Pages()};
}

}  // namespace vorten
