// Chords pressed in an edited cell, with the modifiers this desktop's keyboards send: a
// chord with Alt or Super types nothing and changes nothing, the characters a layout
// gives through AltGr type, and the key assignments and menu keys still come first. Each chord goes
// out as a keyboard sends it, its modifier pressed on its own before it and let go after.
#include <QApplication>
#include <QTest>
#include <QWidget>

#include <string>

#include "document/MenusFixture.h"

namespace {

struct Chord {
  Qt::Key modifierKey;  // Qt::Key_unknown for none
  Qt::KeyboardModifiers modifiers;
  Qt::Key key;
  const char* text;
};

void Send(const Chord& c) {
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  const QString text = QString::fromUtf8(c.text);
  if (c.modifierKey != Qt::Key_unknown) QTest::sendKeyEvent(QTest::Press, focus, c.modifierKey, QString(), c.modifiers);
  QTest::sendKeyEvent(QTest::Press, focus, c.key, text, c.modifiers);
  QTest::sendKeyEvent(QTest::Release, focus, c.key, text, c.modifiers);
  if (c.modifierKey != Qt::Key_unknown) QTest::sendKeyEvent(QTest::Release, focus, c.modifierKey, QString(), {});
}

class TypingChordsTest : public rowcol::DocTest {};

TEST_F(TypingChordsTest, AltAndSuperChordsTypeNothingWhileAltGrCharactersAndAssignedChordsAct) {
  const Qt::KeyboardModifiers alt = Qt::AltModifier, super = Qt::MetaModifier;
  // What Qt reports for AltGr on X: its own key, and the characters with the group
  // switch, without Alt (seen with `setxkbmap de` and `us -variant intl`).
  const Qt::KeyboardModifiers altGr = Qt::GroupSwitchModifier;
  const struct {
    const char* name;
    Chord chord;
    const char* typed;  // what the cell "1,1" holds afterwards
  } cases[] = {
      {"Alt+F", {Qt::Key_Alt, alt, Qt::Key_F, "f"}, "1,1"},
      {"Alt+Shift+F", {Qt::Key_Alt, alt | Qt::ShiftModifier, Qt::Key_F, "F"}, "1,1"},
      {"Alt+1", {Qt::Key_Alt, alt, Qt::Key_1, "1"}, "1,1"},
      {"Alt+Space", {Qt::Key_Alt, alt, Qt::Key_Space, " "}, "1,1"},
      {"Alt+ü (a key without a code)", {Qt::Key_Alt, alt, Qt::Key_Udiaeresis, "ü"}, "1,1"},
      {"Super+F", {Qt::Key_Meta, super, Qt::Key_F, "f"}, "1,1"},
      {"Super+Shift+Z", {Qt::Key_Meta, super | Qt::ShiftModifier, Qt::Key_Z, "Z"}, "1,1"},
      {"AltGr+Q on a German layout", {Qt::Key_AltGr, altGr, Qt::Key_At, "@"}, "1,1@"},
      {"AltGr+E on a German layout", {Qt::Key_AltGr, altGr, static_cast<Qt::Key>(0x20ac), "€"}, "1,1€"},
      {"AltGr+Q on the US international layout", {Qt::Key_AltGr, altGr, Qt::Key_Adiaeresis, "ä"}, "1,1ä"},
      {"F", {Qt::Key_unknown, {}, Qt::Key_F, "f"}, "1,1f"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ListWin& w = NewDoc({"名前", "メモ"}, 3);
    ListBoxEx& grid = *w.ListBox1;
    zelvotest::Click(grid, grid.ColumnLeft(1) + grid.ColumnWidthPixels(1) - 5, grid.RowTop(1) + 5);
    ASSERT_NE(grid.ActiveCell(), nullptr);
    Send(c.chord);
    EXPECT_EQ(grid.ActiveCell()->Text(), c.typed);
    const bool typed = std::string(c.typed) != "1,1";
    EXPECT_EQ(w.Modified(), typed);
    // Leaving the cell keeps what it shows.
    ClickCell(w, 0, 0);
    EXPECT_EQ(grid.Cell(1, 1), c.typed);
  }

  // The key assignments come first, and the menus' keys: an Alt chord given to either
  // still acts.
  ListWin& w = NewDoc({"名前", "メモ", "備考"}, 3);
  ListBoxEx& grid = *w.ListBox1;
  gKeyCode[7] = 2048 + 37;  // 右のセルへ移動 on Alt+L
  ClickCell(w, 1, 0);
  Send({Qt::Key_Alt, Qt::AltModifier, Qt::Key_L, "l"});
  EXPECT_EQ(grid.EditRow(), 1);
  EXPECT_EQ(grid.EditColumn(), 1);
  EXPECT_EQ(grid.Cell(1, 0), "1,0");
  EXPECT_FALSE(w.Modified());

  // A menu item's key with Alt: 一行生成 on Alt+K.
  MenuBar1().Item("TableAddRow")->Shortcut = "Alt+K";
  MenuBar1().Changed();
  Send({Qt::Key_Alt, Qt::AltModifier, Qt::Key_K, "k"});
  EXPECT_EQ(grid.ListCount(), 4);
  EXPECT_EQ(grid.Cell(1, 1), "1,1");
}

}  // namespace
