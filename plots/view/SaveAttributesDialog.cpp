// VORTEN plot views: "Save Attributes".
#include "plots/view/SaveAttributesDialog.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

#include "base/view/DataEdit.h"

namespace vorten {

namespace {

// Makes one numeric entry field with an object name, the whole-number rule and its limits; the
// starting value is placed only after the limits are set.
TDataEdit* NewField(QWidget* parent, const char* name, long double value, long double minimum, long double maximum,
                    bool integerOnly) {
  auto* field = new TDataEdit(parent);
  field->setObjectName(QString::fromLatin1(name));
  field->SetIntegerOnly(integerOnly);
  field->SetMaxVal(maximum);
  field->SetMinVal(minimum);
  field->SetNumber(value);
  return field;
}

}  // namespace

// The window flags keep a title bar while leaving out the default window buttons. The resolution's
// upper limit is the largest int, so Attributes can convert the entry to an int without overflow.
TSaveAttributesDialog::TSaveAttributesDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      fHeight(NewField(this, "deHeight", 4, 2, TDataEdit::kMax, false)),
      fWidth(NewField(this, "deWidth", 6, 2, TDataEdit::kMax, false)),
      fResolution(NewField(this, "dePPI", 72, 10, 2147483647, true)) {
  setObjectName(QStringLiteral("dlgFormat"));
  setWindowTitle(tr("Save Attributes"));

  auto* fields = new QFormLayout;
  fields->addRow(tr("&Height (in)"), fHeight);
  fields->addRow(tr("&Width (in)"), fWidth);
  fields->addRow(tr("&Pixels Per Inch"), fResolution);

  auto* group = new QGroupBox(tr("Colors"), this);
  auto* choices = new QVBoxLayout(group);
  const char* const names[] = {"rbBW", "rb16", "rb256", "rbHigh", "rbTrue"};
  const QString captions[] = {tr("&Black and White"), tr("1&6 Colors"), tr("25&6 Colors"), tr("Hi&gh Color (16 bit)"),
                              tr("&True Color (24 bit)")};
  // Buttons are made in the order of TPictureColours, because ColourButton and Attributes both
  // index fColours by the enum's value.
  for (std::size_t i = 0; i < fColours.size(); ++i) {
    fColours[i] = new QRadioButton(captions[i], group);
    fColours[i]->setObjectName(QString::fromLatin1(names[i]));
    choices->addWidget(fColours[i]);
  }
  // The starting choice matches the Colours default of TPictureAttributes.
  ColourButton(TPictureColours::Colours16)->setChecked(true);

  auto* ok = new QPushButton(tr("OK"), this);
  auto* cancel = new QPushButton(tr("Cancel"), this);
  // Enter is OK: on a colour choice through the default button, in a field through the
  // filter below (the field itself would only check its entry).
  ok->setAutoDefault(false);
  ok->setDefault(true);
  cancel->setAutoDefault(false);
  // Each field is watched by eventFilter, so Enter typed in a field reaches TryAccept.
  for (TDataEdit* field : {fHeight, fWidth, fResolution}) field->installEventFilter(this);
  connect(ok, &QPushButton::clicked, this, &TSaveAttributesDialog::TryAccept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(fields);
  layout->addWidget(group);
  layout->addLayout(buttons);
  setMinimumWidth(300);
  // Focus starts in the height field with its text selected, so typing replaces the entry.
  fHeight->setFocus();
  fHeight->selectAll();
}

namespace {

// The resolution of pictures meant for reports.
constexpr int kReportPixelsPerInch = 300;

}  // namespace

// Only the resolution and the colour choice change; height and width keep what was entered. For
// example, a PNG gets 300 ppi in true colour, while a bitmap from a 96 ppi window gets 96 ppi and
// 16 colours.
void TSaveAttributesDialog::SetPictureDefaults(TPictureFormat format, int windowPixelsPerInch) {
  const bool bitmap = format == TPictureFormat::Bmp;
  fResolution->SetNumber(bitmap ? windowPixelsPerInch : kReportPixelsPerInch);
  ColourButton(bitmap ? TPictureColours::Colours16 : TPictureColours::TrueColour)->setChecked(true);
  fHeight->setFocus();
  fHeight->selectAll();
}

// Return and keypad Enter run TryAccept and are consumed, so the field never sees them. Every
// other event goes on to QDialog.
bool TSaveAttributesDialog::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      TryAccept();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Valid for the five TPictureColours values, which map one to one onto fColours.
QRadioButton* TSaveAttributesDialog::ColourButton(TPictureColours colours) const {
  return fColours[static_cast<std::size_t>(colours)];
}

TPictureAttributes TSaveAttributesDialog::Attributes() const {
  TPictureAttributes attributes;
  attributes.HeightInches = static_cast<double>(fHeight->Number());
  attributes.WidthInches = static_cast<double>(fWidth->Number());
  // The field holds whole numbers only; rounding absorbs any remaining fraction from the long
  // double.
  attributes.PixelsPerInch = static_cast<int>(std::nearbyint(fResolution->Number()));
  // The radio buttons share one group, so at most one is checked; if none is checked, the
  // 16-colour default is kept.
  for (std::size_t i = 0; i < fColours.size(); ++i)
    if (fColours[i]->isChecked()) attributes.Colours = static_cast<TPictureColours>(i);
  return attributes;
}

void TSaveAttributesDialog::TryAccept() {
  // Fields are checked in order, and the first one whose check fails stops the loop, leaving the
  // dialog open.
  for (TDataEdit* field : {fHeight, fWidth, fResolution})
    if (!field->CloseQuery()) return;
  accept();
}

}  // namespace vorten
