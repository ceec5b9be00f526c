// VORTEN plot views: the graph-title dialog ("Graph Caption") of a plot window.
//
// The user's graph title and whether it is drawn above or below the graph. The window
// applies both however the dialog is closed (OK, Esc or the close box): the dialog has no
// Cancel.
#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QRadioButton;

namespace vorten {

class TGraphCaptionDialog : public QDialog {
  Q_OBJECT
public:
  TGraphCaptionDialog(const QString& caption, bool onTop, QWidget* parent = nullptr);

  QString Caption() const;
  bool OnTop() const;

  QLineEdit* Edit() const { return fEdit; }
  QRadioButton* TopButton() const { return fTop; }
  QRadioButton* BottomButton() const { return fBottom; }

private:
  QLineEdit* fEdit;
  QRadioButton* fTop;
  QRadioButton* fBottom;
};

}  // namespace vorten
