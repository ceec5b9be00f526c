// VORTEN plot views: the active-curve dialog ("Active Curves") of a plot window.
//
// One entry per curve of the plot: its state (" yes : " or " no  : "), three blanks and
// its name. A double click (or Space) flips an entry; the buttons flip the selected
// entries or set all of them. The window applies the states only when the dialog ends
// with OK: an inactive curve has no legend entry, no menu entry and is never drawn.
#pragma once

#include <QDialog>
#include <QStringList>
#include <vector>

class QListWidget;

namespace vorten {

class TActiveLinesDialog : public QDialog {
  Q_OBJECT
public:
  TActiveLinesDialog(const QStringList& names, const std::vector<bool>& active, QWidget* parent = nullptr);

  /// The state of every curve as the dialog shows it.
  const std::vector<bool>& States() const { return fStates; }

  QListWidget* List() const { return fList; }

  /// Flips the selected entries.
  void FlipSelected();
  /// Sets every entry.
  void SetAll(bool active);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void Flip(int row);
  void ShowEntry(int row);

  QStringList fNames;
  std::vector<bool> fStates;
  QListWidget* fList;
};

}  // namespace vorten
