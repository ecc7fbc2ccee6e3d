// The key-assignment dialog as a user works it: a row chosen, "キー取得", the chord held
// until the capture ends, the refusals, sorting by a heading, and what 保存, キャンセル and
// the close box hand back to the keys a document window answers to.
#include <QApplication>
#include <QTest>

#include <functional>
#include <set>

#include "document/MenusFixture.h"
#include "platform/KeyCodes.h"
#include "platform/WindowModal.h"
#include "prefs/ShortCutDlg.h"

namespace {

using rowcol::ExpectCaution;
using zelvotest::Dialogs;
using Dlg = class ShortCutDlg;

const std::array<int32_t, 11> kDefaults = {1139, 3187, 3191, 1143, 4132, 36, 4144, 48, 0, 0, 0};

class HeldKeys {
 public:
  explicit HeldKeys(std::set<int32_t> codes) {
    fw::Keyboard::SetKeyStateHook([codes](int32_t code) { return codes.count(code) > 0; });
  }
  ~HeldKeys() { fw::Keyboard::SetKeyStateHook(nullptr); }
};

class ShortCutDlgTest : public rowcol::DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    gKeyCode = kDefaults;
  }

  // Chooses the Edit menu's item and works the dialog while it is shown.
  void WorkDialog(const std::function<void(Dlg&)>& work) {
    Dialogs().Expect("Window", [work](fw::ModalDialog& d) {
      auto& dlg = dynamic_cast<Dlg&>(static_cast<fw::WindowModal&>(d).window);
      work(dlg);
      d.answered = true;
    });
    Choose("EditKey");
    EXPECT_EQ(Dialogs().Pending(), 0u);
  }

  static void ClickRow(Dlg& dlg, int row) {
    // Below the frame and the strip of headings.
    zelvotest::Click(dlg.ListBox1, 30, 1 + 18 + dlg.ListBox1.RowTop(row) + 8);
  }
  static void ClickHeading(Dlg& dlg, int column) {
    zelvotest::Click(dlg.ListBox1, dlg.ListBox1.ColumnLeft(column) + 30, 8);
  }
  // Captures with these keys held when the wait ends.
  static void Capture(Dlg& dlg, std::set<int32_t> held) {
    dlg.BevelButton1.Push();
    HeldKeys keys(std::move(held));
    dlg.Timer1.SetMode(fw::Timer::ModeOff);  // the wait ends now
    dlg.Timer1_Action();
  }
  static std::vector<std::string> Column(Dlg& dlg, int column) {
    std::vector<std::string> v;
    for (int r = 0; r < dlg.ListBox1.ListCount(); ++r) v.push_back(dlg.ListBox1.Cell(r, column));
    return v;
  }
};

