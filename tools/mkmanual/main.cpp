// vorten_mkmanual: prints a manual written in Markdown to a PDF file with Qt's own text
// engine, so the build needs no other document toolchain.
//
//   vorten_mkmanual SOURCE.md OUTPUT.pdf "Document title"
//
// Pictures are found relative to the Markdown file. Every top-level heading but the first
// starts a new page; pictures wider than the text are scaled down to the text width. The
// PDF is written to a temporary file that replaces OUTPUT.pdf only when it is complete.
#include <QAbstractTextDocumentLayout>
#include <QColor>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

constexpr int kResolution = 300;  // dots per inch of the PDF's drawing
constexpr qreal kMarginMm = 20;   // page margins, which QTextDocument::print keeps

int Fail(const QString& message) {
  std::fprintf(stderr, "vorten_mkmanual: %s\n", qPrintable(message));
  return 1;
}

/// The first chapter after the title page starts on a new page; headings are set in a
/// sans face, the body in a serif one.
void FormatHeadings(QTextDocument& doc) {
  int chapters = 0;
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    const int level = block.blockFormat().headingLevel();
    if (level == 0) continue;
    QTextCursor cursor(block);
    QTextBlockFormat format = block.blockFormat();
    if (level == 1 && ++chapters == 2) format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    if (level <= 2) format.setPageBreakPolicy(format.pageBreakPolicy() | QTextFormat::PageBreak_Auto);
    format.setTopMargin(level == 1 ? 18 : 10);
    format.setBottomMargin(4);
    cursor.setBlockFormat(format);
    cursor.select(QTextCursor::BlockUnderCursor);
    QTextCharFormat chars;
    chars.setFontFamilies({"Liberation Sans", "DejaVu Sans", "sans-serif"});
    cursor.mergeCharFormat(chars);
  }
}

/// Code blocks and inline code in a monospace face a little smaller than the body text.
void FormatCode(QTextDocument& doc, qreal pointSize) {
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    const QTextBlockFormat blockFormat = block.blockFormat();
    const bool codeBlock =
        blockFormat.hasProperty(QTextFormat::BlockCodeFence) || blockFormat.hasProperty(QTextFormat::BlockCodeLanguage);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!codeBlock && !fragment.charFormat().fontFixedPitch()) continue;
      QTextCursor cursor(&doc);
      cursor.setPosition(fragment.position());
      cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
      QTextCharFormat code;
      code.setFontFamilies({"Liberation Mono", "DejaVu Sans Mono", "monospace"});
      code.setFontPointSize(pointSize);
      cursor.mergeCharFormat(code);
    }
  }
}

/// Tables with ruled cells, some padding and a shaded heading row.
void FormatTables(QTextFrame* frame) {
  for (QTextFrame* child : frame->childFrames()) {
    if (auto* table = qobject_cast<QTextTable*>(child)) {
      QTextTableFormat format = table->format();
      format.setBorder(1);
      format.setBorderBrush(QColor(0x99, 0x99, 0x99));
      format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
      format.setBorderCollapse(true);
      format.setCellPadding(3);
      format.setCellSpacing(0);
      format.setHeaderRowCount(1);
      table->setFormat(format);
      for (int column = 0; column < table->columns(); ++column) {
        QTextTableCell cell = table->cellAt(0, column);
        QTextTableCellFormat shade = cell.format().toTableCellFormat();
        shade.setBackground(QColor(0xEE, 0xEE, 0xEE));
        cell.setFormat(shade);
      }
    }
    FormatTables(child);
  }
}

/// Pictures wider than the text are drawn at the text width.
void FitImages(QTextDocument& doc, qreal textWidth) {
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.charFormat().isImageFormat()) continue;
      QTextImageFormat image = fragment.charFormat().toImageFormat();
      const QImage picture = doc.resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>();
      if (picture.isNull() || picture.width() <= textWidth) continue;
      image.setWidth(textWidth);
      image.setHeight(textWidth * picture.height() / picture.width());
      QTextCursor cursor(&doc);
      cursor.setPosition(fragment.position());
      cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
      cursor.setCharFormat(image);
    }
  }
}

