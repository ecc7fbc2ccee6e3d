// Text import through the File menu: every separator, encoding and line end, both
// splitting rules with their options, and the files that give no document.
#include <string>
#include <vector>

#include "app/MenuBar1.h"
#include "controls/ListBoxEx.h"
#include "history/ListWinUndo.h"
#include "platform/AtomicFile.h"
#include "platform/Controls.h"
#include "platform/FolderItem.h"
#include "platform/WindowModal.h"
#include "support/ModalAnswerer.h"
#include "transfer/ImportFixture.h"
#include "transfer/TextImportReader.h"
#include "util/Globals.h"

namespace {

using zelvotest::Dialogs;
using zelvotest::ImportChoice;
using zelvotest::ImportTest;
using Table = std::vector<std::vector<std::string>>;
using Strings = std::vector<std::string>;

std::string Utf16LE(const std::u16string& text, bool mark) {
  std::string out = mark ? "\xFF\xFE" : "";
  for (char16_t u : text) {
    out.push_back(static_cast<char>(u & 0xFF));
    out.push_back(static_cast<char>(u >> 8));
  }
  return out;
}

std::string Utf16BE(const std::u16string& text, bool mark) {
  std::string out = mark ? "\xFE\xFF" : "";
  for (char16_t u : text) {
    out.push_back(static_cast<char>(u >> 8));
    out.push_back(static_cast<char>(u & 0xFF));
  }
  return out;
}

ImportChoice Choice(int radio, int encoding, bool head) {
  ImportChoice c;
  c.radio = radio;
  c.encoding = encoding;
  c.head = head;
  return c;
}

ImportChoice Compound(bool comma, bool tab, bool space) {
  ImportChoice c;
  c.radio = 3;
  c.comma = comma;
  c.tab = tab;
  c.space = space;
  c.head = false;
  return c;
}

ImportChoice Options(bool cutD, bool cutZ, bool bsc) {
  ImportChoice c;
  c.head = false;
  c.cutD = cutD;
  c.cutZ = cutZ;
  c.bsc = bsc;
  return c;
}

TEST_F(ImportTest, EachFileReadsIntoTheGridAsItsRuleAndOptionsSay) {
  const ImportChoice plain = Choice(1, 1, false);
  const struct {
    const char* name;
    int rule;  // gPref(12)
    std::string bytes;
    ImportChoice choice;
    Strings headings;  // empty: none set
    Table rows;
  } cases[] = {
      // New rule: separators, the heading line, line ends.
      {"comma with heading", 1, "a,b,c\n1,2\n", Choice(1, 1, true), {"a", "b", "c"}, {{"1", "2", ""}}},
      {"comma without heading", 1, "a,b,c\n1,2\n", plain, {}, {{"a", "b", "c"}, {"1", "2", ""}}},
      {"tab", 1, "a\tb\r\nc\td\r\n", Choice(2, 1, false), {}, {{"a", "b"}, {"c", "d"}}},
      {"space, runs not collapsed", 1, "a b\rc  d", Choice(3, 1, false), {}, {{"a", "b", ""}, {"c", "", "d"}}},
      {"quoted comma, doubled quote, empty quoted", 1, "\"x,y\",\"say \"\"hi\"\"\",\"\"\n", plain, {},
       {{"x,y", "say \"hi\"", ""}}},
      {"zero trimming", 1, "007,1.50,\"007\",x0\n", Options(true, true, true), {}, {{"7", "1.5", "7", "x0"}}},
      // Encodings, with and without a byte-order mark.
      {"UTF-8 mark before a quoted heading", 1, "\xEF\xBB\xBF\"h,1\",見出し\nx,y\n", Choice(1, 1, true),
       {"h,1", "見出し"}, {{"x", "y"}}},
      {"UTF-16LE with mark, 《 and 」 keep their lines", 1, Utf16LE(u"《,」\r\nあ,b\r\n", true), Choice(1, 2, false), {},
       {{"《", "」"}, {"あ", "b"}}},
      {"UTF-16BE with mark", 1, Utf16BE(u"《,」\nc,d", true), Choice(1, 2, false), {}, {{"《", "」"}, {"c", "d"}}},
      {"UTF-16 without mark reads big-endian", 1, Utf16BE(u"あ,b", false), Choice(1, 2, false), {}, {{"あ", "b"}}},
      {"Shift-JIS", 1, "\x95\x5C,\xB1\xB2\r\n", Choice(1, 0, false), {}, {{"表", "ｱｲ"}}},
      {"EUC-JP", 1, "\xA4\xA2,\xC9\xBD\n", Choice(1, 5, false), {}, {{"あ", "表"}}},
      {"ISO-2022-JP", 1, "\x1B$B$\"\x1B(B,b\n", Choice(1, 4, false), {}, {{"あ", "b"}}},
      // Old rule: reductions, escaped commas, quotes and zeros.
      {"old: quoted comma is cut", 0, "\"x,y\",z\n", Options(false, false, false), {}, {{"\"x", "y\"", "z"}}},
      {"old: comma and space", 0, "a, b\n", Compound(true, false, true), {}, {{"a", "", "b"}}},
      {"old: spaces collapse", 0, "  a   b  \n", Compound(false, false, true), {}, {{"a", "b"}}},
      {"old: comma and tab", 0, "a,b\tc\n", Compound(true, true, false), {}, {{"a", "b", "c"}}},
      {"old: escaped commas, and ones already protected in the file", 0,
       "a\\,b,c\nx¥,y,z\np＼,q,r\nm¥，n,o\nk\\，l,o\n", Options(true, false, true), {},
       {{"a,b", "c"}, {"x,y", "z"}, {"p,q", "r"}, {"m¥，n", "o"}, {"k\\，l", "o"}}},
      {"old: backslash comma splits without the option", 0, "a\\,b,c\n", Options(true, false, false), {},
       {{"a\\", "b", "c"}}},
      {"old: one pair of quotes stripped, quoted zeros kept", 0, "\"a\"\"b\",\"007\",007,\"\n",
       Options(true, true, true), {}, {{"a\"\"b", "007", "7", ""}}},
      {"old: quotes and zeros only with comma alone", 0, "\"a\",007\n", [] {
         ImportChoice c = Compound(true, false, false);
         c.cutZ = true;
         return c;
       }(), {}, {{"\"a\"", "007"}}},
      {"old: Shift-JIS 表 before an escaped-looking comma", 0, "\x95\x5C,x\n", [] {
         ImportChoice c = Options(true, false, true);
         c.encoding = 0;
         return c;
       }(), {}, {{"表", "x"}}},
      {"old: heading line reduced too", 0, "h 1,h2\nv,w\n", [] {
         ImportChoice c = Compound(true, false, true);
         c.head = true;
         return c;
       }(), {"h", "1", "h2"}, {{"v", "w", ""}}},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gPref[12] = c.rule;
    ListWin* w = Import(WriteFile("case" + std::to_string(n++) + ".csv", c.bytes), c.choice);
    ASSERT_NE(w, nullptr);
    if (!c.headings.empty()) {
      EXPECT_EQ(Headings(*w), c.headings);
    } else {
      EXPECT_EQ(Headings(*w), Strings(w->ListBox1->ColumnCount(), ""));
    }
    EXPECT_EQ(Rows(*w), c.rows);
    EXPECT_EQ(w->pPref[1], w->ListBox1->ColumnCount());
    EXPECT_EQ(w->pPref[2], static_cast<int32_t>(c.rows.size()));
  }
  EXPECT_EQ(gPref[12], 0);
}

// A quoted field goes on over line ends to its closing quote, each line end kept in the
// cell as the file has it; a quote that nothing closes before the end of the file leaves
// its line as it always read and the lines after it as rows of their own.
TEST_F(ImportTest, QuotedFieldsRunOverLineEndsToTheirClosingQuote) {
  gPref[12] = 1;
  const struct {
    const char* name;
    std::string bytes;
    ImportChoice choice;
    Strings headings;
    Table rows;
  } cases[] = {
      {"LF in an LF file", "A,B,C\n\"x\ny\",p,q\n", Choice(1, 1, true), {"A", "B", "C"}, {{"x\ny", "p", "q"}}},
      {"CR LF, CR and LF in a CR LF file", "A,B\r\n\"a\r\nb\",\"c\rd\"\r\n\"e\nf\",g\r\nh,i\r\n", Choice(1, 1, true),
       {"A", "B"}, {{"a\r\nb", "c\rd"}, {"e\nf", "g"}, {"h", "i"}}},
      {"CR file, tab, a heading over two lines", "\"見\r出し\"\tB\r\"1\"\"\r\"\"2\"\t3\r", Choice(2, 1, true),
       {"見\r出し", "B"}, {{"1\"\r\"2", "3"}}},
      {"several lines, separators and an empty line inside", "\"a,b\n\n,c\"\"\n\",d,\"e\nf\"\ng,h\n",
       Choice(1, 1, false), {}, {{"a,b\n\n,c\"\n", "d", "e\nf"}, {"g", "h", ""}}},
      {"Shift-JIS", "\x95\x5C,\"\x82\xA0\r\n\x82\xA2\"\r\n", Choice(1, 0, false), {}, {{"表", "あ\r\nい"}}},
      {"stray opening quote on line 2 of 5", "A,B,C\n\"x,p,q\nr,s,t\nu,v\nw\n", Choice(1, 1, true),
       {"A", "B", "C"}, {{"x,p,q", "", ""}, {"r", "s", "t"}, {"u", "v", ""}, {"w", "", ""}}},
      {"stray quote, then fields that would have closed", "a\n\"b\nc,\"\"\"\"d\n\"\"\n", Choice(1, 1, false), {},
       {{"a", ""}, {"b", ""}, {"c", "\"\"d"}, {"", ""}}},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ListWin* w = Import(WriteFile("lines" + std::to_string(n++) + ".csv", c.bytes), c.choice);
    ASSERT_NE(w, nullptr);
    if (!c.headings.empty()) {
      EXPECT_EQ(Headings(*w), c.headings);
    }
    EXPECT_EQ(Rows(*w), c.rows);
  }
}

// Bytes that read as no character in the chosen encoding stand as U+FFFD in their cells,
// as they always did, and the user is told once, in the words said when a document with
// such bytes is opened: under either rule, in UTF-8 and in Shift-JIS, with the bytes in
// a later piece of a file read side by side or in a piece read again for a quoted field
// that ran into it, and in an add-on's output.
TEST_F(ImportTest, UnreadableCharactersAreToldOnce) {
  const std::string bad = "\xFF\xFE\x81\x20";
  const std::string lost = "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD y";
  std::string late, again, joined = "v";
  for (int r = 0; r < 400; ++r) {
    late += "r" + std::to_string(r) + "," + (r == 350 ? bad + "y" : "v") + "\n";
    // A field open from the line of r10 to that of r390, over most of the pieces.
    again += "r" + std::to_string(r) + "," + (r == 10 ? "\"" : "") + (r == 350 ? bad + "y" : "v") +
             (r == 390 ? "\"" : "") + "\n";
    if (r > 10 && r <= 390) joined += "\nr" + std::to_string(r) + "," + (r == 350 ? lost : "v");
  }
  const struct {
    const char* name;
    int rule;  // gPref(12)
    std::string bytes;
    int encoding;  // 0 Shift-JIS, 1 UTF-8
    uint64_t pieceBytes;
    size_t row;
    Strings cells;
  } cases[] = {
      {"UTF-8", 1, "a,b\n" + bad + "y,z\n", 1, 0, 0, {lost, "z"}},
      {"Shift-JIS", 1, "a,b\n" + bad + "y,\x95\x5C\n", 0, 0, 0, {lost, "表"}},
      {"old rule, UTF-8", 0, "a,b\n" + bad + "y,z\n", 1, 0, 0, {lost, "z"}},
      {"old rule, Shift-JIS", 0, "a,b\n" + bad + "y,\x95\x5C\n", 0, 0, 0, {lost, "表"}},
      {"in a later piece", 1, late, 1, 300, 349, {"r350", lost}},
      {"in a piece read again", 1, again, 1, 300, 9, {"r10", joined}},
  };
  const uint64_t pieceBytes = gImportPieceBytes;
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gPref[12] = c.rule;
    const std::string path = WriteFile("bad" + std::to_string(n++) + ".csv", c.bytes);
    ImportChoice choice;
    choice.encoding = c.encoding;
    std::string told;
    ExpectOptions(choice);
    Dialogs().ExpectFile("OpenDialog", path);
    Dialogs().Expect("MessageDialog", [&](fw::ModalDialog& d) {
      auto& m = dynamic_cast<fw::MessageDialog&>(d);
      told = m.Message + "|" + m.Explanation;
      m.Press(m.ActionButton);
    });
    const size_t before = gIwinS.size();
    if (c.pieceBytes) gImportPieceBytes = c.pieceBytes;
    app->ChooseMenuItem("FileImport");
    gImportPieceBytes = pieceBytes;
    EXPECT_EQ(Dialogs().Pending(), 0u);
    ASSERT_EQ(gIwinS.size(), before + 1);
    EXPECT_EQ(told, "「" + fw::FolderItem(path).DisplayName() +
                        "」には読み取れない文字があります。|保存すると、その文字は「\xEF\xBF\xBD」に置き換わります。");
    const Table rows = Rows(*gIwinS.back());
    ASSERT_GT(rows.size(), c.row);
    EXPECT_EQ(Strings(rows[c.row].begin(), rows[c.row].begin() + 2), c.cells);
  }

