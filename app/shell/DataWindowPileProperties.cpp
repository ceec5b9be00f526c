// VORTEN desktop program: the pile-properties window ("Pile Properties").
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "app/commands/ProjectCommands.h"
#include "app/shell/DataWindow.h"
#include "base/view/DataEdit.h"
#include "base/view/UiProvider.h"

namespace vorten {

namespace {

// Seven numeric fields follow the project's pile properties. The tip field is disabled and shows
// the head coordinate plus the length, updated as either is typed.
class TPilePropertiesWindow : public TDataWindow {
public:
  explicit TPilePropertiesWindow(IDataWindowHost& host)
      : TDataWindow(host, TDataWindowKind::PileProperties, QStringLiteral("Pile Properties"),
                    QStringLiteral("frmMaterial")),
        fLength(AddNumber(QStringLiteral("DataPL"), QStringLiteral("Total Pile &Length"), QStringLiteral("L"),
                          pile_limits::kLength)),
        fHead(AddNumber(QStringLiteral("DataHC"), QStringLiteral("&Pile Head Coord.*"), QStringLiteral("L"),
                        pile_limits::kHeadCoord)),
        fTip(AddNumber(QStringLiteral("DataTC"), QStringLiteral("Pile Tip Coord."), QStringLiteral("L"),
                       -TDataEdit::kMax, 1e6L)),
        fArea(AddNumber(QStringLiteral("DataArea"), QStringLiteral("&Area of Pile Tip"), QStringLiteral("L\u00B2"),
                        pile_limits::kTipArea)),
        fDiameter(AddNumber(QStringLiteral("DataOD"), QStringLiteral("Outer &Diameter"), QStringLiteral("L"),
                            pile_limits::kDiameter)),
        fTolerance(AddNumber(QStringLiteral("DataTol"), QStringLiteral("Tole&rance"), QStringLiteral("L"),
                             pile_limits::kTolerance)),
        fIncrements(AddNumber(QStringLiteral("DataNI"), QStringLiteral("Number of &Increments"), {},
                              pile_limits::kIncrements)) {
    fTip->setEnabled(false);  // shown, never typed: head coordinate plus length
    // These values are shown until the first Load replaces them with the project's own.
    fTolerance->SetNumber(1e-5L);
    fIncrements->SetNumber(50);

    auto* stiffness = new QPushButton(QStringLiteral("&Edit AE vs. Depth Data"), Content());
    stiffness->setObjectName(QStringLiteral("BtnAE"));
    stiffness->setToolTip(QStringLiteral("Enter pile stiffness versus depth"));
    stiffness->setAutoDefault(false);
    Form()->addRow(stiffness);
    auto* notes = new QLabel(QStringLiteral("* Notes for Pile Head Coordinate:\n"
                                            "- Enter (0) if pile head on ground\n"
                                            "- Enter (+) if pile head below ground\n"
                                            "- Enter (-) if pile head above ground"),
                             Content());
    notes->setObjectName(QStringLiteral("lblNotes"));
    Form()->addRow(notes);

    // The AE table is reached through the host's commands at each click, never through a pointer
    // kept from before.
    connect(stiffness, &QPushButton::clicked, this,
            [this] { ui::Guarded(this, [this] { Commands().Workspace().Tables.TblAE2->Show(); }); });
    connect(fLength, &QLineEdit::textChanged, this, [this] { UpdateTip(); });
    // A head entry that ends in '-' leaves the tip at its last sum. For example, while "-" alone
    // is typed, the tip does not change.
    connect(fHead, &QLineEdit::textChanged, this, [this] {
      if (!fHead->text().endsWith(QLatin1Char('-'))) UpdateTip();  // a sign being typed
    });
  }

  void Load() override {
    const int units = Commands().Project().fUnits;
    // The units are set on every field before the numbers are written into them.
    for (TDataEdit* field : {fLength, fHead, fTip, fArea, fDiameter, fTolerance, fIncrements}) field->SetUnits(units);
    const TPileProperties pile = Commands().PileProperties();
    fLength->SetNumber(pile.Length);
    fHead->SetNumber(pile.HeadCoord);
    fDiameter->SetNumber(pile.Diameter);
    fArea->SetNumber(pile.TipArea);
    fTolerance->SetNumber(pile.Tolerance);
    fIncrements->SetNumber(pile.Increments);
    UpdateTip();
  }

protected:
  bool Store() override {
    // The store starts from the project's current values, so a field the user did not type in
    // keeps its value.
    TPileProperties pile = Commands().PileProperties();
    StoreNumber(*fLength, pile.Length);
    StoreNumber(*fHead, pile.HeadCoord);
    StoreNumber(*fDiameter, pile.Diameter);
    StoreNumber(*fArea, pile.TipArea);
    StoreNumber(*fTolerance, pile.Tolerance);
    long double increments = pile.Increments;
    // The count passes through a long double and is rounded only when it changed. For example,
    // 49.6 becomes 50.
    if (StoreNumber(*fIncrements, increments)) pile.Increments = static_cast<int>(std::lround(increments));
    // The result reports whether the project's store changed a value.
    return Commands().StorePileProperties(pile);
  }

private:
  void UpdateTip() {
    try {
      // For example, a head of 2 and a length of 30 show a tip of 32. When either text is no
      // number, Number throws and the tip keeps its last text.
      fTip->setText(fTip->Format(fHead->Number() + fLength->Number()));
    } catch (const EVortenError&) {
      // an entry being typed: the tip shows the last sum
    }
  }

  TDataEdit* fLength;
  TDataEdit* fHead;
  TDataEdit* fTip;
  TDataEdit* fArea;
  TDataEdit* fDiameter;
  TDataEdit* fTolerance;
  TDataEdit* fIncrements;
};

}  // namespace

// The window is created without loading; ShowDataWindow loads it and adds it to the area.
TDataWindow* CreatePilePropertiesWindow(IDataWindowHost& host) { return new TPilePropertiesWindow(host); }

}  // namespace vorten
