// Commands chosen while a cell is still being typed in: each acts on the text the user
// sees in the open editor, as a save does, and the editor afterwards shows what the
// command left in its cell.
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/FindWin.h"
#include "platform/AtomicFile.h"
#include "platform/BinaryStream.h"
#include "platform/Clipboard.h"
#include "platform/Printing.h"
#include "platform/SpecialFolder.h"
#include "platform/WindowModal.h"
#include "settings/ListWinColIns.h"
#include "settings/ListWinColInfo.h"
#include "settings/ListWinPref.h"
#include "settings/SettingsFixture.h"
#include "storage/ListDocumentReader.h"
#include "transfer/AddonLocation.h"
#include "transfer/ListWinExport.h"

namespace settingstest {
namespace {

using zelvotest::Dialogs;

// Runs pdftotext through a shell pipe, with "-" sending the text to stdout, and collects the
// output in 4096-byte chunks. The path is put inside single quotes. If popen fails the result is
// empty, so the print case reports "missing". The unique_ptr closes the pipe with pclose on every
// return.
std::string PdfText(const std::string& pdf) {
  std::string out;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(("pdftotext '" + pdf + "' - 2>/dev/null").c_str(), "r"), pclose);
  if (!pipe) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0) out.append(buffer, n);
  return out;
}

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
      // Overwrites the "row,column" texts that NewDoc puts in cells, leaving exactly the values
      // the Cells strings in the cases expect.
      w.ListBox1->SetCell(r, 0, "");
      w.ListBox1->SetCell(r, 1, b[r]);
    }
    SelectColumn(w, selected);
    const ListBoxEx& g = *w.ListBox1;
    // A click 6 px in and 4 px down opens the cell's editor. The text is then typed without
    // Return, so it is still only in the editor when the command runs.
    zelvotest::Click(*w.ListBox1, g.ColumnLeft(column) + 6, g.RowTop(row) + 4);
    zelvotest::Type(w, text);
    return w;
  }
  void Choose(const std::string& item) { DocTest::Choose(item); }
  using SettingsTest::Undo;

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
    // Gives "closed" when no editor is open, "agrees" when the editor text equals the cell at
    // EditRow and EditColumn, and otherwise "shows " followed by the editor text.
    return e->Text() == w.ListBox1->Cell(w.ListBox1->EditRow(), w.ListBox1->EditColumn()) ? "agrees"
                                                                                           : "shows " + e->Text();
  }
  std::string FileText(const std::string& path) {
    fw::FolderItem f(path);
    auto s = fw::BinaryStream::Open(f);
    return s ? s->Read(f.Length()) : std::string("<none>");
  }
};

