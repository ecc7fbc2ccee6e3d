// A long chain of mixed operations on a large document, as a user makes them through
// the menus, the header and the grid: after Undo all the document is the one before
// the chain, after Redo all the one after it, compared whole and as saved files, also
// when the undo folder's disk fills on the way and operations are refused.
#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "document/MenusFixture.h"
#include "history/DocumentState.h"
#include "history/SnapshotWriter.h"

namespace rowcol {
namespace {

using zelvotest::DocumentDiff;
using zelvotest::DocumentState;

// Large enough that a whole-grid snapshot runs over more than one of the chunks it is
// read back in, and that the pasted blocks of thousands of rows fit; a chain over ten
// times the rows caught no fault that this one misses.
constexpr int kRows = 10000;
constexpr int kColumns = 20;
constexpr int kOperations = 200;

// The first lines that differ, enough to see what went wrong on a large document.
std::string ShortDiff(const std::vector<std::string>& expected, const std::vector<std::string>& actual) {
  std::string diff = DocumentDiff(expected, actual);
  return diff.size() > 1500 ? diff.substr(0, 1500) + "…" : diff;
}

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class UndoChainTest : public DocTest {
 protected:
  // kRows x kColumns: two checkbox columns, texts that sort in many orders, memos with
  // the separators of records and snapshot lines, and rows of their own heights, as a
  // document read from a file has them.
  ListWin& LargeDoc() {
    app->ChooseMenuItem("FileNew");
    ListWin& w = Doc(app->pWcnt - 1);
    w.SetBounds(0, 0, 1500, 900);
    ListBoxEx& g = *w.ListBox1;
    for (int c = 0; c < kColumns; ++c) {
      const std::string s = Settings(c == 1 || c == 6 ? 1 : 0, "見出し" + std::to_string(c % 7));
      if (c == 0) g.AddColumn0(s, "");
      else g.AddColumn(s, "");
    }
    w.head->Column = true;
    const char* memos[] = {"a\tb", "改\n行", "x\vy\rz", "東京都", "", "ｶﾅ"};
    fw::ListRows rows;
    rows.Reserve(kRows);
    std::string text;
    std::vector<uint32_t> ends(kColumns);
    const int standard = g.DefaultRowHeight();
    g.myRowHeight.assign(kRows, standard);
    for (int r = 0; r < kRows; ++r) {
      text.clear();
      for (int c = 0; c < kColumns; ++c) {
        if (c == 1 || c == 6) {
        } else if (c == 4) {
          text += memos[r % 6];
        } else {
          text += std::to_string((r * 7919 + c * 31) % 9973);
        }
        ends[c] = static_cast<uint32_t>(text.size());
      }
      rows.Append(text, ends.data(), kColumns);
      if (r % 3 == 0) rows.SetLastCheck(1, true);
      if (r % 9 == 4) {
        rows.SetHeight(r, 30);
        g.myRowHeight[r] = 30;
      }
    }
    g.SetRows(std::move(rows));
    w.SetDone();
    w.wChanged(false);
    zelvotest::ProcessEvents();
    return w;
  }

  // One operation picked by the generator: what leads up to it (clicks, a copy), then
  // the command, which writes snapshots or not.
  struct Step {
    bool snapshot = false;
    std::function<void()> prepare = [] {}, command;
  };

  Step Pick(ListWin& w, std::mt19937& random, bool typing) {
    ListBoxEx& g = *w.ListBox1;
    auto pick = [&random](int n) { return n <= 0 ? 0 : static_cast<int>(random() % n); };
    const int columns = w.DocColumnCount(), rows = g.ListCount();
    ListWin* win = &w;
    auto choose = [this](const char* item) { return [this, item] { Choose(item); }; };
    // Cells on screen: the first rows and columns.
    auto textColumn = [&]() {
      for (int tries = 0; tries < 20; ++tries) {
        const int c = pick(std::min(columns, 8));
        if (g.myCellKind[c] != 1) return c;
      }
      return -1;
    };
    int checkColumn = -1;
    for (int c = 0; c < std::min(columns, 10) && checkColumn < 0; ++c)
      if (g.myCellKind[c] == 1) checkColumn = c;
    auto click = [win](int r, int c) { return [win, r, c] { ClickCell(*win, r, c); }; };
    auto column = [win](int c) { return [win, c] { SelectColumn(*win, c); }; };
    const int row = pick(std::min(rows, 20));
    Step step;
    switch (pick(typing ? 20 : 19)) {
      case 0: step.command = choose("TableAddRow"); break;
      case 1:
        step.command = [this] {
          AnswerCount("4");
          Choose("TableGenRow");
        };
        break;
      case 2: step = {false, click(row, 0), choose("TableInsRow")}; break;
      case 3: step = {false, click(row, 0), choose("TableDelRow")}; break;
      case 4: step.command = choose("TableAddCol"); break;
      case 5: step = {false, column(pick(std::min(columns, 8))), choose("TableInsCol")}; break;
      case 6:
        if (columns <= 12) step.command = choose("TableAddCol");
        else step = {false, column(pick(std::min(columns, 8))), choose("TableDelCol")};
        break;
      case 7:
      case 8: {
        const int c = textColumn();
        if (c < 0) step.command = choose("TableAddRow");
        else step = {false, column(c), choose(pick(2) ? "OpSortA" : "OpSortDn")};
        break;
      }
      case 9: step.command = choose(pick(2) ? "OpSortColA" : "OpSortColD"); break;
      case 10: step = {false, column(pick(std::min(columns, 8))), choose("OpClrCol")}; break;
      case 11:
        if (checkColumn < 0) step.command = choose("TableAddRow");
        else step.command = click(row, checkColumn);
        break;
      case 12:
      case 13: {
        // A block copied, from a few rows up to a few thousand, and pasted on screen.
        const int r0 = pick(std::min(rows, 10)), c0 = pick(std::min(columns, 6));
        const int height = pick(2) ? 2 + pick(8) : 500 + pick(3000), width = 1 + pick(4);
        const int to = pick(std::min(rows, 15)), toColumn = textColumn();
        if (toColumn < 0) {
          step.command = choose("TableAddRow");
          break;
        }
        step.snapshot = true;
        step.prepare = [this, win, r0, c0, height, width, to, toColumn] {
          ListBoxEx& grid = *win->ListBox1;
          const int last = std::min(r0 + height - 1, grid.ListCount() - 1);
          ClickCell(*win, r0, c0);
          grid.SetScrollPosition(last);
          ClickCell(*win, last, std::min(c0 + width - 1, win->DocColumnCount() - 1), zelvotest::Shift);
          grid.SetScrollPosition(0);
          Choose("EditCopy");
          ClickCell(*win, to, toColumn);
          bool check = false;
          for (int c = toColumn; c < toColumn + width && c < win->DocColumnCount(); ++c)
            check = check || win->ListBox1->myCellKind[c] == 1;
          if (check) ExpectCaution("ペースト先にCheckBox列が含まれています。");
        };
        step.command = choose("EditPaste2");
        break;
      }
      case 14:
      case 15: {
        const int r0 = pick(std::min(rows, 10)), c0 = pick(std::min(columns, 6));
        step.snapshot = true;
        step.prepare = [win, r0, c0] {
          ClickCell(*win, r0, c0);
          ClickCell(*win, std::min(r0 + 5, win->ListBox1->ListCount() - 1),
                    std::min(c0 + 2, win->DocColumnCount() - 1), zelvotest::Shift);
        };
        step.command = choose(pick(2) ? "EditCut2" : "EditClear");
        break;
      }
      case 16:
      case 17: {
        // The grid's whole-document operations, taken back at once so that the chain
        // goes on over a large document; 全クリア stays now and then.
        const char* items[] = {"TableDelAllRow", "TableDelAll", "OpClrAll"};
        const char* item = items[pick(3)];
        const bool keep = item == std::string("OpClrAll") && pick(4) == 0;
        step.snapshot = true;
        step.command = [this, win, item, keep] {
          const int before = Records(*win);
          Choose(item);
          if (!keep && Records(*win) > before) Choose("EditUndo");
        };
        break;
      }
      case 18:
        step.command = [this] {
          if (Enabled("EditUndo")) Choose("EditUndo");
        };
        break;
      default: {
        const int c = textColumn();
        if (c < 0) {
          step.command = choose("TableAddRow");
          break;
        }
        step.snapshot = true;
        step.prepare = click(row, c);
        step.command = [win, row, c] {
          zelvotest::Type(*win, "t" + std::to_string(row));
          ClickCell(*win, (row + 1) % std::max(1, std::min(win->ListBox1->ListCount(), 20)), c);
        };
      }
    }
    return step;
  }

  void RunChain(bool fullDisk) {
    ListWin& w = LargeDoc();
    const std::string folder = Folder() + (fullDisk ? "/full-" : "/room-");
    SaveAs(folder + "start.zlv");
    const std::vector<std::string> start = DocumentState(w);

    // The disk takes 4 MB of snapshots more, then is full: the first whole-grid snapshots
    // fit, later ones do not, blocks go on fitting a while longer.
    size_t room = size_t{4} << 20;
    struct Unhook {
      ~Unhook() { SnapshotWriter::SetRoomHook({}); }
    } unhook;
    if (fullDisk)
      SnapshotWriter::SetRoomHook([&room](size_t bytes) {
        if (bytes > room) return false;
        room -= bytes;
        return true;
      });
    std::mt19937 random(fullDisk ? 2027 : 2026);
    int refused = 0;
    for (int i = 0; i < kOperations; ++i) {
      SCOPED_TRACE("operation " + std::to_string(i));
      // Typing that cannot be recorded stays in the cell: that run leaves typing out.
      Step step = Pick(w, random, !fullDisk);
      step.prepare();
      if (!fullDisk || !step.snapshot) {
        step.command();
        continue;
      }
      std::string seen;
      zelvotest::Dialogs().ExpectMsgBox(&seen);
      const int records = Records(w), rows = w.ListBox1->ListCount(), columns = w.DocColumnCount();
      step.command();
      if (!seen.empty()) {
        // Refused: told once, and nothing changed.
        ++refused;
        EXPECT_EQ(seen, "Can not Create Temp Stream.");
        EXPECT_EQ(w.ListBox1->ListCount(), rows);
        EXPECT_EQ(w.DocColumnCount(), columns);
        EXPECT_EQ(Records(w), records);
      } else {
        zelvotest::Dialogs().Reset();
      }
    }
    SnapshotWriter::SetRoomHook({});
    if (fullDisk) {
      EXPECT_GT(refused, 3);
    }
    ClickCell(w, 0, 0);  // no editor holds text of its own
    SaveAs(folder + "end.zlv");
    const std::vector<std::string> end = DocumentState(w);

    // Each state is taken after its save, which brings the document's own counts up to date.
    EXPECT_TRUE(ChooseUntilOff("EditUndo", 5 * kOperations));
    SaveAs(folder + "start-again.zlv");
    EXPECT_EQ(ShortDiff(start, DocumentState(w)), "");
    EXPECT_TRUE(Contents(folder + "start.zlv") == Contents(folder + "start-again.zlv"));

    EXPECT_TRUE(ChooseUntilOff("EditRedo", 5 * kOperations));
    SaveAs(folder + "end-again.zlv");
    EXPECT_EQ(ShortDiff(end, DocumentState(w)), "");
    EXPECT_TRUE(Contents(folder + "end.zlv") == Contents(folder + "end-again.zlv"));
    w.wChanged(false);
    w.TryClose();
  }
};

TEST_F(UndoChainTest, UndoAllAndRedoAllGiveBackTheDocumentByteForByte) { RunChain(false); }

TEST_F(UndoChainTest, ADiskThatFillsRefusesOperationsAndKeepsTheHistory) { RunChain(true); }

}  // namespace
}  // namespace rowcol
