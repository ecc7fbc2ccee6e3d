// Commands chosen while a cell is still being typed in: each acts on the text the user
// sees in the open editor, as a save does, and the editor afterwards shows what the
// command left in its cell.
#include <functional>
#include <string>
#include <vector>

#include "app/FindWin.h"
#include "platform/BinaryStream.h"
#include "settings/ListWinColIns.h"
#include "settings/ListWinColInfo.h"
#include "settings/SettingsFixture.h"
#include "transfer/ListWinExport.h"

namespace settingstest {
namespace {

using zelvotest::Dialogs;

class TypedTextTest : public SettingsTest {
 public:
  using DocTest::SelectColumn;
  using DocTest::Folder;

  // Column a empty, column b holding 3, 1 and an empty last row; column `selected`
  // picked in the header, then `text` typed into the cell (row, column), no Return.
  ListWin& TypeInto(int selected, int row, int column, const std::string& text) {
    ListWin& w = NewDoc({"a", "b"}, 3);
    const char* b[] = {"3", "1", ""};
    for (int r = 0; r < 3; ++r) {
      w.ListBox1->SetCell(r, 0, "");
      w.ListBox1->SetCell(r, 1, b[r]);
    }
    SelectColumn(w, selected);
    const ListBoxEx& g = *w.ListBox1;
    zelvotest::Click(*w.ListBox1, g.ColumnLeft(column) + 6, g.RowTop(row) + 4);
    zelvotest::Type(w, text);
    return w;
  }
  void Choose(const std::string& item) { DocTest::Choose(item); }

  // The grid's cells, rows joined by "/" and cells by "|", a checkbox as ☑ or ☐.
  static std::string Cells(ListWin& w) {
    const ListBoxEx& g = *w.ListBox1;
    std::string out;
    for (int r = 0; r < g.ListCount(); ++r) {
      if (r) out += "/";
      for (int c = 0; c < w.DocColumnCount(); ++c)
        out += (c ? "|" : "") + (g.myCellKind[c] == 1 ? std::string(g.CellCheck(r, c) ? "☑" : "☐") : g.Cell(r, c));
    }
    return out;
  }
  // What an editor still open shows must be what its cell holds.
  static std::string Editor(ListWin& w) {
    fw::CellEditor* e = w.ListBox1->ActiveCell();
    if (!e) return "closed";
    return e->Text() == w.ListBox1->Cell(w.ListBox1->EditRow(), w.ListBox1->EditColumn()) ? "agrees"
                                                                                           : "shows " + e->Text();
  }
  std::string FileText(const std::string& path) {
    fw::FolderItem f(path);
    auto s = fw::BinaryStream::Open(f);
    return s ? s->Read(f.Length()) : std::string("<none>");
  }
};

struct Case {
  const char* name;
  int selected, row, column;
  const char* typed;
  // Answers the command's dialogs, chooses it, and tells what the user was shown.
  std::function<std::string(TypedTextTest&, ListWin&)> command;
  std::string shown;
  std::string cells;
  std::string editor;
};

TEST_F(TypedTextTest, CommandsActOnTheTextInTheOpenEditor) {
  using T = TypedTextTest;
  auto columnKind = [](int pick, int answer) {
    return [pick, answer](T& t, ListWin&) {
      AnswerWindow<ListWinColInfo>([pick](ListWinColInfo& d) {
        (pick == 6 ? d.RadioButton6 : d.RadioButton7).SetValue(true);
        d.Save.Push();
      });
      std::string asked;
      AnswerCaution(answer, &asked);
      t.Choose("OpSetCol");
      return asked;
    };
  };
  auto autoInsert = [](int answer) {
    return [answer](T& t, ListWin&) {
      AnswerWindow<ListWinColIns>([](ListWinColIns& d) {
        d.EditField1.SetText("1");
        d.EditField2.SetText("3");
        d.RadioButton5.SetValue(true);
        d.EditField31.SetText("●");
        d.Save.Push();
      });
      std::string asked;
      AnswerCaution(answer, &asked);
      t.Choose("OpAutoIns");
      return asked;
    };
  };
  auto sum = [](T& t, ListWin&) {
    std::string shown;
    AnswerCaution(2, &shown);
    t.Choose("OpCalc");
    return shown;
  };
  auto sort = [](T& t, ListWin&) {
    t.Choose("OpSortA");
    return std::string();
  };
  auto exportText = [](T& t, ListWin&) {
    const std::string path = t.Folder() + "/typed.txt";
    AnswerWindow<class ListWinExport>([](class ListWinExport& d) { d.Save.Push(); });
    Dialogs().ExpectFile("SaveDialog", path);
    t.Choose("FileExport");
    return t.FileText(path);
  };
  auto find = [](T& t, ListWin& w) {
    t.Choose("OpFind");
    class FindWin& f = FindWin();
    f.EditField1.SetText("needle");
    f.PushButton1.Push();
    f.Close();
    return std::to_string(w.ListBox1->EditRow()) + "," + std::to_string(w.ListBox1->EditColumn());
  };
  auto save = [](T& t, ListWin& w) {
    const std::string path = t.Folder() + "/typed.zlv";
    Dialogs().ExpectFile("SaveDialog", path);
    t.Choose("FileSave");
    return std::to_string(w.Modified());
  };
  const std::string asksCheck =
      "既にテキストがセットされています。それでもチェックボックス列にしますか？|"
      "チェックボックス列にすると、テキストは全てクリアされます。";
  const std::string asksOverwrite =
      "既に文字列がセットされています。それでも実行しますか？|"
      "実行すると既存の文字列はクリアされ、挿入文字列に置き換わります。";
  const Case cases[] = {
      {"kind change asks, cancelled", 0, 1, 0, "abc", columnKind(6, 2), asksCheck, "|3/abc|1/|", "closed"},
      {"kind change asks, done", 0, 1, 0, "abc", columnKind(6, 1), asksCheck, "☐|3/☐|1/☐|", "closed"},
      {"sum", 1, 2, 1, "5", sum, "列の合計値 : 9|計算結果はクリップボードにコピーされました。", "|3/|1/|5",
       "agrees"},
      {"sort", 1, 2, 1, "9", sort, "", "|1/|3/|9", "closed"},
      {"automatic insertion asks, cancelled", 0, 0, 0, "x", autoInsert(2), asksOverwrite, "x|3/|1/|", "agrees"},
      {"automatic insertion overwrites", 0, 0, 0, "x", autoInsert(1), asksOverwrite, "●|3/●|1/●|", "closed"},
      {"export", 1, 0, 0, "typed", exportText, "a,b\ntyped,3\n,1\n,\n", "typed|3/|1/|", "agrees"},
      {"find", 1, 1, 0, "needle", find, "1,0", "|3/needle|1/|", "agrees"},
      {"save", 1, 0, 0, "typed", save, "0", "typed|3/|1/|", "agrees"},
  };
  for (const Case& c : cases) {
    ListWin& w = TypeInto(c.selected, c.row, c.column, c.typed);
    EXPECT_EQ(c.command(*this, w), c.shown) << c.name;
    EXPECT_EQ(Cells(w), c.cells) << c.name;
    EXPECT_EQ(Editor(w), c.editor) << c.name;
  }
}

}  // namespace
}  // namespace settingstest
