// VORTEN desktop program: the text-editor choice window ("Control Options").
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/shell/DataWindow.h"
#include "base/view/UiProvider.h"

namespace vorten {

namespace {

// One line holds the editor command, and Browse can fill it. Load reads the host's editor command,
// and Store writes it back through the host.
class TEditorChoiceWindow : public TDataWindow {
public:
  explicit TEditorChoiceWindow(IDataWindowHost& host)
      : TDataWindow(host, TDataWindowKind::EditorChoice, QStringLiteral("Control Options"),
                    QStringLiteral("DlgOptions")),
        fCommand(new QLineEdit(Content())) {
    fCommand->setObjectName(QStringLiteral("EdtWord"));
    // The field is wide enough for 40 'n' characters.
    fCommand->setMinimumWidth(fCommand->fontMetrics().horizontalAdvance(QString(40, QLatin1Char('n'))));
    auto* browse = new QPushButton(QStringLiteral("&Browse..."), Content());
    browse->setObjectName(QStringLiteral("BtnBrowse"));
    browse->setAutoDefault(false);
    auto* label = new QLabel(QStringLiteral("Text &Editor:"), Content());
    label->setBuddy(fCommand);
    auto* row = new QHBoxLayout;
    row->addWidget(fCommand, 1);
    row->addWidget(browse);
    Form()->addRow(label, row);
    connect(browse, &QPushButton::clicked, this, [this] { ui::Guarded(this, [this] { Browse(); }); });
  }

  void Load() override { fCommand->setText(Host().EditorCommand()); }

  void Browse() {
    const QFileInfo current(fCommand->text());
    // A relative or empty command gives the file dialog an empty start folder.
    const QString start = current.isAbsolute() ? current.absolutePath() : QString();
    const QString chosen =
        ui::Ui().OpenFileName(this, QStringLiteral("Text Editor"), start, QStringLiteral("All Files (*)"));
    // A cancelled dialog returns an empty name, which leaves the field as it was.
    if (!chosen.isEmpty()) fCommand->setText(chosen);
  }

protected:
  // Returning false tells the caller that no project value changed.
  bool Store() override {
    Host().SetEditorCommand(fCommand->text());
    return false;  // a program setting, not project data
  }

private:
  QLineEdit* fCommand;
};

}  // namespace

TDataWindow* CreateEditorChoiceWindow(IDataWindowHost& host) { return new TEditorChoiceWindow(host); }

}  // namespace vorten
