// A menu of the menu bar opened and closed with real clicks and keys while a cell is
// being edited, on a real display with a window manager. Closing a menu, however it is
// closed, leaves the cell's text history where it was, and Alt pressed alone leaves the
// keyboard in the cell. With the input method on, F10 opens the menus for a user without
// a mouse while nothing is composed, whatever move of the cell the user gave it, and
// converts the reading while something is. These tests need the X server, openbox and
// ibus that tests/ime/run-ime-tests.sh prepares (it sets ZELVO_REAL_IME).
// Keys and clicks go out through xdotool in a separate process while the event loop
// keeps running, and every step waits for what the user would see next.
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "document/MenusFixture.h"
#include "ime/RealImeScene.h"
#include "platform/KeyCodes.h"
#include "platform/qt/Peers.h"
#include "support/RealDisplay.h"

namespace {

constexpr int kStepMs = zelvotest::kRealStepMs;
using zelvotest::RunTool;
using zelvotest::Xdotool;

// What the user reads: the edited cell (or the cell, once its edit has ended) and the
// captions of Undo and Redo in the Edit menu.
struct Seen {
  std::string cell, undo, redo;
  bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& seen) {
  return out << "{\"" << seen.cell << "\", " << seen.undo << ", " << seen.redo << "}";
}

bool Click(const QPoint& global) {
  return Xdotool({"mousemove", QString::number(global.x()), QString::number(global.y()), "click", "1"});
}

enum class Close { Escape, ClickOnTitle, ClickOutside, ChooseUndo };

struct Case {
  const char* name;
  Close close;
  // The cell once the menu is closed: choosing Undo is a step back; anything else
  // leaves the cell as the menu found it.
  const char* after;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// A fault that leaves a menu open must not take the keys of the next test.
void CloseMenuLeftOpen() {
  if (QWidget* menu = QApplication::activePopupWidget()) menu->hide();
}

class RealMenu : public rowcol::DocTest {
 protected:
  void SetUp() override {
    if (!std::getenv("ZELVO_REAL_IME")) GTEST_SKIP() << "needs tests/ime/run-ime-tests.sh";
    DocTest::SetUp();
  }
  void TearDown() override {
    CloseMenuLeftOpen();
    if (std::getenv("ZELVO_REAL_IME")) RunTool("ibus", {"engine", "anthy"});
    DocTest::TearDown();
  }

  // A new document of `columns` columns and `rows` rows, made as a user makes one, its
  // window on screen with the keyboard, and the first cell clicked open.
  void OpenFirstCell(int columns, int rows = 1) {
    Choose("FileNew");
    w_ = &Doc(app->pWcnt - 1);
    w_->Show();
    top_ = fw::qt::WidgetOf(*w_);
    ASSERT_NE(top_, nullptr);
    ASSERT_TRUE(zelvotest::FocusTopLevel(top_));
    for (int c = 0; c < columns; ++c) Choose("TableAddCol");
    for (int r = 0; r < rows; ++r) Choose("TableAddRow");
    // Latin keys pass through the input method's context as they do on a desktop.
    ASSERT_TRUE(RunTool("ibus", {"engine", "xkb:us::eng"}));
    ListBoxEx& grid = *w_->ListBox1;
    ASSERT_TRUE(Click(static_cast<fw::Control&>(grid).Peer()->mapToGlobal(
        QPoint(grid.ColumnLeft(0) + 10, grid.RowTop(0) + 6))));
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid.ActiveCell() != nullptr; }, kStepMs));
  }

  Seen Now() {
    ListBoxEx& grid = *w_->ListBox1;
    app->RefreshMenus();
    fw::CellEditor* editor = grid.ActiveCell();
    return {editor ? editor->Text() : grid.Cell(0, 0), MenuBar1().Item("EditUndo")->Text,
            MenuBar1().Item("EditRedo")->Text};
  }

  // Presses a chord and waits until the user sees its effect.
  Seen Press(const char* chord) {
    const Seen before = Now();
    Xdotool({"key", chord});
    (void)QTest::qWaitFor([&] { return Now() != before; }, kStepMs);
    return Now();
  }

  QPoint EditTitle() {
    auto* bar = top_->findChild<QMenuBar*>();
    if (!bar) return {};
    for (QAction* action : bar->actions())
      if (action->text() == QString::fromUtf8("編集")) return bar->mapToGlobal(bar->actionGeometry(action).center());
    return {};
  }

  // Opens the Edit menu with a click on its title; the open menu, or null with what the
  // program saw in `seen`.
  QMenu* OpenEditMenu(std::string* seen = nullptr) {
    zelvotest::InputTrail trail;
    const QPoint title = EditTitle();
    if (title.isNull() || !Click(title)) return nullptr;
    (void)QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, kStepMs);
    if (seen) *seen = trail.Text();
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
  }

  bool CloseEditMenu(QMenu& menu, Close how) {
    bool sent = false;
    switch (how) {
      case Close::Escape:
        sent = Xdotool({"key", "Escape"});
        break;
      case Close::ClickOnTitle:
        sent = Click(EditTitle());
        break;
      case Close::ClickOutside: {
        const QPoint away = top_->screen()->geometry().bottomRight() - QPoint(10, 10);
        sent = !top_->frameGeometry().contains(away) && Click(away);
        break;
      }
      case Close::ChooseUndo:
        for (QAction* action : menu.actions())
          if (action->text() == QString::fromUtf8("文字入力を取り消す"))
            sent = Click(menu.mapToGlobal(menu.actionGeometry(action).center()));
        break;
    }
    return sent && QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }, kStepMs);
  }

  ListWin* w_ = nullptr;
  QWidget* top_ = nullptr;
};

