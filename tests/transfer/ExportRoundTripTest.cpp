// A table exported as text and read back by the text import (new rule): every cell comes
// back as it was, whatever it holds, line breaks included, in every encoding.
#include "document/MenusFixture.h"
#include "platform/WindowModal.h"
#include "transfer/ListWinExport.h"
#include "transfer/ListWinImport.h"
#include "util/Globals.h"

namespace {

using zelvotest::Dialogs;

class ExportRoundTripTest : public rowcol::DocTest {
 protected:
  // Exports the front document with this separator and encoding (entries of the
  // dialogs' popups, which list the same encodings), then imports the file with them.
  ListWin* ExportAndImport(ListWin& w, bool tab, int encoding, const std::string& path) {
    Dialogs().Expect("Window", [=](fw::ModalDialog& d) {
      auto& dlg = dynamic_cast<class ListWinExport&>(dynamic_cast<fw::WindowModal&>(d).window);
      (tab ? dlg.RadioButton2 : dlg.RadioButton1).SetValue(true);
      dlg.PopupMenu1.SetListIndex(encoding);
      dlg.Save.Push();
      d.answered = true;
    });
    Dialogs().ExpectFile("SaveDialog", path);
    w.Show();
    Choose("FileExport");
    const size_t before = gIwinS.size();
    Dialogs().Expect("Window", [=](fw::ModalDialog& d) {
      auto& dlg = dynamic_cast<class ListWinImport&>(dynamic_cast<fw::WindowModal&>(d).window);
      (tab ? dlg.RadioButton2 : dlg.RadioButton1).SetValue(true);
      dlg.PopupMenu1.SetListIndex(encoding);
      dlg.CheckBox1.SetValue(true);  // headings from the first line
      dlg.Save.Push();
      d.answered = true;
    });
    Dialogs().ExpectFile("OpenDialog", path);
    app->ChooseMenuItem("FileImport");
    return gIwinS.size() > before ? gIwinS.back().get() : nullptr;
  }

  // A document of these headings and cells, exported and imported back in every encoding
  // with either separator, gives back every heading and cell as it was.
  void ExpectEveryRoundTripGivesBack(const std::vector<std::string>& headings,
                                     const std::vector<std::vector<std::string>>& cells, const std::string& stem) {
    ListWin& w = NewDoc(headings, static_cast<int>(cells.size()));
    for (size_t c = 0; c < headings.size(); ++c) w.ListBox1->SetHeading(static_cast<int>(c), headings[c]);
    for (size_t r = 0; r < cells.size(); ++r)
      for (size_t c = 0; c < headings.size(); ++c)
        w.ListBox1->SetCell(static_cast<int>(r), static_cast<int>(c), cells[r][c]);

    const struct {
      int entry;
      const char* name;
    } encodings[] = {{0, "Shift-JIS"}, {1, "UTF-8"}, {2, "UTF-16"}, {4, "JIS"}, {5, "EUC"}};
    int n = 0;
    for (const auto& e : encodings) {
      for (bool tab : {false, true}) {
        SCOPED_TRACE(std::string(e.name) + (tab ? " tab" : " comma"));
        ListWin* back = ExportAndImport(w, tab, e.entry, Folder() + "/" + stem + std::to_string(n++) + ".txt");
        ASSERT_NE(back, nullptr);
        std::vector<std::string> gotHeadings;
        for (int c = 0; c < back->DocColumnCount(); ++c) gotHeadings.push_back(back->ListBox1->Heading(c));
        EXPECT_EQ(gotHeadings, headings);
        std::vector<std::vector<std::string>> got;
        for (int r = 0; r < back->ListBox1->ListCount(); ++r) {
          got.emplace_back();
          for (int c = 0; c < back->DocColumnCount(); ++c) got.back().push_back(back->ListBox1->Cell(r, c));
        }
        EXPECT_EQ(got, cells);
      }
    }
  }
};

TEST_F(ExportRoundTripTest, CellsHoldingSeparatorsAndQuotesComeBackWhole) {
  gPref[12] = 1;
  const std::vector<std::string> headings{"氏名, 姓名", "メモ \"引用\"", "plain"};
  const std::vector<std::vector<std::string>> cells{
      {"山田, 太郎", "say \"hi\"", "a\tb"},
      {"\"", "\"\"", ","},
      {"", "\"quoted\"", "x,\"y\",z"},
      {"0012.50", " spaced ", "\\,＼,"},
  };
  ExpectEveryRoundTripGivesBack(headings, cells, "round");
}

// A cell holding a return, a line feed or both goes out quoted with its line ends as they
// are, and the import reads it back whole, line ends unchanged.
TEST_F(ExportRoundTripTest, CellsHoldingLineBreaksComeBackWhole) {
  gPref[12] = 1;
  const std::vector<std::string> headings{"見出し\r二行目", "B"};
  const std::vector<std::vector<std::string>> cells{
      {"x\ry", "x\ny"},
      {"x\r\ny", "\r\n"},
      {"\"引用\"\n, 続き\r", "\n\n"},
      {"末尾", ""},
  };
  ExpectEveryRoundTripGivesBack(headings, cells, "breaks");
}

}  // namespace
