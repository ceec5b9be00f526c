// The main window from the keyboard: the access keys of every menu and window (none shared,
// none missing), a refused entry that keeps the menu or the command from going on, the keys
// that close child windows, and what moving through a table leaves of the project's state.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <map>

#include "app/shell/AboutBox.h"
#include "app/shell/DataWindow.h"
#include "tables/ProjectTables.h"
#include "tables/view/TableForm.h"
#include "tables/view/TableGrid.h"
#include "tables/view/TableWindowHost.h"
#include "tests/app/shell/ShellTestSupport.h"

namespace vorten::test {
namespace {

/// The access key of a caption ('&' before it; "&&" is an ampersand), or a null char.
QChar AccessKey(const QString& text) {
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != QLatin1Char('&')) continue;
    if (text[i + 1] == QLatin1Char('&')) {
      ++i;
      continue;
    }
    return text[i + 1].toLower();
  }
  return {};
}

/// What is wrong with the access keys of one place: two entries on one key, an entry
/// without a key. Empty when nothing.
struct Keys {
  std::map<QChar, QString> taken;
  QStringList problems;
  void Add(const QString& caption, bool needsKey = true) {
    const QString shown = QString(caption).replace(QStringLiteral("&&"), QStringLiteral("+"));
    const QChar key = AccessKey(caption);
    if (key.isNull()) {
      if (needsKey) problems << "no key: " + shown;
      return;
    }
    const auto [at, added] = taken.emplace(key, shown);
    if (!added) problems << QStringLiteral("%1 on \"%2\" and \"%3\"").arg(key).arg(at->second, shown);
  }
};

/// The keys of a menu and of each of its submenus (the menu's entries share one set).
void MenuKeys(QMenu* menu, const QString& path, std::vector<std::pair<QString, Keys>>& places) {
  Keys keys;
  for (QAction* entry : menu->actions()) {
    if (entry->isSeparator() || !entry->isVisible() || entry->text().isEmpty()) continue;
    keys.Add(entry->text());
    if (entry->menu()) MenuKeys(entry->menu(), path + " > " + entry->text().remove(QLatin1Char('&')), places);
  }
  places.emplace_back(path, keys);
}

/// The keys of a window: its buttons and the labels of its fields, beside the menu bar's
/// (an MDI child shares the main window's keyboard), leaving out the controls over a
/// table's cells (a layer's button).
Keys WindowKeys(QWidget* window, const Keys& menuBar) {
  Keys keys = menuBar;
  for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
    if (!button->isVisibleTo(window) || button->text().isEmpty()) continue;
    if (qobject_cast<QAbstractItemView*>(button->parentWidget() ? button->parentWidget()->parentWidget() : nullptr))
      continue;
    // A dialog's default button answers Enter.
    const auto* push = qobject_cast<QPushButton*>(button);
    keys.Add(button->text(), !(push && push->isDefault()));
  }
  for (QLabel* label : window->findChildren<QLabel*>())
    if (label->buddy() && label->isVisibleTo(window) && label->buddy()->isEnabled()) keys.Add(label->text());
  return keys;
}

class KeyboardTest : public ShellTest {
protected:
  TMainForm& StartShown(const std::string& argument = {}) {
    TMainForm& main = Start(argument);
    main.show();
    main.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&main));
    return main;
  }
  QMdiSubWindow* Active() { return form->MdiArea()->activeSubWindow(); }
  TTableForm* TableFormIn(QMdiSubWindow* window) {
    return window ? qobject_cast<TTableForm*>(window->widget()) : nullptr;
  }
};

