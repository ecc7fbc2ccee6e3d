// A quit chosen in one window while another window's own dialog is up (its close
// question, its save dialog, its print dialog, its printing). Each dialog is the real
// one, run on the offscreen screen, and the quit comes from inside it as a user's would:
// the document window the dialog belongs to stays until the dialog ends, the dialog's
// answer stands, and the quit goes on after it, asking nothing twice.
#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <iterator>
#include <string>
#include <vector>

#include "document/MenusFixture.h"
#include "platform/Printing.h"
#include "storage/ListDocumentReader.h"
#include "transfer/ListWinExport.h"

namespace {

using zelvotest::Dialogs;

constexpr int kStepMs = 20000;

// The shown dialog of this kind, or null.
template <class Dialog>
Dialog* Shown() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<Dialog*>(w); d && d->isVisible()) return d;
  return nullptr;
}

void Press(QMessageBox& box, const std::string& caption) {
  for (QAbstractButton* b : box.buttons())
    if (b->text().toStdString() == caption) return b->click();
  ADD_FAILURE() << "no button " << caption;
}

// A file's rows as the reader gives them back, cells joined by "|".
std::vector<std::string> SavedRows(const std::string& path) {
  const ListDocumentRead read = LoadListDocument(path);
  EXPECT_TRUE(read) << path;
  std::vector<std::string> rows;
  const ListDocument& doc = read.document;
  for (size_t r = 0; r < doc.RowCount(); ++r) {
    std::string row;
    for (size_t c = 0; c < doc.ColumnCount(); ++c)
      row += (c ? "|" : "") + std::string(doc.Cell(r * doc.ColumnCount() + c));
    rows.push_back(row);
  }
  return rows;
}

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class QuitUnderDialogTest : public rowcol::DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    gPgSet.clear();
    for (const char* name : {"a.zlv", "b.zlv"}) {
      NewDoc({"名前", "メモ"}, 2);
      SaveAs(Path(name));
      saved_[name] = Bytes(Path(name));
    }
    // Each new program below starts as it does for a user who has run it before.
    app->SavePref();
  }
  void TearDown() override {
    fw::PrintJob::CancelHook() = nullptr;
    DocTest::TearDown();
  }

  std::string Path(const std::string& name) const { return Folder() + "/" + name; }

  // A new program with a.zlv and b.zlv as first saved open, a.zlv in front.
  void OpenBoth() {
    Restart();
    for (const char* name : {"a.zlv", "b.zlv"}) {
      WriteFile(name, saved_[name]);
      Dialogs().ExpectFile("OpenDialog", Path(name));
      Choose("FileOpen");
    }
    a_ = &Doc(0), b_ = &Doc(1);
    a_->Show();
  }

  // The user brings the other window to the front and quits from it.
  void QuitFromB() {
    b_->Show();
    app->ChooseMenuItem("FileQuit");
  }

  // Runs the dialog for real; once it is up, the user does the rest.
  static void RunForReal(fw::ModalDialog& d, std::function<void()> user) {
    QTimer::singleShot(0, std::move(user));
    d.RunReal();
    d.answered = true;
  }

  bool QuitEnded() {
    return QTest::qWaitFor([&] { return app->QuitDone() || !app->Quitting(); }, kStepMs);
  }

  ListWin* a_ = nullptr;
  ListWin* b_ = nullptr;
  std::map<std::string, std::string> saved_;
};

// The close question of a changed a.zlv is up when the quit comes: that question
// answers for the quit, once.
TEST_F(QuitUnderDialogTest, AQuitUnderACloseQuestionIsSettledByItsAnswer) {
  const std::vector<std::string> before = SavedRows(Path("a.zlv"));
  const std::string bBytes = Bytes(Path("b.zlv"));
  const struct {
    const char* answer;
    bool quits;
    std::vector<std::string> kept;  // a.zlv's rows on disk afterwards
  } cases[] = {
      {"保存する", true, {"0,0|0,1", "1,0|1,1", "|"}},
      {"保存しない", true, before},
      {"キャンセル", false, before},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    OpenBoth();
    Choose("TableAddRow");
    ASSERT_TRUE(a_->Modified());

    int questions = 0;
    Dialogs().Expect("MessageDialog", [&](fw::ModalDialog& d) {
      ++questions;
      RunForReal(d, [&] {
        QuitFromB();
        QMessageBox* box = Shown<QMessageBox>();
        ASSERT_NE(box, nullptr);
        Press(*box, c.answer);
      });
    });
    a_->Show();
    Choose("FileClose");
    ASSERT_TRUE(QuitEnded());
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(app->QuitDone(), c.quits);
    EXPECT_EQ(a_->IsClosed(), c.quits);
    EXPECT_EQ(b_->IsClosed(), c.quits);
    EXPECT_EQ(SavedRows(Path("a.zlv")), c.kept);
    EXPECT_EQ(Bytes(Path("b.zlv")), bBytes);
    if (!c.quits) {
      // The cancelled quit left the change in its window, and a later quit asks again.
      EXPECT_TRUE(a_->Modified());
      Dialogs().ExpectMessage(0);  // 保存しない
      EXPECT_TRUE(app->ChooseMenuItem("FileQuit"));
    }
    EXPECT_EQ(Dialogs().Pending(), 0u);
  }
}

