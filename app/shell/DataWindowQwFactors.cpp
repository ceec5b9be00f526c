// VORTEN desktop program: the Q-w factors window ("Enter Modifications Factors for Tip
// Resistance").
#include "app/commands/ProjectCommands.h"
#include "app/shell/DataWindow.h"
#include "base/view/DataEdit.h"

namespace vorten {

namespace {

class TQwFactorsWindow : public TDataWindow {
public:
  // Both fields accept any number from -TDataEdit::kMax to TDataEdit::kMax. They start at 1, which
  // is what a new window shows until Load replaces it with the stored factors.
  explicit TQwFactorsWindow(IDataWindowHost& host)
      : TDataWindow(host, TDataWindowKind::QwFactors, QStringLiteral("Enter Modifications Factors for Tip Resistance"),
                    QStringLiteral("frmQwFactors")),
        fQ(AddNumber(QStringLiteral("DataQfactor"), QStringLiteral("&Q-multiplier"), {}, -TDataEdit::kMax,
                     TDataEdit::kMax)),
        fW(AddNumber(QStringLiteral("Datawfactor"), QStringLiteral("w-&multiplier"), {}, -TDataEdit::kMax,
                     TDataEdit::kMax)) {
    fQ->SetNumber(1);
    fW->SetNumber(1);
  }

  void Load() override {
    // The record is fetched again from the commands on each activation, so a project replaced by
    // New or Open is read rather than an old one.
    const TQwFactors factors = Commands().QwFactors();
    fQ->SetNumber(factors.Q);
    fW->SetNumber(factors.W);
  }

protected:
  bool Store() override {
    // The stored record is read first and only Q and W are overwritten, so whatever else it holds
    // is stored back unchanged.
    TQwFactors factors = Commands().QwFactors();
    StoreNumber(*fQ, factors.Q);
    StoreNumber(*fW, factors.W);
    // The window's answer is whatever StoreQwFactors returns.
    return Commands().StoreQwFactors(factors);
  }

private:
  TDataEdit* fQ;
  TDataEdit* fW;
};

}  // namespace

// Each call builds a new window on the heap and hands it to the caller.
TDataWindow* CreateQwFactorsWindow(IDataWindowHost& host) { return new TQwFactorsWindow(host); }

}  // namespace vorten
