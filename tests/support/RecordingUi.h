// Test provider of boxes and dialogs: records every text a user would see and answers
// from queues, so widget tests never block. Install it for the life of a test:
//   RecordingUi ui;            // installed on construction, removed on destruction
//   ui.saveNames.push_back("/tmp/x.vt4d");
//   ... EXPECT_EQ(ui.messages, (QStringList{"..."}));
#pragma once

#include <QPrinter>
#include <QStringList>
#include <deque>

#include "base/view/UiProvider.h"

namespace vorten::test {

class RecordingUi : public ui::IUiProvider {
public:
  RecordingUi() { ui::SetUiProvider(this); }
  ~RecordingUi() override { ui::SetUiProvider(nullptr); }
  RecordingUi(const RecordingUi&) = delete;
  RecordingUi& operator=(const RecordingUi&) = delete;

  QStringList messages;             ///< texts of information boxes, in order
  QStringList questions;            ///< texts of question boxes, in order
  QStringList dialogs;              ///< captions of file dialogs, in order
  std::deque<ui::TAnswer> answers;  ///< answers to questions (Cancel when empty)
  std::deque<QString> openNames;    ///< answers to open dialogs (cancelled when empty)
  std::deque<QString> saveNames;    ///< answers to save dialogs (cancelled when empty)
  QString printToPdf;               ///< print dialogs print to this PDF file; empty: cancelled
  bool acceptPageSetup = true;

  void Information(QWidget*, const QString& text) override { messages << text; }
  ui::TAnswer Question(QWidget*, const QString& text, bool withCancel) override {
    questions << text;
    if (answers.empty()) return withCancel ? ui::TAnswer::Cancel : ui::TAnswer::No;
    const ui::TAnswer a = answers.front();
    answers.pop_front();
    return a;
  }
  QString OpenFileName(QWidget*, const QString& caption, const QString&, const QString&) override {
    dialogs << caption;
    return take(openNames);
  }
  QString SaveFileName(QWidget*, const QString& caption, const QString&, const QString&, const QString&) override {
    dialogs << caption;
    return take(saveNames);
  }
  bool PrintDialog(QWidget*, QPrinter& printer) override {
    if (printToPdf.isEmpty()) return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printToPdf);
    return true;
  }
  bool PageSetupDialog(QWidget*, QPrinter&) override { return acceptPageSetup; }

private:
  static QString take(std::deque<QString>& queue) {
    if (queue.empty()) return {};
    QString s = queue.front();
    queue.pop_front();
    return s;
  }
};

}  // namespace vorten::test
