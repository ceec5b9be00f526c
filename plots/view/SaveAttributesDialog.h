// VORTEN plot views: "Save Attributes", the size, resolution and colours of a picture.
//
// Height and width in inches (at least 2), pixels per inch (a whole number, 10 to
// 2147483647) and the colour choice (16 colours at first), the numbers in the program's
// numeric entry fields (TDataEdit). OK checks the three fields first; the picture's size
// in pixels is round(ppi * inches) on each side.
#pragma once

#include <QDialog>
#include <array>

#include "plots/view/PlotPicture.h"

class QRadioButton;

namespace vorten {

class TDataEdit;

class TSaveAttributesDialog : public QDialog {
  Q_OBJECT
public:
  explicit TSaveAttributesDialog(QWidget* parent = nullptr);

  /// The entries; valid after the dialog ended with OK.
  TPictureAttributes Attributes() const;

  TDataEdit* HeightField() const { return fHeight; }
  TDataEdit* WidthField() const { return fWidth; }
  TDataEdit* ResolutionField() const { return fResolution; }
  QRadioButton* ColourButton(TPictureColours colours) const;

  /// OK: closes with Accepted when every field passes its check.
  void TryAccept();

private:
  TDataEdit* fHeight;
  TDataEdit* fWidth;
  TDataEdit* fResolution;
  std::array<QRadioButton*, 5> fColours{};
};

}  // namespace vorten