  // An add-on's output is read without the menu, and told of all the same.
  fw::FolderItem(PrefFolder()).CreateAsFolder();
  ASSERT_TRUE(fw::AtomicFile::WriteFile(fw::FolderItem(PrefFolder()).Child("addon.txt"), "x," + bad + "y\n").ok);
  std::string told;
  Dialogs().ExpectMessage(2, &told);
  app->ShowImportDlgTxt(-1, false, "UTF-8", true, false, true, false, "addon.txt");
  EXPECT_EQ(Dialogs().Pending(), 0u);
  EXPECT_EQ(told, "「addon.txt」には読み取れない文字があります。");
  EXPECT_EQ(Rows(*gIwinS.back()), (Table{{"x", lost}}));
}

TEST_F(ImportTest, FilesWithoutRowsOrColumnsAndFilesThatCannotBeRead) {
  // Empty, and holding only its heading line: no rows.
  for (int rule : {1, 0}) {
    SCOPED_TRACE(rule);
    gPref[12] = rule;
    ListWin* heads = Import(WriteFile("heads.txt", "a,b\r\n"));
    ASSERT_NE(heads, nullptr);
    EXPECT_EQ(Headings(*heads), (Strings{"a", "b"}));
    EXPECT_EQ(heads->ListBox1->ListCount(), 0);
    EXPECT_EQ(heads->StaticText1->Text(), "[0,0] 2列 x 0行");
  }
  gPref[12] = 1;
  ListWin* empty = Import(WriteFile("empty.txt", ""));
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->ListBox1->ColumnCount(), 1);
  EXPECT_EQ(empty->ListBox1->ListCount(), 0);

  const size_t windows = gIwinS.size();
  const Strings menu = WindowMenu();
  auto expectNothingOpened = [&] {
    EXPECT_EQ(gIwinS.size(), windows);
    EXPECT_EQ(WindowMenu(), menu);
  };
  // Under the old rule an empty file, and any file read with no separator, has no
  // column.
  gPref[12] = 0;
  for (const auto& [bytes, choice] : {std::pair{std::string(), ImportChoice{}},
                                      std::pair{std::string("a,b\n"), Compound(false, false, false)}}) {
    std::string message, explanation;
    ExpectOptions(choice);
    Dialogs().ExpectFile("OpenDialog", WriteFile("none.txt", bytes));
    Dialogs().ExpectMessage(2, &message);
    app->ChooseMenuItem("FileImport");
    EXPECT_EQ(message, "列のないデータは開けません。");
    expectNothingOpened();
  }
  // A file that is not there, or is a folder.
  for (const std::string& path : {Folder() + "/gone.txt", Folder()}) {
    ExpectOptions({});
    Dialogs().ExpectFile("OpenDialog", path);
    Dialogs().Expect("MessageDialog", [&](fw::ModalDialog& d) {
      auto& m = dynamic_cast<fw::MessageDialog&>(d);
      EXPECT_EQ(m.Message, "ファイルを開けませんでした。");
      EXPECT_NE(m.Explanation.find(fw::FolderItem(path).DisplayName()), std::string::npos);
      EXPECT_NE(m.Explanation.find("ファイルを開けません"), std::string::npos);
      m.Press(m.ActionButton);
    });
    app->ChooseMenuItem("FileImport");
    expectNothingOpened();
  }
  // Cancelled Open dialog, and the options dialog cancelled: nothing at all.
  ExpectOptions({});
  Dialogs().ExpectFile("OpenDialog", "");
  app->ChooseMenuItem("FileImport");
  Dialogs().Expect("Window", [](fw::ModalDialog& d) {
    auto& dlg = dynamic_cast<fw::WindowModal&>(d).window;
    dynamic_cast<fw::PushButton*>(dlg.FindControl("Cancel"))->Push();
    d.answered = true;
  });
  app->ChooseMenuItem("FileImport");
  expectNothingOpened();
}