// Each case names the header column to select, the cell and text to type, the command to run, and
// what is expected: the text the command showed, the grid afterwards and the editor's state.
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
  // pick 6 sets RadioButton6 and any other value sets RadioButton7. answer is the button given to
  // the caution. In the cases, answer 2 keeps "abc" in its cell, while answer 1 turns the whole
  // column into empty checkboxes.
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
  // In the cases, this setup fills column a of all three rows with "●" when answer is 1, and
  // leaves the typed "x" when answer is 2.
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
  // The expected total of 9 is 3 + 1 + the typed 5, so the sum reads the open editor rather than
  // the empty cell beneath it.
  auto sum = [](T& t, ListWin&) {
    std::string shown;
    AnswerCaution(2, &shown);
    t.Choose("OpCalc");
    return shown;
  };
  // The typed "9" is sorted with the rest, so the expected column reads 1, 3, 9.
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
  // Returns the editor position after the search; "1,0" is the cell where "needle" was typed but
  // not yet entered.
  auto find = [](T& t, ListWin& w) {
    t.Choose("OpFind");
    class FindWin& f = FindWin();
    f.EditField1.SetText("needle");
    f.PushButton1.Push();
    f.Close();
    return std::to_string(w.ListBox1->EditRow()) + "," + std::to_string(w.ListBox1->EditColumn());
  };
  auto print = [](T& t, ListWin&) {
    gPref[30] = 0;  // straight to the print dialog
    const std::string pdf = t.Folder() + "/typed.pdf";
    Dialogs().Expect("PrintDialog", [pdf](fw::ModalDialog& d) { dynamic_cast<fw::PrintDialog&>(d).ChoosePdf(pdf); });
    t.Choose("FilePrint");
    const std::string text = PdfText(pdf);
    return std::string(text.find("needle") != std::string::npos ? "printed" : "missing");
  };
  // The pointer is moved over row 1 first, then right-clicked there; the context menu is answered
  // with its row selection item before EditCopy.
  auto copyRow = [](T& t, ListWin& w) {
    Dialogs().Expect("ContextMenu", [](fw::ModalDialog& d) { static_cast<fw::ContextMenuRun&>(d).Choose("行を選択"); });
    const ListBoxEx& g = *w.ListBox1;
    zelvotest::Move(*w.ListBox1, g.ColumnLeft(0) + 6, g.RowTop(1) + 4, false);
    zelvotest::RightClick(*w.ListBox1, g.ColumnLeft(0) + 6, g.RowTop(1) + 4);
    t.Choose("EditCopy");
    return fw::Clipboard::Text();
  };
  auto documentSettings = [](T& t, ListWin&) {
    AnswerWindow<ListWinPref>([](ListWinPref& d) { d.Save.Push(); });
    t.Choose("OpSetDoc");
    return std::string();
  };
  // Removed, then given back by Undo: the record kept what the user saw.
  auto removeAndUndo = [](const char* item) {
    // Returns the grid as the removal left it, then undoes it. The case's cells string shows that
    // the undo restores the typed "needle".
    return [item](T& t, ListWin& w) {
      t.Choose(item);
      const std::string removed = Cells(w);
      t.Undo();
      return removed;
    };
  };
  // Reads the saved file back and returns its first cell, or "unreadable" if loading fails.
  auto save = [](T& t, ListWin&) {
    const std::string path = t.Folder() + "/typed.zlv";
    Dialogs().ExpectFile("SaveDialog", path);
    t.Choose("FileSave");
    const ListDocumentRead read = LoadListDocument(path);
    return read ? std::string(read.document.Cell(0, 0)) : std::string("unreadable");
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
      {"print", 1, 1, 0, "needle", print, "printed", "|3/needle|1/|", "agrees"},
      {"copy", 1, 1, 0, "needle", copyRow, "needle\t1\r", "|3/needle|1/|", "closed"},
      {"document settings", 1, 1, 0, "needle", documentSettings, "", "|3/needle|1/|", "closed"},
      {"row removal", 1, 1, 0, "needle", removeAndUndo("TableDelRow"), "|3/|", "|3/needle|1/|", "closed"},
      {"column removal", 0, 1, 0, "needle", removeAndUndo("TableDelCol"), "3/1/", "|3/needle|1/|", "closed"},
      {"save", 1, 0, 0, "typed", save, "typed", "typed|3/|1/|", "agrees"},
  };
  // Each case starts from a new document, so no case sees another's edits.
  for (const Case& c : cases) {
    ListWin& w = TypeInto(c.selected, c.row, c.column, c.typed);
    EXPECT_EQ(c.command(*this, w), c.shown) << c.name;
    EXPECT_EQ(Cells(w), c.cells) << c.name;
    EXPECT_EQ(Editor(w), c.editor) << c.name;
  }
}

TEST_F(TypedTextTest, AnExportAddonIsHandedTheTypedText) {
  const fw::FolderItem input(Folder() + "/stdin");
  fw::FolderItem folder = AddonFolder();
  if (!folder.Parent().Exists()) folder.Parent().CreateAsFolder();
  if (!folder.Exists()) folder.CreateAsFolder();
  const fw::FolderItem script = folder.Child("rec");
  // With no arguments the script prints the add-on's description line. Otherwise it copies stdin
  // to a .tmp file and renames it, so the input file only appears once it is complete.
  ASSERT_TRUE(fw::AtomicFile::WriteFile(script, "#!/bin/sh\n"
                                                "[ $# -eq 0 ] && { printf 'Rec,2.0,export,UTF-8\\n'; exit 0; }\n"
                                                "cat > '" + input.AbsolutePath() + ".tmp'\n"
                                                "mv '" + input.AbsolutePath() + ".tmp' '" + input.AbsolutePath() + "'\n")
                  .ok);
  // Makes the script executable.
  chmod(script.AbsolutePath().c_str(), 0755);
  // A start finds the add-on; the preferences folder is there without its file.
  Dialogs().ExpectMsgBox();
  Restart();

  // Column b is selected and "typed" is left unentered in cell (0, 0).
  TypeInto(1, 0, 0, "typed");
  AnswerWindow<class ListWinExport>([](class ListWinExport& d) { d.Save.Push(); });
  Dialogs().ExpectFile("SaveDialog", Folder() + "/out.csv");
  rowcol::ExpectCaution("アドオンを実行しました。");
  app->ChooseMenuItem("AddonName", 0);
  // The add-on runs apart from the test, so the test polls for its output for up to 200 × 25 ms,
  // which is 5 s.
  for (int i = 0; i < 200 && !input.Exists(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
  EXPECT_EQ(FileText(input.AbsolutePath()), "a,b\ntyped,3\n,1\n,\n");
  // Deletes the Zelvo tree under the application-support folder.
  fw::DeleteTree(fw::SpecialFolder::ApplicationSupport().Child("Zelvo"));
}

}  // namespace
}  // namespace settingstest
