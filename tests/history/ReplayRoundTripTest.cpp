// Every operation a user can perform, undone and redone on a small document: the whole
// document after Undo is the one before the operation, after Redo the one after it,
// and the changed mark says so.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "document/MenusFixture.h"
#include "history/DocumentState.h"
#include "history/UndoRecords.h"
#include "settings/ListWinColW.h"

namespace rowcol {
namespace {

using zelvotest::DocumentDiff;
using zelvotest::DocumentState;

// Fixture for the round-trip table: RichDoc, DragHeader and UndoCaption are the helpers that the
// table's document builders and operations call.
class ReplayRoundTripTest : public DocTest {
 public:
  // The table's steps drive the fixture from outside it.
  using DocTest::Choose;
  using DocTest::NewDoc;

  // Three columns (a styled text column, checkboxes, a memo column), four rows; the
  // memo column holds the separators of records and snapshot lines.
  ListWin& RichDoc(int rows = 4) {
    ListWin& w = NewDoc({"名前", "☑済", "メモ"}, rows);
    ListBoxEx& g = *w.ListBox1;
    const std::string t = gUsep2;
    // Each settings string is twelve fields joined by gUsep2; column 0 also gets its tab-joined
    // extra text, column 2 none.
    g.SetColumnPrefs(0, "120" + t + "2" + t + "0" + t + "false" + t + "255" + t + "0" + t + "7" + t + "true" + t +
                            "false" + t + "true" + t + "0" + t + "名前",
                     Tabbed({"山田", "", "ｶﾅ", "2026/12/13"}));
    g.SetColumnPrefs(2, "90" + t + "3" + t + "2" + t + "true" + t + "0" + t + "128" + t + "0" + t + "false" + t +
                            "true" + t + "false" + t + "0" + t + "メ\x1btモ\x1bn2",  // a tab and a line break
                     "");
    // The loop stops at the smaller of rows and 4, so RichDoc(0) writes no memo and every row past
    // the fourth keeps an empty memo.
    const char* memos[] = {"a\tb", "改\n行", "x\vy\rz", "\x1bt esc"};
    for (int r = 0; r < rows && r < 4; ++r) g.SetCell(r, 2, memos[r]);
    // The checked box sits in row 1, so it needs at least two rows; RichDoc(0) and RichDoc(1) have
    // none.
    if (rows > 1) g.SetCellCheck(1, 1, true);
    // SetDone and then wChanged(false) make the built document the unchanged start, since the loop
    // compares the changed mark after Undo with the one read before the operation.
    w.SetDone();
    w.wChanged(false);
    return w;
  }