TEST_F(ImportTest, TheNewDocumentIsUntitledChangedAndHasNothingToUndo) {
  ListWin* list = Import(WriteFile("list.txt", "a,b,c\n1,2\n"));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Title(), "list");
  EXPECT_EQ(list->StaticText1->Text(), "[0,0] 3列 x 1行");
  EXPECT_TRUE(list->Modified());
  EXPECT_TRUE(list->pChanged);
  EXPECT_EQ(list->undo->log.pUndoOp.size(), 1u);
  EXPECT_EQ(list->ListBox1->ColumnWidth, (std::vector<int>{100, 100, 100}));
  // The imported rows have no record: undoing back to the log's start keeps it changed.
  list->ListAddRow("");
  list->EditUndo_Action();
  EXPECT_EQ(list->ListBox1->ListCount(), 1);
  EXPECT_TRUE(list->Modified());

  ImportChoice noHead;
  noHead.head = false;
  ListWin* data = Import(WriteFile("data.csv", "a,b,c\n1,2\n"), noHead);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->Title(), "data.csv");
  EXPECT_EQ(data->StaticText1->Text(), "[0,0] 3列 x 2行");

  // The same file twice gives two windows; none of them goes into the recent files.
  ListWin* again = Import(list->pIdxPath);
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, list);
  EXPECT_EQ(WindowMenu(), (Strings{"list", "data.csv", "list"}));
  EXPECT_TRUE(app->pRecentDict.empty());
  // An imported window has no document of its own to bring to the front.
  EXPECT_EQ(app->ChkWinOpenS(list->pIdxPath), -1);

  // Save asks for a name.
  Dialogs().ExpectFile("SaveDialog", "");
  EXPECT_FALSE(list->SaveDoc(false));
}

