// VORTEN desktop program: the About box.
#include "app/shell/AboutBox.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtGlobal>

#include "app/shell/ShellResources.h"
#include "engine/include/vorten/version.h"

namespace vorten {

// Builds the dialog in one pass: an icon column on the left and a text column beside it, with a
// single OK button below. Each label and the button get an object name, which lookups by
// objectName can use.
TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("AboutBox"));
  // Comes before the icon label reads its picture from the ":/" resource path below.
  InitShellResources();
  setWindowTitle(QStringLiteral("About VORTEN"));

  auto* icon = new QLabel(this);
  icon->setPixmap(QIcon(QStringLiteral(":/icons/vorten.svg")).pixmap(64, 64));
  icon->setAlignment(Qt::AlignTop);

  auto* name = new QLabel(QStringLiteral("VORTEN"), this);
  name->setObjectName(QStringLiteral("ProductName"));
  QFont big = name->font();
  // Scales the label's default size by 1.6; for example, 9 pt becomes 14.4 pt.
  big.setPointSizeF(big.pointSizeF() * 1.6);
  big.setBold(true);
  name->setFont(big);

  auto* version = new QLabel(QStringLiteral("Version %1").arg(QString::fromUtf8(kVersionText)), this);
  version->setObjectName(QStringLiteral("Version"));
  auto* description = new QLabel(QString::fromUtf8(kProgramDescription), this);
  description->setObjectName(QStringLiteral("Comments"));
  description->setWordWrap(true);
  // QT_VERSION_STR is the Qt version the program was compiled against, and qVersion() is the
  // library loaded at run time, so the two can differ.
  auto* platform = new QLabel(QStringLiteral("Built with Qt %1, running on Qt %2.")
                                  .arg(QString::fromUtf8(QT_VERSION_STR), QString::fromUtf8(qVersion())),
                              this);
  platform->setObjectName(QStringLiteral("QtVersion"));

  auto* texts = new QVBoxLayout;
  texts->addWidget(name);
  texts->addWidget(version);
  texts->addSpacing(8);
  texts->addWidget(description);
  texts->addSpacing(8);
  texts->addWidget(platform);
  // The stretch keeps the texts at the top when the column is taller than they need.
  texts->addStretch(1);

  auto* top = new QHBoxLayout;
  top->addWidget(icon);
  top->addSpacing(12);
  // Stretch factor 1 gives the text column all the width left beside the icon.
  top->addLayout(texts, 1);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OKButton"));
  // Only accepted is connected; Escape still closes through QDialog's own reject.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(buttons);
  // Only the width is fixed. The word-wrapped description sets the height within it.
  setFixedWidth(440);
}

}  // namespace vorten
