// VORTEN plot views: "Save Attributes", the size, resolution and colours of a picture.
//
// Height and width in inches (at least 2), pixels per inch (a whole number, 10 to
// 2147483647) and the colour choice (16 colours at first), the numbers in the program's
// numeric entry fields (TDataEdit). OK, or Enter anywhere in the dialog, checks the three
// fields first; the picture's size in pixels is round(ppi * inches) on each side.
//
// The defaults follow the kind of picture (SetPictureDefaults): a PNG picture, an SVG
// drawing and a PDF document are made for reports, at 300 pixels per inch in true colour;
// a bitmap keeps the resolution of the window and 16 colours.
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

  /// The defaults for a picture of this kind: 300 pixels per inch and true colour for PNG,
  /// SVG and PDF; the window's resolution and 16 colours for a bitmap.
  void SetPictureDefaults(TPictureFormat format, int windowPixelsPerInch);

  /// The entries; valid after the dialog ended with OK.
  TPictureAttributes Attributes() const;

  TDataEdit* HeightField() const { return fHeight; }
  TDataEdit* WidthField() const { return fWidth; }
  TDataEdit* ResolutionField() const { return fResolution; }
  QRadioButton* ColourButton(TPictureColours colours) const;

  /// OK: closes with Accepted when every field passes its check.
  void TryAccept();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  TDataEdit* fHeight;
  TDataEdit* fWidth;
  TDataEdit* fResolution;
  std::array<QRadioButton*, 5> fColours{};
};

}  // namespace vorten