TEST_F(KeyboardTest, NoMenuOrWindowHasTwoEntriesOnOneKeyOrAnEntryWithoutOne) {
  TMainForm& main = StartShown();
  std::vector<std::pair<QString, Keys>> places;
  Keys menuBar;
  for (QAction* top : main.menuBar()->actions()) {
    menuBar.Add(top->text());
    emit top->menu()->aboutToShow();  // the File menu's recent files, the Window menu's list
    MenuKeys(top->menu(), top->text().remove(QLatin1Char('&')), places);
  }
  places.emplace_back(QStringLiteral("menu bar"), menuBar);

  // Every data window, and table windows of each kind: plain, with the chart and the file
  // commands, with drop-downs and buttons over its cells.
  for (const TDataWindowKind kind : {TDataWindowKind::Title, TDataWindowKind::PileProperties,
                                     TDataWindowKind::QwFactors, TDataWindowKind::EditorChoice}) {
    ShowDataWindow(kind, main);
    Settle();
    places.emplace_back(Active()->windowTitle(), WindowKeys(Active(), menuBar));
  }
  TProjectTables& tables = main.Workspace().Tables;
  tables.TblTZDepth2->SetRowCount(2);
  for (TGridTable* table : std::vector<TGridTable*>{tables.D2, tables.TblTipMove, tables.TZCurve(0), tables.TblAE2}) {
    table->Show();
    Settle();
    places.emplace_back(Active()->windowTitle(), WindowKeys(Active(), menuBar));
  }
  TAboutBox about(&main);
  about.show();  // its button becomes the default one
  Settle();
  places.emplace_back(QStringLiteral("About"), WindowKeys(&about, Keys{}));
  about.close();

  for (const auto& [place, keys] : places)
    EXPECT_TRUE(keys.problems.isEmpty()) << place.toStdString() << ": " << keys.problems.join("; ").toStdString();
  main.hide();
}

TEST_F(KeyboardTest, ARefusedEntryKeepsTheMenuClosedAndTheCommandFromRunning) {
  const std::filesystem::path deck = Example("01-driven-pile-clay-english.vt4d");
  TMainForm& main = StartShown(deck.string());
  const std::string saved = ReadBytes(deck);
  Trigger("mSoilLayers");
  Settle();
  TTableForm* layers = TableFormIn(Active());
  ASSERT_NE(layers, nullptr);
  QLineEdit* editor = layers->Grid()->CurrentEditor();
  ASSERT_NE(editor, nullptr);
  editor->setText(QStringLiteral("12*"));

  // Alt+F: the entry's message, and no File menu.
  QTest::keyClick(&main, Qt::Key_F, Qt::AltModifier);
  Settle();
  QMenu* file = main.findChild<QMenu*>("mFile");
  EXPECT_FALSE(file->isVisible()) << "the menu stays closed";
  ASSERT_EQ(ui.messages.size(), 1);
  EXPECT_TRUE(ui.messages[0].startsWith("In \"Soil Layers\", row 1, column \"Bottom of Layer (in)\":\n"))
      << ui.messages[0].toStdString();
  // The offscreen platform leaves the closed menu the active window; a desktop gives the
  // keyboard back to the main window.
  if (QApplication::activeWindow() != &main) QApplication::setActiveWindow(&main);
  Settle();
  EXPECT_EQ(QApplication::focusWidget(), editor) << "back on the entry";

  // A command: the message again, and nothing done.
  Trigger("mTitle");
  Settle();
  EXPECT_FALSE(DataWindowOpen(TDataWindowKind::Title));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
  Settle();
  EXPECT_EQ(ReadBytes(deck), saved);
  EXPECT_EQ(ui.messages.size(), 3);
  EXPECT_EQ(Active(), layers->parentWidget()) << "the entry stays in front";
  EXPECT_EQ(editor->text(), QStringLiteral("12*"));

  // Corrected, both go on.
  editor->setText(QStringLiteral("12*20"));
  Trigger("mTitle");
  Settle();
  EXPECT_TRUE(DataWindowOpen(TDataWindowKind::Title));
  EXPECT_EQ(main.Workspace().Tables.D2->GetFloatValue(soil_layers::kBottom, 0), 240);
  main.hide();
}