TEST_F(ShortCutDlgTest, AChordHeldUntilTheWaitEndsIsCapturedAndSaved) {
  WorkDialog([](Dlg& dlg) {
    EXPECT_EQ(dlg.Title(), "キーアサイン設定");
    EXPECT_EQ(dlg.ListBox1.Heading(1), "キーアサイン");
    EXPECT_EQ(Column(dlg, 0)[1], "先頭行右端のセルへ移動");
    EXPECT_EQ(Column(dlg, 1), (std::vector<std::string>{
                                  "Ctrl + Home", "Ctrl + Alt + Home", "Ctrl + Alt + End",
                                  "Ctrl + End", "Shift + Return", "Return", "Shift + Tab", "Tab"}));
    EXPECT_EQ(Column(dlg, 2)[4], "4132");
    EXPECT_EQ(dlg.ListBox1.ColumnWidthPixels(2), 0);
    EXPECT_FALSE(dlg.BevelButton1.Enabled());

    ClickRow(dlg, 1);
    ASSERT_EQ(dlg.ListBox1.ListIndex(), 1);
    ASSERT_TRUE(dlg.BevelButton1.Enabled());
    dlg.BevelButton1.Push();
    EXPECT_EQ(dlg.BevelButton1.Caption(), "キーを押し続けて下さい");
    EXPECT_FALSE(dlg.PushButton1.Enabled());
    EXPECT_FALSE(dlg.PushButton2.Enabled());
    EXPECT_EQ(dlg.Timer1.Period(), 2000);
    EXPECT_EQ(dlg.Timer1.Mode(), fw::Timer::ModeSingle);

    // The keys held move nothing in the dialog: no row, no focus, no button.
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Tab, Qt::Key_Return, Qt::Key_Escape, Qt::Key_Space})
      QTest::keyClick(focus, key);
    QTest::keyPress(focus, Qt::Key_End, Qt::ControlModifier | Qt::AltModifier);
    // The capture's own wait, however late a busy machine lets it end.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dlg.Timer1.Mode() == fw::Timer::ModeOff; }, 20000));
    EXPECT_EQ(dlg.ListBox1.ListIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), focus);
    EXPECT_TRUE(dlg.Visible());
    EXPECT_EQ(dlg.ListBox1.Cell(1, 1), "Ctrl + Alt + End");
    EXPECT_EQ(dlg.ListBox1.Cell(1, 2), "3191");
    EXPECT_EQ(dlg.BevelButton1.Caption(), "キー取得");
    EXPECT_TRUE(dlg.PushButton1.Enabled());
    EXPECT_TRUE(dlg.PushButton2.Enabled());
    // Its repeats stay away from 保存 until the chord is let go.
    QTest::keyPress(focus, Qt::Key_Return);
    EXPECT_TRUE(dlg.Visible());
    QTest::keyRelease(focus, Qt::Key_Return);
    QTest::keyRelease(focus, Qt::Key_End, Qt::ControlModifier | Qt::AltModifier);
    QTest::keyRelease(focus, Qt::Key_Control, Qt::AltModifier);
    QTest::keyRelease(focus, Qt::Key_Alt, Qt::NoModifier);

    // Two actions on one chord are refused until one of them is captured again.
    ExpectCaution("キーアサインが重複しています。");
    dlg.PushButton1.Push();
    EXPECT_TRUE(dlg.Visible());
    ClickRow(dlg, 2);
    Capture(dlg, {59, 58, 115});  // Control + Option + Home, now free
    QTest::keyClick(focus, Qt::Key_Return);  // 保存, the default button
    EXPECT_FALSE(dlg.Visible());
  });
  EXPECT_EQ(gKeyCode[1], 3191);
  EXPECT_EQ(gKeyCode[2], 3187);
  EXPECT_EQ(gKeyCode[0], 1139);

  // The document window answers to the new chords at once.
  ListWin& w = NewDoc({"a", "b", "c"}, 5);
  zelvotest::Click(*w.ListBox1, w.ListBox1->ColumnLeft(1) + 6, w.ListBox1->RowTop(2) + 4);
  ASSERT_NE(w.ListBox1->ActiveCell(), nullptr);
  zelvotest::Key(w, "End", zelvotest::Ctrl | zelvotest::Alt);
  EXPECT_EQ(w.Focus().PosCellRow(), 0);
  EXPECT_EQ(w.Focus().PosCellCol(), 2);
  zelvotest::Key(w, "Home", zelvotest::Ctrl | zelvotest::Alt);
  EXPECT_EQ(w.Focus().PosCellRow(), 4);
  EXPECT_EQ(w.Focus().PosCellCol(), 0);

  // The file on disk follows only at quit.
  EXPECT_FALSE(fw::FolderItem(PrefFolder() + "/shortcut").Exists());
}

TEST_F(ShortCutDlgTest, NoChordOrTwoKeysAreRefusedAndAClearedSelectionDropsTheChord) {
  WorkDialog([](Dlg& dlg) {
    ClickRow(dlg, 5);
    for (const std::set<int32_t>& held : std::vector<std::set<int32_t>>{{}, {56}, {0, 1}, {56, 59}}) {
      ExpectCaution("無効なキーアサインです。");
      Capture(dlg, held);
      EXPECT_EQ(dlg.ListBox1.Cell(5, 2), "36");
      EXPECT_EQ(dlg.BevelButton1.Caption(), "キー取得");
      EXPECT_TRUE(dlg.PushButton1.Enabled());
      EXPECT_TRUE(dlg.PushButton2.Enabled());
    }
    // The selection moves during the wait: the chord goes where the selection is then.
    dlg.BevelButton1.Push();
    ClickRow(dlg, 6);
    {
      HeldKeys keys({0});
      dlg.Timer1_Action();
    }
    EXPECT_EQ(dlg.ListBox1.Cell(6, 1), "A");
    EXPECT_EQ(dlg.ListBox1.Cell(5, 2), "36");
    // And without a selection it goes nowhere; the dialog stays usable.
    dlg.BevelButton1.Push();
    dlg.ListBox1.SetListIndex(-1);
    EXPECT_FALSE(dlg.BevelButton1.Enabled());
    {
      HeldKeys keys({1});
      dlg.Timer1_Action();
    }
    EXPECT_EQ(Column(dlg, 2), (std::vector<std::string>{"1139", "3187", "3191", "1143", "4132", "36", "0", "48"}));
    EXPECT_TRUE(dlg.PushButton1.Enabled());
    dlg.PushButton1.Push();
  });
  EXPECT_EQ(gKeyCode[6], 0);
  EXPECT_EQ(gKeyCode[5], 36);
}