// An add-on's output, named in the preferences folder, is read and counted under the
// old rule whatever the preference says.
TEST_F(ImportTest, WithoutTheOpenDialogTheOldRuleReadsAndCounts) {
  gPref[12] = 1;
  fw::FolderItem(PrefFolder()).CreateAsFolder();
  const fw::FolderItem output = fw::FolderItem(PrefFolder()).Child("addon.txt");
  ASSERT_TRUE(fw::AtomicFile::WriteFile(output, "\"x,y\",z\n").ok);
  app->ShowImportDlgTxt(-1, false, "UTF-8", true, false, true, false, "addon.txt");
  ListWin& w = *gIwinS.back();
  EXPECT_EQ(Rows(w), (Table{{"\"x", "y\"", "z"}}));
  EXPECT_EQ(w.Title(), "addon");
  EXPECT_EQ(gPref[12], 1);
}

TEST_F(ImportTest, ColumnsBeyondSixtyFourAreKept) {
  std::string line;
  for (int c = 0; c < 80; ++c) line += (c ? "," : "") + std::to_string(c);
  ImportChoice noHead;
  noHead.head = false;
  ListWin* w = Import(WriteFile("wide.txt", line + "\n1,2,3,4,5\n"), noHead);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->ListBox1->ColumnCount(), 80);
  EXPECT_EQ(w->ListBox1->totWidth, 8000);
  EXPECT_EQ(w->ListBox1->Cell(0, 79), "79");
  EXPECT_EQ(w->ListBox1->Cell(1, 79), "");
}

TEST_F(ImportTest, TheOpenDialogNamesTheTextFilesItLists) {
  std::string caption;
  bool textOnly = false;
  ExpectOptions({});
  Dialogs().Expect("OpenDialog", [&](fw::ModalDialog& d) {
    auto& dialog = dynamic_cast<fw::FileDialog&>(d);
    caption = dialog.FilterCaption;
    textOnly = dialog.Filter.size() == 1 && dialog.Filter[0].Accepts("/x/list.csv") &&
               !dialog.Filter[0].Accepts("/x/picture.png");
    dialog.Result.clear();
    d.answered = true;
  });
  app->ChooseMenuItem("FileImport");
  EXPECT_EQ(caption, "テキストファイル");
  EXPECT_TRUE(textOnly);
}

}  // namespace