// While the quit waits for a.zlv's close question, another window's dialog is opened and
// closed with its close box, which hides it: that is no answer of a document's, and the
// quit still ends with 保存しない.
TEST_F(QuitUnderDialogTest, ADialogClosedWithItsCloseBoxLeavesTheWaitingQuitToTheQuestion) {
  for (const char* item : {"FileImport", "EditPref"}) {
    SCOPED_TRACE(item);
    OpenBoth();
    Choose("TableAddRow");
    const std::vector<std::string> before = SavedRows(Path("a.zlv"));
    bool hidden = false;
    Dialogs().Expect("MessageDialog", [&](fw::ModalDialog& d) {
      RunForReal(d, [&] {
        QuitFromB();
        Dialogs().Expect("Window", [&](fw::ModalDialog& shown) {
          fw::Window& dialog = static_cast<fw::WindowModal&>(shown).window;
          EXPECT_FALSE(dialog.TryClose());
          hidden = !dialog.Visible();
          shown.answered = true;
        });
        Choose(item);
        QMessageBox* box = Shown<QMessageBox>();
        ASSERT_NE(box, nullptr);
        Press(*box, "保存しない");
      });
    });
    a_->Show();
    Choose("FileClose");
    ASSERT_TRUE(QuitEnded());
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(app->QuitDone());
    EXPECT_TRUE(a_->IsClosed());
    EXPECT_TRUE(b_->IsClosed());
    EXPECT_EQ(SavedRows(Path("a.zlv")), before);
    EXPECT_EQ(Dialogs().Pending(), 0u);
  }
}

// a.zlv's save dialog for a text export: the quit waits for the file, then asks about
// the changed b.zlv.
TEST_F(QuitUnderDialogTest, AQuitUnderASaveDialogWaitsForTheExport) {
  const std::string exported = Path("a.txt");
  OpenBoth();
  b_->Show();
  Choose("TableAddRow");
  a_->Show();
  Dialogs().Expect("Window", [](fw::ModalDialog& d) {
    static_cast<class ListWinExport&>(static_cast<fw::WindowModal&>(d).window).Save.Push();
    d.answered = true;
  });
  bool askedUnder = false;
  Dialogs().Expect("SaveDialog", [&](fw::ModalDialog& d) {
    RunForReal(d, [&] {
      QuitFromB();
      askedUnder = Dialogs().Pending() == 0;
      QFileDialog* dialog = Shown<QFileDialog>();
      ASSERT_NE(dialog, nullptr);
      EXPECT_FALSE(a_->IsClosed());
      dialog->selectFile(QString::fromStdString(exported));
      static_cast<QDialog*>(dialog)->accept();
    });
  });
  Dialogs().ExpectMessage(0);  // b.zlv's question, after the export: 保存しない
  Choose("FileExport");
  ASSERT_TRUE(QuitEnded());
  EXPECT_FALSE(askedUnder);
  EXPECT_TRUE(app->QuitDone());
  EXPECT_NE(Bytes(exported).find("名前"), std::string::npos);
  EXPECT_EQ(SavedRows(Path("b.zlv")), (std::vector<std::string>{"0,0|0,1", "1,0|1,1"}));
}

// a.zlv's print dialog, and then its printing: the quit waits for the dialog and for
// the whole job.
TEST_F(QuitUnderDialogTest, AQuitUnderThePrintDialogOrThePrintingWaitsForTheJob) {
  gPref[27] = 111, gPref[28] = 1, gPref[29] = 1, gPref[30] = 0;
  for (const bool inDialog : {true, false}) {
    SCOPED_TRACE(inDialog ? "print dialog" : "printing");
    OpenBoth();
    for (int r = 0; r < 120; ++r) a_->ListAddRow(rowcol::Tabbed({"r" + std::to_string(r), "りんご"}));
    a_->wChanged(false);
    const std::string pdf = Path("a.pdf");
    int sheets = 0;
    bool closedWhilePrinting = false;
    fw::PrintJob::CancelHook() = [&](int done) {
      sheets = done;
      if (done == 1) QuitFromB();
      closedWhilePrinting = closedWhilePrinting || a_->IsClosed();
      zelvotest::ProcessEvents();
      return false;
    };
    Dialogs().Expect("PrintDialog", [&](fw::ModalDialog& d) {
      if (!inDialog) return dynamic_cast<fw::PrintDialog&>(d).ChoosePdf(pdf);
      RunForReal(d, [&] {
        QuitFromB();
        QPrintDialog* dialog = Shown<QPrintDialog>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(a_->IsClosed());
        dialog->reject();
      });
    });
    Choose("FilePrint");
    ASSERT_TRUE(QuitEnded());
    EXPECT_TRUE(app->QuitDone());
    EXPECT_TRUE(a_->IsClosed());
    if (!inDialog) {
      EXPECT_FALSE(closedWhilePrinting);
      EXPECT_GE(sheets, 3);
      EXPECT_TRUE(std::filesystem::exists(pdf));
    }
  }
}

}  // namespace