class RealMenuClose : public RealMenu, public ::testing::WithParamInterface<Case> {};

TEST_P(RealMenuClose, LeavesTheTypingsStepsWhereTheyWere) {
  const Case& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(OpenFirstCell(1));
  ListBoxEx& grid = *w_->ListBox1;
  ASSERT_TRUE(Xdotool({"type", "--delay", "40", "abc"}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Now().cell == "abc"; }, kStepMs)) << Now();
  // One row: Return has nowhere to move the edit to.
  ASSERT_TRUE(Xdotool({"key", "Return"}));
  ASSERT_EQ(Press("ctrl+z").cell, "ab");

  std::string seen;
  QMenu* menu = OpenEditMenu(&seen);
  ASSERT_NE(menu, nullptr) << "the Edit menu did not open: " << seen;
  ASSERT_TRUE(CloseEditMenu(*menu, c.close)) << "the Edit menu did not close";
  ASSERT_TRUE(QTest::qWaitFor([&] { return Now().cell == c.after; }, kStepMs)) << Now();
  EXPECT_NE(grid.ActiveCell(), nullptr) << "closing the menu ended the edit";

  // Every state typed is still a step back, then the click that opened the cell, and
  // the document is as it was before it; Redo brings the typing back.
  std::vector<Seen> back;
  if (std::string(c.after) == "ab") back.push_back({"a", "文字入力を取り消す", "文字入力をやり直す"});
  back.push_back({"", "セルクリックを取り消す", "文字入力をやり直す"});
  back.push_back({"", "一行生成を取り消す", "セルクリックをやり直す"});
  for (const Seen& expected : back) EXPECT_EQ(Press("ctrl+z"), expected);
  EXPECT_EQ(grid.ListCount(), 1);
  EXPECT_EQ(grid.Cell(0, 0), "");

  for (const char* cell : {"", "a", "ab", "abc"}) EXPECT_EQ(Press("ctrl+shift+z").cell, cell);
}

