// VORTEN plot views: drawing of the elevation view, for the window and for the printer.
//
// PaintElevation draws the profile to scale into a client area: the layers as bands
// hatched by soil kind (sand: vertical silver lines; clay: back-diagonal olive lines), the
// ground line with its marks, the layer labels one text height under each layer's top and
// the pile filled solid over them. The window
// draws in its palette's Base and Text colours, so a dark desktop theme stays readable.
//
// PrintElevation draws the schematic printout on one page: always black on white, the
// layers unhatched and labelled, the pile as a bar hanging from the ground line. Its pixel
// sizes (a pen of 12, ground marks 50 apart and 70 deep) are meant for a 600 dpi page.
#pragma once

#include <QBrush>
#include <QColor>

#include "plots/view/ElevationViewGeometry.h"

class QFont;
class QPainter;
class QPalette;
class QSize;

namespace vorten {

/// The two colours of a drawing: the background and everything drawn on it.
struct TElevationColors {
  QColor Background;
  QColor Foreground;
};

/// The window's colours: the palette's Base and Text.
TElevationColors ScreenColors(const QPalette& palette);
/// Paper and ink.
inline TElevationColors PrintColors() { return {Qt::white, Qt::black}; }

/// Hatch colours of the two soil kinds.
inline QColor SandHatchColor() { return QColor(0xC0, 0xC0, 0xC0); }
inline QColor ClayHatchColor() { return QColor(0x80, 0x80, 0x00); }

/// The hatch of a soil kind's bands: sand or clay.
QBrush HatchBrush(bool sand);
/// The hatch of a soil type's bands: the sand hatch for a sand method, the clay hatch for
/// any other type.
QBrush SoilHatchBrush(int soilType);

/// Draws the profile into a client area of the given size (nothing but the background
/// while the area is empty). With omitHatches the bands are filled with the background.
/// With a hatchScale above 1 the hatching is drawn that many times finer than the screen's
/// patterns, at their pitch in the painter's coordinates (a painter scaled from the screen's
/// 96 to a page's 600 dots per inch takes 6.25).
void PaintElevation(QPainter& painter, const QSize& size, const TElevationGeometry& geometry, bool omitHatches,
                    const TElevationColors& colors, const QFont& font, double hatchScale = 1);

/// Draws the schematic printout on a page of the given size in printer pixels.
void PrintElevation(QPainter& painter, const QSize& page, const TElevationGeometry& geometry, const QFont& font);

}  // namespace vorten
