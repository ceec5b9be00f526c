// VORTEN plot views: "Axis Ranges", the range of each axis of a plot window by number.
//
// Four numeric entry fields (TDataEdit: plain numbers or expressions), the minimum and the
// maximum of the horizontal and of the vertical axis, filled with the range shown. OK
// (or Enter in any field) checks the fields and that each minimum lies below its maximum;
// the window then shows exactly that range, in the window, its printouts and pictures,
// until the user zooms or chooses "Whole Plot". A range may reach past the data: a report
// often wants round ends.
#pragma once

#include <QDialog>
#include <QString>

#include "plots/view/PlotScale.h"

namespace vorten {

class TDataEdit;

class TAxisRangesDialog : public QDialog {
  Q_OBJECT
public:
  /// The dialog for `shown`, its axes named as the plot names them (caption and units).
  TAxisRangesDialog(const TFloatRect& shown, const QString& xTitle, const QString& yTitle, QWidget* parent = nullptr);

  /// The range entered; valid after the dialog ended with OK.
  TFloatRect Range() const { return fRange; }

  TDataEdit* Field(int index) const { return fFields[index]; }

  /// OK: closes with Accepted when every field passes its check and each minimum is below
  /// its maximum; otherwise says what is wrong and puts the focus there.
  void TryAccept();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  TDataEdit* fFields[4];  ///< x minimum, x maximum, y minimum, y maximum
  TFloatRect fRange;
};

}  // namespace vorten