INSTANTIATE_TEST_SUITE_P(RealMenu, RealMenuClose,
                         ::testing::Values(Case{"Escape", Close::Escape, "ab"},
                                           Case{"ClickOnTitle", Close::ClickOnTitle, "ab"},
                                           Case{"ClickOutside", Close::ClickOutside, "ab"},
                                           Case{"ChooseUndo", Close::ChooseUndo, "a"}),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

using RealMenuKeys = RealMenu;

TEST_F(RealMenuKeys, EscapeGivesTheKeyboardBackToTheEditedCell) {
  ASSERT_NO_FATAL_FAILURE(OpenFirstCell(2));
  ListBoxEx& grid = *w_->ListBox1;
  std::string seen;
  QMenu* menu = OpenEditMenu(&seen);
  ASSERT_NE(menu, nullptr) << "the Edit menu did not open: " << seen;
  ASSERT_TRUE(CloseEditMenu(*menu, Close::Escape)) << "the Edit menu did not close";

  // The keys go on into the cell, and Escape is not still down: Tab alone moves the edit
  // to the next cell.
  ASSERT_TRUE(Xdotool({"type", "--delay", "40", "xy"}));
  EXPECT_TRUE(QTest::qWaitFor([&] { return Now().cell == "xy"; }, kStepMs)) << Now();
  ASSERT_TRUE(Xdotool({"key", "Tab"}));
  EXPECT_TRUE(QTest::qWaitFor([&] { return grid.EditColumn() == 1; }, kStepMs));
  EXPECT_EQ(grid.Cell(0, 0), "xy");
}

// Alt pressed and let go on its own, as a stray Alt beside 無変換 is, leaves the keyboard
// in the edited cell, with the input method off and on: the letters typed next land in
// the cell, Return acts in the grid and opens no menu, and every step of the edit is
// still there.
struct AltCase {
  const char* name;
  bool anthy;
  // The cell once "xyz" is typed (and with anthy, committed), and one step back.
  const char* typed;
  const char* stepBack;
};

void PrintTo(const AltCase& c, std::ostream* out) { *out << c.name; }

class RealAltAlone : public RealMenu, public ::testing::WithParamInterface<AltCase> {};

TEST_P(RealAltAlone, LeavesTheKeyboardInTheEditedCell) {
  const AltCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(OpenFirstCell(1, 2));
  ListBoxEx& grid = *w_->ListBox1;
  ASSERT_TRUE(Xdotool({"type", "--delay", "40", "r1"}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Now().cell == "r1"; }, kStepMs)) << Now();
  if (c.anthy) {
    RunTool("ibus", {"engine", "anthy"});  // its exit status says nothing in some versions
    ASSERT_TRUE(zelvotest::KeysHandled());
  }
  zelvotest::InputTrail trail;
  ASSERT_TRUE(Xdotool({"key", "alt"}));
  // Alt is let go, and the program has seen it, before the letters go.
  ASSERT_TRUE(zelvotest::KeysHandled());
  ASSERT_TRUE(Xdotool({"type", "--delay", "40", "xyz"}));
  if (c.anthy) {
    ASSERT_TRUE(Xdotool({"key", "Return"}));
  }
  EXPECT_TRUE(QTest::qWaitFor([&] { return Now().cell == c.typed; }, kStepMs)) << Now() << ": " << trail.Text();
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a menu opened";

  EXPECT_EQ(Press("ctrl+z").cell, c.stepBack);
  EXPECT_EQ(Press("ctrl+shift+z").cell, c.typed);
  ASSERT_TRUE(Xdotool({"key", "Return"}));
  EXPECT_TRUE(QTest::qWaitFor([&] { return grid.ActiveCell() && grid.EditRow() == 1; }, kStepMs))
      << "Return did not move the edit: " << trail.Text();
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "Return opened a menu";
  EXPECT_EQ(grid.Cell(0, 0), c.typed);
}

INSTANTIATE_TEST_SUITE_P(RealMenu, RealAltAlone,
                         ::testing::Values(AltCase{"InputMethodOff", false, "r1xyz", "r1xy"},
                                           AltCase{"Anthy", true, "r1xyz", "r1"}),
                         [](const ::testing::TestParamInfo<AltCase>& info) { return info.param.name; });

// The menus reached from the keyboard alone while anthy is on in hiragana mode and
// composes nothing, the keyboard in an edited cell or in the grid.
class RealMenuFromKeys : public realime::RealImeScene, public ::testing::WithParamInterface<realime::Keyboard> {
 protected:
  void TearDown() override {
    CloseMenuLeftOpen();
    RealImeScene::TearDown();
  }

  // What the user sees of the menus: the open menu's title and its highlighted item.
  static std::string MenuSeen() {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return "";
    QAction* item = menu->activeAction();
    return menu->title().toStdString() + "/" + (item ? item->text().toStdString() : std::string());
  }
  static std::string OpenTitle() { return MenuSeen().substr(0, MenuSeen().find('/')); }

