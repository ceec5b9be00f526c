// VORTEN desktop program: the project-title window ("Project Title").
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include "app/commands/ProjectCommands.h"
#include "app/project/ProgramData.h"
#include "app/shell/DataWindow.h"

namespace vorten {

namespace {

// A data window for three texts of the project: its title line, the designer's name and a date.
// Each is a plain line edit laid out in the window's form.
class TTitleWindow : public TDataWindow {
public:
  explicit TTitleWindow(IDataWindowHost& host)
      : TDataWindow(host, TDataWindowKind::Title, QStringLiteral("Project Title"), QStringLiteral("dlgTitle")),
        fTitle(new QLineEdit(Content())),
        fName(new QLineEdit(Content())),
        fDate(new QLineEdit(Content())) {
    fTitle->setObjectName(QStringLiteral("TitleMemo"));
    fTitle->setMaxLength(kTitleLength);  // the deck's title line
    // The title field is wide enough for sixty 'n' characters in the current font. The name and
    // date fields take half and a third of that width.
    fTitle->setMinimumWidth(fTitle->fontMetrics().horizontalAdvance(QString(60, QLatin1Char('n'))));
    fName->setObjectName(QStringLiteral("DataEdit1"));
    fDate->setObjectName(QStringLiteral("DataEdit2"));
    fName->setMinimumWidth(fTitle->minimumWidth() / 2);
    fDate->setMinimumWidth(fTitle->minimumWidth() / 3);

    // The ampersand marks each label's shortcut key, and setBuddy moves the focus to the field
    // when that key is pressed.
    auto* prompt = new QLabel(QStringLiteral("&Enter line of text for project description:"), Content());
    prompt->setBuddy(fTitle);
    Form()->addRow(prompt);
    Form()->addRow(fTitle);
    auto* nameLabel = new QLabel(QStringLiteral("&Name of the Designer : "), Content());
    nameLabel->setBuddy(fName);
    Form()->addRow(nameLabel, fName);
    auto* dateLabel = new QLabel(QStringLiteral("&Date : "), Content());
    dateLabel->setBuddy(fDate);
    Form()->addRow(dateLabel, fDate);
  }

  void Load() override {
    const TProjectTitle title = Commands().Title();
    fTitle->setText(QString::fromStdString(title.Title));
    fName->setText(QString::fromStdString(title.Designer));
    // An empty stored date leaves the date field's current text in place instead of clearing it.
    if (!title.Date.empty()) fDate->setText(QString::fromStdString(title.Date));
  }

protected:
  bool Store() override {
    // The braced record is filled in the order title, name, date. The window's answer is what
    // StoreTitle returns.
    return Commands().StoreTitle(
        {fTitle->text().toStdString(), fName->text().toStdString(), fDate->text().toStdString()});
  }

private:
  QLineEdit* fTitle;
  QLineEdit* fName;
  QLineEdit* fDate;
};

}  // namespace

TDataWindow* CreateTitleWindow(IDataWindowHost& host) { return new TTitleWindow(host); }

}  // namespace vorten