  // Moves over `from` unpressed, presses, drags through the midpoint to `to` and releases there,
  // all at y 10 of the header; DragHeader(w, 120, 160) passes x 140 on the way.
  static void DragHeader(ListWin& w, int from, int to) {
    zelvotest::Move(*w.head, from, 10, false);
    zelvotest::Press(*w.head, from, 10);
    zelvotest::Move(*w.head, (from + to) / 2, 10, true);
    zelvotest::Move(*w.head, to, 10, true);
    zelvotest::Release(*w.head, to, 10);
  }
  std::string UndoCaption() {
    // Menus are refreshed first so the Undo item's text follows the newest record.
    app->RefreshMenus();
    return MenuBar1().Item("EditUndo")->Text;
  }
};

// One operation under test: doc builds a fresh window, prepare sets up what the operation acts on,
// and operate performs it.
struct RoundTrip {
  const char* name;
  const char* caption;  // the Undo item right after the operation
  std::function<ListWin&(ReplayRoundTripTest&)> doc;
  std::function<void(ReplayRoundTripTest&, ListWin&)> prepare;  // changes nothing kept
  std::function<void(ReplayRoundTripTest&, ListWin&)> operate;
};

// For each case the whole document is read before and after the operation: Undo must give back the
// first state and changed mark, Redo the second, and a further Undo the first again.
TEST_F(ReplayRoundTripTest, UndoRestoresTheDocumentBeforeAndRedoTheOneAfter) {
  using T = ReplayRoundTripTest;
  auto rich = [](T& t) -> ListWin& { return t.RichDoc(); };
  auto none = [](T&, ListWin&) {};
  // These factories capture the item, column or cell by value, so each table row keeps its own.
  auto choose = [](const char* item) { return [item](T& t, ListWin&) { t.Choose(item); }; };
  auto column = [](int c) { return [c](T&, ListWin& w) { T::SelectColumn(w, c); }; };
  auto cell = [](int r, int c) { return [r, c](T&, ListWin& w) { T::ClickCell(w, r, c); }; };
  // Captured by the column-settings cases below, whose lambdas do not name the fixture.
  const std::string t = gUsep2;

  const RoundTrip cases[] = {
      {"add column", "一列生成を取り消す", rich, none, choose("TableAddCol")},
      {"first column of an empty document", "一列生成を取り消す", [](T& t) -> ListWin& { return t.NewDoc({}, 0); },
       none, choose("TableAddCol")},
      {"generate columns", "ｎ列生成を取り消す", rich, none,
       [](T& t, ListWin&) { AnswerCount("2"); t.Choose("TableGenCol"); }},
      {"insert column", "一列挿入を取り消す", rich, column(1), choose("TableInsCol")},
      {"remove middle column", "一列削除を取り消す", rich, column(1), choose("TableDelCol")},
      {"remove last column", "一列削除を取り消す", rich, column(2), choose("TableDelCol")},
      {"remove a column of a document without rows", "一列削除を取り消す",
       [](T& t) -> ListWin& { return t.RichDoc(0); }, column(0), choose("TableDelCol")},
      {"remove the only column", "一列削除を取り消す",
       [](T& t) -> ListWin& {
         ListWin& w = t.NewDoc({"only"}, 3);
         // The row is emptied after NewDoc filled it, then the mark is cleared so this is the
         // starting document.
         w.ListBox1->SetCell(2, 0, "");  // an empty last row comes back too
         w.wChanged(false);
         return w;
       },
       column(0), choose("TableDelCol")},
      {"remove the only column of one empty row", "一列削除を取り消す",
       [](T& t) -> ListWin& {
         ListWin& w = t.NewDoc({"only"}, 1);
         w.ListBox1->SetCell(0, 0, "");
         w.wChanged(false);
         return w;
       },
       column(0), choose("TableDelCol")},
      {"add row", "一行生成を取り消す", rich, none, choose("TableAddRow")},
      {"generate rows", "ｎ行生成を取り消す", rich, none,
       [](T& t, ListWin&) { AnswerCount("3"); t.Choose("TableGenRow"); }},
      {"insert row", "一行挿入を取り消す", rich, cell(1, 0), choose("TableInsRow")},
      {"remove middle row", "一行削除を取り消す", rich, cell(1, 0), choose("TableDelRow")},
      {"remove last row", "一行削除を取り消す", rich, cell(3, 0), choose("TableDelRow")},
      {"delete all rows", "全行削除を取り消す", rich, none, choose("TableDelAllRow")},
      {"delete everything", "全削除を取り消す", rich, column(1), choose("TableDelAll")},
      {"document settings", "文書設定を取り消す", rich, none,
       [](T&, ListWin& w) {
         // As the settings dialog records it: the state before, then the new state.
         const std::string before = w.ShowDocPrefDlgUndoXX();
         // A copy of the window's settings with three entries changed; `before` comes from the
         // window before anything is applied.
         std::array<int32_t, 51> prefs = w.pPref;
         prefs[50] = 18;
         prefs[15] = 3;
         prefs[20] = 1;
         std::string after;
         // No separator goes before the first value, so values 0 and 1 would give "0", gUsep2,
         // "1".
         for (size_t i = 0; i < prefs.size(); ++i) after += (i ? gUsep2 : "") + std::to_string(prefs[i]);
         // Each string setting follows the numbers, each preceded by gUsep2, the first one
         // replaced by a font name.
         for (size_t i = 0; i < w.pPrefS.size(); ++i) after += gUsep2 + (i == 0 ? std::string("IPAGothic") : w.pPrefS[i]);
         w.yyAddUndo(kUndoDocPrefs, UndoDocPrefs{before, after}.Payload());
         w.ShowDocPrefDlgUndo(after);
       }},
      {"column heading", "列設定を取り消す", rich, column(0),
       [t](T&, ListWin& w) {
         const std::string before = w.ListRemoveColUndo2(0);
         const std::string after = "80" + t + "1" + t + "0" + t + "false" + t + "0" + t + "0" + t + "0" + t +
                                   "false" + t + "false" + t + "false" + t + "0" + t + "氏名";
         // The payload is the column index, settings before, cells, settings after and an empty
         // last field, joined by gUsep1; the cells field is empty here.
         w.yyAddUndo(kUndoColPrefs, "0" + gUsep1 + before + gUsep1 + "" + gUsep1 + after + gUsep1 + "");
         w.ShowColPrefDlgUndo(0, after, "");
       }},
      {"column kind text to checkbox", "列設定を取り消す", rich, column(2),
       [t](T&, ListWin& w) {
         // Unlike the heading case, the cells are taken too, because the new settings change the
         // column's kind field from 3 to 1.
         const std::string cells = w.ListRemoveColUndo3(2), before = w.ListRemoveColUndo2(2);
         const std::string after = "90" + t + "0" + t + "0" + t + "false" + t + "0" + t + "0" + t + "0" + t +
                                   "false" + t + "false" + t + "false" + t + "1" + t + "メモ";
         w.yyAddUndo(kUndoColPrefs, "2" + gUsep1 + before + gUsep1 + cells + gUsep1 + after + gUsep1 + "");
         w.ShowColPrefDlgUndo(2, after, "");
       }},
      {"sort columns", "列の並べ替えを取り消す", rich, none, choose("OpSortColA")},
      {"reset widths", "列幅のリセットを取り消す", rich, column(1),
       [](T& t, ListWin&) {
         // Queues the answer for the width dialog that OpResetColW opens.
         AnswerField<ListWinColW>("150");
         t.Choose("OpResetColW");
       }},
      {"sort rows", "ソートを取り消す", rich, column(0), choose("OpSortD")},
      {"clear column", "列クリアを取り消す", rich, column(2), choose("OpClrCol")},
      {"clear checkbox column", "列クリアを取り消す", rich, column(1), choose("OpClrCol")},
      {"clear all", "全クリアを取り消す", rich, none, choose("OpClrAll")},
      {"move column", "列の移動を取り消す", rich, none,
       [](T&, ListWin& w) { DragHeader(w, HeadingX(w, 0), HeadingX(w, 2)); }},
      {"drag a border", "列幅のドラッグ調整を取り消す", rich, none,
       [](T&, ListWin& w) { DragHeader(w, 120, 160); }},
      {"check every box", "一括チェックを取り消す", rich, column(1),
       [](T&, ListWin& w) {
         // Registered before the right click so the context menu it opens is answered by that
         // item.
         zelvotest::Dialogs().Expect("ContextMenu", [](fw::ModalDialog& d) {
           static_cast<fw::ContextMenuRun&>(d).Choose("全てチェックする");
         });
         zelvotest::RightClick(*w.head, HeadingX(w, 1), 10);
       }},
      {"click a checkbox", "セルチェックを取り消す", rich, none, cell(2, 1)},
      {"click a checkbox of a block", "セルチェックを取り消す", rich,
       [](T&, ListWin& w) {
         ClickCell(w, 0, 1);
         // Shift extends the selection from (0,1) to (3,1); the mark is cleared again so the block
         // counts as the start, and the operation clicks inside it.
         ClickCell(w, 3, 1, zelvotest::Shift);
         w.wChanged(false);
       },
       cell(1, 1)},
  };

  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(c.name);
    ListWin& w = c.doc(*this);
    c.prepare(*this, w);
    // Read after prepare, so the selection prepare made belongs to the starting document.
    const std::vector<std::string> before = DocumentState(w);
    const bool changedBefore = w.Modified();
    c.operate(*this, w);
    // Events queued by the operation run before the document is read again.
    zelvotest::ProcessEvents();
    const std::vector<std::string> after = DocumentState(w);
    // An operation that changes nothing would make the round trip prove nothing, so that case
    // stops here.
    ASSERT_NE(after, before);
    EXPECT_EQ(UndoCaption(), c.caption);
    EXPECT_TRUE(w.Modified());

    Choose("EditUndo");
    // An empty diff is the pass; anything else lists where the documents differ.
    EXPECT_EQ(DocumentDiff(before, DocumentState(w)), "");
    EXPECT_EQ(w.Modified(), changedBefore);
    Choose("EditRedo");
    EXPECT_EQ(DocumentDiff(after, DocumentState(w)), "");
    EXPECT_TRUE(w.Modified());
    // And once more, from the state a redo leaves.
    Choose("EditUndo");
    EXPECT_EQ(DocumentDiff(before, DocumentState(w)), "");
    // Clearing the mark lets TryClose close without asking to save, so the next case starts in a
    // fresh window.
    w.wChanged(false);
    w.TryClose();
  }
}

}  // namespace
}  // namespace rowcol