  // F10, then waits until a menu is down.
  static bool OpenWithF10() {
    return Xdotool({"key", "F10"}) && QTest::qWaitFor([] { return !MenuSeen().empty(); }, kStepMs);
  }

  // Presses a key in the open menu and waits until the menu the user sees changes.
  static bool Step(const char* key) {
    const std::string before = MenuSeen();
    return Xdotool({"key", key}) && QTest::qWaitFor([&] { return MenuSeen() != before; }, kStepMs);
  }

  // Every cell as the user reads it, row by row.
  std::vector<std::string> Cells() {
    std::vector<std::string> cells;
    for (int r = 0; r < Grid().ListCount(); ++r)
      for (int c = 0; c < Grid().ColumnCount(); ++c) cells.push_back(Grid().Cell(r, c));
    return cells;
  }
};

// The steps of MenuKeysTest's F10OpensTheFirstMenuAndTheArrowsAndReturnChooseAnItem:
// what this adds is anthy being on, which sees every key first.
TEST_P(RealMenuFromKeys, F10TheArrowsAndReturnChooseAnItem) {
  ASSERT_NO_FATAL_FAILURE(SetScene(GetParam()));
  ASSERT_TRUE(OpenWithF10()) << "F10 opened no menu";
  EXPECT_EQ(OpenTitle(), "ファイル");
  // Right from menu to menu, then down the 表 menu: a bounded number of steps.
  for (int i = 0; i < 8 && OpenTitle() != "表"; ++i) ASSERT_TRUE(Step("Right")) << "Right left " << MenuSeen();
  for (int i = 0; i < 20 && MenuSeen() != "表/全行削除"; ++i) ASSERT_TRUE(Step("Down")) << "Down left " << MenuSeen();
  ASSERT_EQ(MenuSeen(), "表/全行削除");
  ASSERT_TRUE(Xdotool({"key", "Return"}));
  EXPECT_TRUE(QTest::qWaitFor([&] { return Grid().ListCount() == 0; }, kStepMs))
      << Grid().ListCount() << " rows are left";
  EXPECT_EQ(MenuSeen(), "");
  EXPECT_EQ(Grid().ColumnCount(), 3);
  EXPECT_EQ(Grid().Heading(1), "メモ");
}

TEST_P(RealMenuFromKeys, EscapeClosesTheMenuAndLeavesTheDocumentAsItWas) {
  ASSERT_NO_FATAL_FAILURE(SetScene(GetParam()));
  const std::vector<std::string> before = Cells();
  ASSERT_TRUE(OpenWithF10()) << "F10 opened no menu";
  ASSERT_TRUE(Step("Right"));
  ASSERT_TRUE(Xdotool({"key", "Escape"}));
  EXPECT_TRUE(QTest::qWaitFor([] { return MenuSeen().empty(); }, kStepMs)) << "Escape left " << MenuSeen();
  EXPECT_EQ(Cells(), before);
  EXPECT_FALSE(W().Modified());
  if (GetParam() == realime::Keyboard::InCell) {
    EXPECT_TRUE(EditingAt(1, 1)) << "the menu ended the edit";
  }
  // The keyboard is back where it was, with the input method still on.
  EXPECT_EQ(NextLetterComposes(), "");
}

