// VORTEN desktop program: a label that shows its text shortened to the width it gets.
#include "app/shell/ElidedLabel.h"

#include <QResizeEvent>
#include <algorithm>

namespace vorten {

TElidedLabel::TElidedLabel(int maxWidth, QWidget* parent) : QLabel(parent), fMaxWidth(maxWidth) {}

void TElidedLabel::SetFullText(const QString& text) {
  fFullText = text;
  setToolTip(text);
  Fit();
  updateGeometry();
}

int TElidedLabel::TextWidth() const {
  // One pixel more than the text's advance, so that the whole text is never shortened.
  return std::min(fontMetrics().horizontalAdvance(fFullText) + 1, fMaxWidth);
}

QSize TElidedLabel::sizeHint() const {
  const QMargins margins = contentsMargins();
  const int height = std::max(QLabel::sizeHint().height(), fontMetrics().height() + margins.top() + margins.bottom());
  return {TextWidth() + margins.left() + margins.right(), height};
}

QSize TElidedLabel::minimumSizeHint() const {
  const QMargins margins = contentsMargins();
  const int few = std::min(fontMetrics().horizontalAdvance(QStringLiteral("Wwww\u2026")), TextWidth());
  return {few + margins.left() + margins.right(), sizeHint().height()};
}

void TElidedLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  Fit();
}

void TElidedLabel::Fit() { setText(fontMetrics().elidedText(fFullText, Qt::ElideRight, contentsRect().width())); }

}  // namespace vorten