TEST_F(KeyboardTest, CtrlF4AndCtrlWCloseTheActiveWindowAndCloseAllLeavesTheOverview) {
  TMainForm& main = StartShown(Example("01-driven-pile-clay-english.vt4d").string());
  const struct {
    const char* command;
    QKeyCombination key;
  } cases[] = {{"mSoilLayers", Qt::CTRL | Qt::Key_F4}, {"mPileProp", Qt::CTRL | Qt::Key_W}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    Trigger(c.command);
    Settle();
    QMdiSubWindow* window = Active();
    ASSERT_NE(window, main.Overview());
    const QString title = window->windowTitle();
    QTest::keyClick(QApplication::focusWidget(), c.key.key(), c.key.keyboardModifiers());
    Settle();
    for (QMdiSubWindow* child : main.MdiArea()->subWindowList()) EXPECT_NE(child->windowTitle(), title);
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join("|").toStdString();
  }
  EXPECT_EQ(Action("mClose")->shortcuts(),
            (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_F4), QKeySequence(Qt::CTRL | Qt::Key_W)}));

  for (const char* command : {"mSoilLayers", "mPileProp", "mTitle"}) Trigger(command);
  Settle();
  EXPECT_EQ(main.MdiArea()->subWindowList().size(), 4);
  Trigger("mCloseAll");
  Settle();
  ASSERT_EQ(main.MdiArea()->subWindowList().size(), 1);
  EXPECT_EQ(main.MdiArea()->subWindowList().front(), main.Overview());
  main.hide();
}

TEST_F(KeyboardTest, AClosedWindowGivesTheFrontBackToTheOneBeforeItAndADataWindowTakesTheTyping) {
  TMainForm& main = StartShown(Example("01-driven-pile-clay-english.vt4d").string());
  for (const char* command : {"mTitle", "mPileProp", "mSoilLayers"}) {
    Trigger(command);
    Settle();
  }
  for (const char* expected : {"Pile Properties", "Project Title"}) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
    Settle();
    ASSERT_NE(Active(), nullptr);
    EXPECT_EQ(Active()->windowTitle(), expected) << "not the first window made, the overview";
  }
  // The title window's field has the keyboard and its text is selected: typing replaces it.
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Typed over"));
  Trigger("mSave");
  EXPECT_EQ(main.Project().Title, "Typed over");

  // A click into the field of a window behind puts the cursor there: nothing is selected.
  auto* title = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(title, nullptr);
  Trigger("mPileProp");
  Settle();
  ASSERT_EQ(Active()->windowTitle(), "Pile Properties");
  QTest::mouseClick(title, Qt::LeftButton, {}, QPoint(title->width() / 2, title->height() / 2));
  Settle();
  EXPECT_EQ(Active()->windowTitle(), "Project Title");
  EXPECT_EQ(QApplication::focusWidget(), title);
  EXPECT_FALSE(title->hasSelectedText());
  main.hide();
}

TEST_F(KeyboardTest, MovingThroughATableOrPastAPropertyNeverMakesNewAskToSave) {
  const std::filesystem::path deck = Example("01-driven-pile-clay-english.vt4d");
  TMainForm& main = StartShown(deck.string());
  // A pile length with more digits than a field shows.
  TPileProperties pile = main.Commands().PileProperties();
  pile.Length = 1000.0L / 3;
  main.Commands().StorePileProperties(pile);
  main.Commands().Save();
  ASSERT_FALSE(main.DataChanged());

  Trigger("mSoilLayers");
  Settle();
  for (Qt::Key key : {Qt::Key_Down, Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down,
                      Qt::Key_Return, Qt::Key_Left})
    QTest::keyClick(QApplication::focusWidget(), key);
  Trigger("mPileProp");  // the pile window shows 333.33333
  Settle();
  Trigger("mTitle");  // and stores it when the title window comes
  Settle();
  EXPECT_FALSE(main.DataChanged());
  EXPECT_FALSE(main.isWindowModified());
  EXPECT_EQ(main.Project().PLength, 1000.0L / 3);
  Trigger("mNew");
  EXPECT_TRUE(ui.questions.isEmpty()) << "New did not ask";
  main.hide();
}

TEST_F(KeyboardTest, TheCaptionMarksUnsavedChanges) {
  const std::filesystem::path deck = Example("01-driven-pile-clay-english.vt4d");
  TMainForm& main = StartShown(deck.string());
  EXPECT_FALSE(main.isWindowModified());
  Trigger("mSoilLayers");
  Settle();
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("250"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  Settle();
  EXPECT_TRUE(main.isWindowModified()) << "an entry in a table";
  Trigger("mSave");
  EXPECT_FALSE(main.isWindowModified());
  Trigger("mDowndrag");
  EXPECT_TRUE(main.isWindowModified()) << "a switch";
  EXPECT_EQ(main.windowHandle()->title(), "VORTEN 2021.4.2 - 01-driven-pile-clay-english.vt4d*");
  main.hide();
}

}  // namespace
}  // namespace vorten::test