TEST_F(ShortCutDlgTest, SortedRowsHandEachActionItsOwnChord) {
  WorkDialog([](Dlg& dlg) {
    ClickRow(dlg, 0);
    ClickHeading(dlg, 0);  // by 処理: the selected action stays selected
    ASSERT_EQ(dlg.ListBox1.Cell(dlg.ListBox1.ListIndex(), 0), "先頭のセルへ移動");
    EXPECT_EQ(Column(dlg, 0).front(), "上のセルへ移動");
    Capture(dlg, {55, 6});  // Command + Z
    ClickHeading(dlg, 0);   // again: the other way round
    EXPECT_EQ(Column(dlg, 0).back(), "上のセルへ移動");
    // The hidden codes sort as numbers.
    dlg.ListBox1.SetColumnSortDirection(2, 1);
    dlg.ListBox1.SetHeadingIndex(2);
    EXPECT_EQ(Column(dlg, 2), (std::vector<std::string>{"36", "48", "518", "1143", "3187", "3191", "4132", "4144"}));
    dlg.PushButton1.Push();
  });
  std::array<int32_t, 11> expected = kDefaults;
  expected[0] = 512 + 6;
  EXPECT_EQ(gKeyCode, expected);
}

// An X keyboard sends Ctrl+C and Ctrl+[ with the characters of Enter and Escape: in the
// list they are chords like any other, and press neither 保存 nor キャンセル.
TEST_F(ShortCutDlgTest, CtrlChordsInTheListPressNoButton) {
  WorkDialog([](Dlg& dlg) {
    ClickRow(dlg, 5);
    QWidget* list = dlg.ListBox1.Peer();
    QTest::sendKeyEvent(QTest::Click, list, Qt::Key_C, QStringLiteral("\x03"), Qt::ControlModifier);
    QTest::sendKeyEvent(QTest::Click, list, Qt::Key_BracketLeft, QStringLiteral("\x1b"), Qt::ControlModifier);
    ASSERT_TRUE(dlg.Visible());
    Capture(dlg, {0});
    QTest::keyClick(list, Qt::Key_Enter);  // 保存
    EXPECT_FALSE(dlg.Visible());
  });
  EXPECT_EQ(gKeyCode[5], 0);
}

TEST_F(ShortCutDlgTest, CancelAndTheCloseBoxKeepEveryChord) {
  for (bool closeBox : {false, true}) {
    WorkDialog([closeBox](Dlg& dlg) {
      for (int row : {0, 3, 7}) {
        ClickRow(dlg, row);
        Capture(dlg, {row});
      }
      if (closeBox) dlg.PeerCloseRequested();
      else dlg.PushButton2.Push();
      EXPECT_FALSE(dlg.Visible());
    });
    EXPECT_EQ(gKeyCode, kDefaults) << closeBox;
  }
  // Saved unchanged, the defaults stay too.
  WorkDialog([](Dlg& dlg) { dlg.PushButton1.Push(); });
  EXPECT_EQ(gKeyCode, kDefaults);
}

TEST_F(ShortCutDlgTest, ButtonsAreDrawnAtTheDialogsTwelvePixels) {
  std::vector<int> sizes;
  WorkDialog([&sizes](Dlg& dlg) {
    for (fw::Control* c : {static_cast<fw::Control*>(&dlg.BevelButton1), static_cast<fw::Control*>(&dlg.PushButton2),
                           static_cast<fw::Control*>(&dlg.PushButton1)})
      sizes.push_back(c->Peer()->font().pixelSize());
    dlg.PushButton2.Push();
  });
  EXPECT_EQ(sizes, (std::vector<int>{12, 12, 12}));
}

}  // namespace