// A letter typed the moment the menu has closed, before the program has looked at the
// display again (a busy machine, a fast typist), is the input method's as any other: it
// comes in with the end of the menu's hold on the keyboard.
TEST_P(RealMenuFromKeys, ALetterTypedAsTheMenuClosesIsComposed) {
  ASSERT_NO_FATAL_FAILURE(SetScene(GetParam()));
  const std::vector<std::string> before = Cells();
  ASSERT_TRUE(OpenWithF10()) << "F10 opened no menu";
  ASSERT_TRUE(zelvotest::KeysHandled());
  // As the menu goes, its end reaches the server, and Escape is let go and the letter
  // typed while the program looks at nothing.
  struct TypeAsItCloses : QObject {
    bool typed = false;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Hide && !typed) {
        zelvotest::FlushToServer();
        QProcess xdotool;
        xdotool.start("xdotool", {"keyup", "Escape", "type", "a"});
        typed = xdotool.waitForFinished(kStepMs) && xdotool.exitCode() == 0;
      }
      return false;
    }
  } typeAsItCloses;
  QWidget* popup = QApplication::activePopupWidget();
  ASSERT_NE(popup, nullptr) << "the menu is not up: " << MenuSeen();
  popup->installEventFilter(&typeAsItCloses);
  zelvotest::Compositions seen;
  qApp->installEventFilter(&seen);
  zelvotest::InputTrail trail;
  ASSERT_TRUE(Xdotool({"keydown", "Escape"}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return MenuSeen().empty() && typeAsItCloses.typed; }, kStepMs))
      << "Escape left " << MenuSeen();
  const bool composed = QTest::qWaitFor([&] { return seen.Saw("あ"); }, kStepMs);
  EXPECT_TRUE(composed) << "the letter gave "
                        << (seen.preedits.empty() ? std::string("no reading") : seen.preedits.back()) << "; "
                        << zelvotest::KeyboardState() << "; " << trail.Text();
  // Escape drops the reading: the document is as it was.
  ASSERT_TRUE(Xdotool({"key", "Escape"}));
  ASSERT_TRUE(zelvotest::KeysHandled());
  qApp->removeEventFilter(&seen);
  EXPECT_EQ(Cells(), before);
  EXPECT_FALSE(W().Modified());
}

// The menus' keys come first: F10 opens the menus even where the user gave it to a move
// of the cell.
TEST_P(RealMenuFromKeys, AnF10AssignedToAMoveStillOpensTheMenus) {
  ASSERT_NO_FATAL_FAILURE(SetScene(GetParam()));
  gKeyCode[0] = fw::ChordCode(Qt::Key_F10, 0);  // 先頭のセルへ移動
  ASSERT_TRUE(OpenWithF10()) << "F10 opened no menu";
  EXPECT_EQ(MenuSeen(), "ファイル/新規");
  ASSERT_TRUE(Xdotool({"key", "Escape"}));
  EXPECT_TRUE(QTest::qWaitFor([] { return MenuSeen().empty(); }, kStepMs)) << "Escape left " << MenuSeen();
  if (GetParam() == realime::Keyboard::InCell) {
    EXPECT_TRUE(EditingAt(1, 1)) << "F10 moved the edit";
  } else {
    EXPECT_EQ(Grid().ActiveCell(), nullptr) << "F10 opened a cell";
  }
  EXPECT_EQ(NextLetterComposes(), "");
}

// While anthy composes, F10 is its own: it turns the reading into Latin letters, and no
// menu opens.
TEST_P(RealMenuFromKeys, F10WhileComposingConvertsTheReadingAndOpensNoMenu) {
  ASSERT_NO_FATAL_FAILURE(SetScene(GetParam()));
  const std::vector<std::string> before = Cells();
  zelvotest::Compositions seen;
  qApp->installEventFilter(&seen);
  ASSERT_TRUE(Xdotool({"type", "--delay", "40", "ka"}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return seen.Saw("か"); }, kStepMs));
  ASSERT_TRUE(Xdotool({"key", "F10"}));
  const bool converted = QTest::qWaitFor([&] { return seen.Saw("ka"); }, kStepMs);
  ASSERT_TRUE(zelvotest::KeysHandled());
  qApp->removeEventFilter(&seen);
  EXPECT_TRUE(converted) << "F10 left the reading " << seen.preedits.back();
  EXPECT_EQ(MenuSeen(), "") << "F10 opened a menu while anthy composed";
  // Escape drops the reading: the document is as it was.
  ASSERT_TRUE(Xdotool({"key", "Escape"}));
  ASSERT_TRUE(zelvotest::KeysHandled());
  EXPECT_EQ(Cells(), before);
  EXPECT_FALSE(W().Modified());
}

INSTANTIATE_TEST_SUITE_P(RealMenu, RealMenuFromKeys,
                         ::testing::Values(realime::Keyboard::InCell, realime::Keyboard::InGrid),
                         [](const ::testing::TestParamInfo<realime::Keyboard>& info) {
                           return ::testing::PrintToString(info.param);
                         });

}  // namespace
