// VORTEN plot views: the legend editor ("Legend") of a plot window.
//
// It lists the names of all curves of the plot, active or not. The entry selected is
// shown in the edit field in its curve's colour (PlotColors, counted over all curves);
// Enter in the field, or leaving it, puts the text into the entry, and an empty text is
// refused with "The line must have a name!". The buttons do not react to Enter, so Enter
// always commits the field; Esc cancels. The window applies the names only when the
// dialog ends with OK.
#pragma once

#include <QDialog>
#include <QStringList>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace vorten {

class TLineNamesDialog : public QDialog {
  Q_OBJECT
public:
  TLineNamesDialog(const QStringList& names, QWidget* parent = nullptr);

  /// The entries as they stand.
  QStringList Names() const;

  QListWidget* List() const { return fList; }
  QLineEdit* Edit() const { return fEdit; }

private:
  void ShowSelected();
  void CommitEdit();

  QListWidget* fList;
  QLineEdit* fEdit;
  QPushButton* fOk;
  QPushButton* fCancel;
};

}  // namespace vorten