/// A heading that would end a page (fewer than a few lines of text after it) starts the
/// next page instead. The pages are laid out as QTextDocument::print lays them out: the
/// device's page, a margin of 2 cm; one heading is moved per pass, top down.
void KeepHeadingsWithText(QTextDocument& doc, QPagedPaintDevice& device) {
  const qreal margin = (2 / 2.54) * device.logicalDpiY();
  const qreal lines = 4 * QFontMetricsF(doc.defaultFont(), &device).lineSpacing();
  const QSizeF page(device.width(), device.height());
  for (int pass = 0; pass < 500; ++pass) {
    const std::unique_ptr<QTextDocument> copy(doc.clone());
    copy->documentLayout()->setPaintDevice(&device);
    QTextFrameFormat frame = copy->rootFrame()->frameFormat();
    frame.setMargin(margin);
    copy->rootFrame()->setFrameFormat(frame);
    copy->setPageSize(page);
    int moved = -1;
    for (QTextBlock block = copy->begin(); block.isValid() && moved < 0; block = block.next()) {
      const QTextBlockFormat format = block.blockFormat();
      if (format.headingLevel() == 0 || (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)) continue;
      const QRectF box = copy->documentLayout()->blockBoundingRect(block);
      const qreal pageTop = std::floor(box.top() / page.height()) * page.height();
      if (box.top() > pageTop + margin + 1 && box.bottom() + lines > pageTop + page.height() - margin)
        moved = block.blockNumber();
    }
    if (moved < 0) return;
    QTextCursor cursor(doc.findBlockByNumber(moved));
    QTextBlockFormat format = cursor.blockFormat();
    format.setPageBreakPolicy(format.pageBreakPolicy() | QTextFormat::PageBreak_AlwaysBefore);
    cursor.setBlockFormat(format);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 4) return Fail("usage: vorten_mkmanual SOURCE.md OUTPUT.pdf TITLE");
  const QString source = QString::fromLocal8Bit(argv[1]);
  const QString output = QString::fromLocal8Bit(argv[2]);
  const QString title = QString::fromUtf8(argv[3]);

  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) return Fail("cannot read " + source + ": " + in.errorString());
  const QString markdown = QString::fromUtf8(in.readAll());

  QTextDocument doc;
  const QUrl base = QUrl::fromLocalFile(QFileInfo(source).absolutePath() + "/");
  doc.setBaseUrl(base);
  doc.setMetaInformation(QTextDocument::DocumentUrl, base.toString());
  doc.setMetaInformation(QTextDocument::DocumentTitle, title);
  QFont body;
  body.setFamilies({"Liberation Serif", "DejaVu Serif", "serif"});
  body.setPointSizeF(10.5);
  doc.setDefaultFont(body);
  doc.setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);
  if (doc.isEmpty()) return Fail(source + " holds no text");
  FormatHeadings(doc);
  FormatTables(doc.rootFrame());
  FormatCode(doc, 9.5);

  QSaveFile file(output);
  if (!file.open(QIODevice::WriteOnly)) return Fail("cannot write " + output + ": " + file.errorString());
  {
    QPdfWriter writer(&file);
    writer.setTitle(title);
    writer.setCreator("VORTEN 2021");
    writer.setResolution(kResolution);
    // The document keeps its own margins of 2 cm when it is printed.
    writer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    // The text width in the document's own units (points of the screen's resolution).
    const qreal textWidthInches = (210 - 2 * kMarginMm) / 25.4;
    FitImages(doc, textWidthInches * 96 * 0.95);
    KeepHeadingsWithText(doc, writer);
    doc.print(&writer);
  }
  if (!file.commit()) return Fail("cannot write " + output + ": " + file.errorString());
  return 0;
}
