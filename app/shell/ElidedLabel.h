// VORTEN desktop program: a label that shows its text shortened to the width it gets.
//
// The text is shortened with an ellipsis when it is set and when the label is resized,
// never in between; the label asks for at most a given width and gives way to its
// neighbours down to a few characters. The whole text is its tool tip.
#pragma once

#include <QLabel>
#include <QString>

namespace vorten {

class TElidedLabel : public QLabel {
public:
  /// maxWidth: the widest the label asks to be (the text's width when narrower).
  explicit TElidedLabel(int maxWidth, QWidget* parent = nullptr);

  void SetFullText(const QString& text);
  const QString& FullText() const noexcept { return fFullText; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  /// Width the text asks for: its own, at most fMaxWidth.
  int TextWidth() const;
  void Fit();

  int fMaxWidth;
  QString fFullText;
};

}  // namespace vorten
