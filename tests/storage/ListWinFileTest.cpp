// Documents saved from a window and opened into one, as the user does it: through the
// File menu, the Save dialog and the shell's open path, with the files read back byte
// for byte.
#include <sys/stat.h>
#include <sys/xattr.h>

#include <QTest>

#include <algorithm>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/ShellFixture.h"
#include "controls/CanvasHeader.h"
#include "controls/ListBoxEx.h"
#include "document/ListWin.h"
#include "history/ListWinUndo.h"
#include "platform/AtomicFile.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/FolderItem.h"
#include "platform/ScrollBar.h"
#include "platform/Strings.h"
#include "platform/System.h"
#include "platform/qt/Peers.h"
#include "storage/DocumentBytes.h"
#include "storage/ListDocumentReader.h"
#include "storage/ListDocumentWriter.h"
#include "support/FileSizeLimit.h"
#include "support/ModalAnswerer.h"
#include "util/Convert.h"
#include "util/Globals.h"

using namespace storagetest;
using zelvotest::Dialogs;

namespace {

int32_t DefaultHeight() {
  int32_t height = 0, margin = 0;
  gGetFontDescent("Osaka", 12, height, margin);
  return height;
}

// Three columns (a checkbox column, a right-aligned italic text column 80 wide, a url
// column) and three rows, the last one stored without a height, written out by hand.
constexpr int32_t kTextInfo = 80 * 65536 + 32 + 2;
constexpr int32_t kUrlInfo = 100 * 65536 + 2 * 128;
std::string GoldenBytes(int32_t lastHeight, const std::string& font = "Osaka") {
  const int32_t h = DefaultHeight();
  std::string bytes = LengthByte("zelvo:1") + Int32(51);
  for (int i = 0; i < 51; ++i) {
    std::string text = ZeroSetting(i);
    switch (i) {
      case 1: case 2: text = "3"; break;
      case 7: text = std::to_string(h); break;
      case 15: case 16: text = "3"; break;
      case 17: case 18: case 20: case 21: text = "1"; break;
      case 19: text = std::to_string(0x112233); break;
      case 22: text = std::to_string(0x445566); break;
      case 31: text = "250"; break;
      case 50: text = "12"; break;
    }
    bytes += LengthByte(text);
  }
  bytes += Int32(21) + LengthByte(font);
  for (int i = 1; i < 21; ++i) bytes += LengthByte(i == 5 ? "メモ" : "");
  bytes += Int32(kCheckboxInfo) + Counted("\x8C\xA9\x8F\x6F\x82\xB5");  // 見出し
  bytes += Int32(kTextInfo) + Counted("\x96\xBC\x91\x4F");              // 名前
  bytes += Int32(kUrlInfo) + Counted("URL");
  bytes += Int32(0xFF0000) + Int32(0x0000FF) + Int32(0);
  bytes += Counted("true") + Counted("\x93\x8C\x8B\x9E") + Counted("http://a.example/");  // 東京
  bytes += Counted("false") + Counted("") + Counted("");
  bytes += Counted("true") + Counted("寿司🍣") + Counted("x");  // no Shift-JIS for 🍣: UTF-8
  bytes += Int32(h) + Int32(30) + Int32(lastHeight);
  return bytes;
}

std::string Contents(const std::string& path) {
  std::string bytes;
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return "(missing)";
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
  fclose(f);
  return bytes;
}

int64_t Seconds(const fw::FolderItem& file) {
  return std::chrono::duration_cast<std::chrono::seconds>(
             file.ModificationDate().value_or(fw::FileTime{}).time_since_epoch())
      .count();
}

struct GridShot {
  std::vector<std::string> headings, cells;
  std::vector<int> checks, widths, heights, align, alignOff, alignOffA, bold, italic, underline,
      kind, colours;
  friend bool operator==(const GridShot&, const GridShot&) = default;
};

GridShot Shot(const ListWin& w) {
  const ListBoxEx& g = *w.ListBox1;
  GridShot s;
  for (int c = 0; c < g.ColumnCount(); ++c) {
    s.headings.push_back(g.Heading(c));
    s.widths.push_back(g.ColumnWidth[c]);
    s.align.push_back(g.tAlign[c]);
    s.alignOff.push_back(g.tAlignOff[c]);
    s.alignOffA.push_back(g.tAlignOffA[c]);
    s.bold.push_back(g.myBold[c]);
    s.italic.push_back(g.myItalic[c]);
    s.underline.push_back(g.myUnderline[c]);
    s.kind.push_back(g.myCellKind[c]);
    s.colours.push_back(gClrCtoI(g.tColors[c]));
  }
  for (int r = 0; r < g.ListCount(); ++r) {
    s.heights.push_back(g.RowHeightAt(r));
    for (int c = 0; c < g.ColumnCount(); ++c) {
      s.cells.push_back(g.Cell(r, c));
      s.checks.push_back(g.CellCheck(r, c));
    }
  }
  return s;
}

class ListWinFileTest : public zelvotest::ShellTest {
 protected:
  // Opens a file the way the File menu's Open does once a file was chosen.
  ListWin* Open(const std::string& path) {
    const size_t before = gIwinS.size();
    app->GenWinDoc(path);
    if (gIwinS.size() == before || gIwinS.back()->IsClosed()) return nullptr;
    return gIwinS.back().get();
  }
  std::string Path(const std::string& name) const { return Folder() + "/" + name; }
  size_t FolderEntries() const { return fw::FolderItem(Folder()).Items().size(); }
};

TEST_F(ListWinFileTest, AHandWrittenDocumentOpensWholeAndSavesBackToTheSameBytes) {
  const std::string path = WriteFile("golden.zlv", GoldenBytes(0));
  ListWin* w = Open(path);
  ASSERT_NE(w, nullptr);
  const ListBoxEx& g = *w->ListBox1;
  const int32_t h = DefaultHeight();

  GridShot expected;
  expected.headings = {"見出し", "名前", "URL"};
  expected.widths = {120, 80, 100};
  expected.align = {1, 2, 0};
  expected.alignOff = {2, 0, 0};
  expected.alignOffA = {1, 0, 0};
  expected.bold = {1, 0, 0};
  expected.italic = {0, 1, 0};
  expected.underline = {1, 0, 0};
  expected.kind = {1, 0, 2};
  expected.colours = {0xFF0000, 0x0000FF, 0};
  expected.heights = {h, 30, h};  // a row stored without a height takes the first row's
  expected.cells = {"", "東京", "http://a.example/", "", "", "", "", "寿司🍣", "x"};
  expected.checks = {1, 0, 0, 0, 0, 0, 1, 0, 0};
  EXPECT_EQ(Shot(*w), expected);
  EXPECT_EQ(g.ColumnWidths(), "120,80,100");
  EXPECT_EQ(g.totWidth, 300);
  EXPECT_TRUE(w->head->Column);
  EXPECT_EQ(w->StaticText1->Text(), "[0,0] 3列 x 3行");
  EXPECT_EQ(w->pPref[19], 0x112233);
  EXPECT_EQ(w->pPref[22], 0x445566);
  EXPECT_EQ(w->pPref[31], 250);
  EXPECT_EQ(w->pPrefS[5], "メモ");
  EXPECT_EQ(w->Title(), "golden.zlv");
  EXPECT_FALSE(w->Modified());

  w->wChanged(true);
  app->ChooseMenuItem("FileSave");
  EXPECT_EQ(Contents(path), GoldenBytes(h));
  fw::FolderItem file(path);
  EXPECT_EQ(file.MacType(), "Zelv");
  EXPECT_EQ(file.MacCreator(), gListCre);
  EXPECT_FALSE(w->Modified());
  EXPECT_EQ(FolderEntries(), 1u);  // no temporary file left beside it
}

// Thousands of rows of every kind of text a document holds (Japanese, half-width
// kana, characters Shift-JIS lacks, rows long enough to need wide cell ends, empty rows
// and cells, a checkbox column) open into the grid and save from it, every byte intact.
TEST_F(ListWinFileTest, AManyRowedDocumentComesBackWhole) {
  const char* pieces[] = {"東京都", "ｶﾀｶﾅ", "abc", "123.45", "2024/03/15", "😀", "𠮷野家", "ﾃﾞｰﾀ",
                          "実", "七", "\t", " ", "①", "～"};
  std::mt19937 rng(5);
  ListDocument doc;
  doc.pref[7] = DefaultHeight();
  doc.pref[50] = 12;
  doc.prefS[0] = "Osaka";
  doc.columns.push_back({kCheckboxInfo, "済", 0});
  for (int c = 1; c < 6; ++c) doc.columns.push_back({100 * 65536, "列" + std::to_string(c), 0});
  const int rows = 3000;
  for (int r = 0; r < rows; ++r) {
    doc.AppendCell(rng() % 3 ? "false" : "true");
    for (int c = 1; c < 6; ++c) {
      std::string cell;
      const unsigned n = r % 500 == 7 ? 3000 : rng() % 5;  // a few rows far past 64 KB
      for (unsigned k = 0; k < n; ++k) cell += pieces[rng() % std::size(pieces)];
      doc.AppendCell(r % 100 == 50 ? "" : cell);
    }
    doc.rowHeights.push_back(r % 40 == 3 ? 30 : DefaultHeight());
  }
  const std::string path = WriteFile("many.zlv", ListDocumentBytes(doc));
  ListWin* w = Open(path);
  ASSERT_NE(w, nullptr);
  const ListBoxEx& g = *w->ListBox1;
  ASSERT_EQ(g.ListCount(), rows);
  for (int r = 0; r < rows; ++r) {
    ASSERT_EQ(g.CellCheck(r, 0), doc.Cell(r, 0) == "true") << r;
    ASSERT_EQ(g.Cell(r, 0), "") << r;
    for (int c = 1; c < 6; ++c) ASSERT_EQ(g.Cell(r, c), doc.Cell(r, c)) << r << "," << c;
    ASSERT_EQ(g.RowHeightAt(r), doc.rowHeights[r]) << r;
  }

  w->wChanged(true);
  app->ChooseMenuItem("FileSave");
  const ListDocumentRead saved = ReadListDocument(Contents(path));
  ASSERT_TRUE(saved);
  EXPECT_EQ(Cells(saved.document), Cells(doc));
  EXPECT_EQ(saved.document.rowHeights, doc.rowHeights);
}

TEST_F(ListWinFileTest, SaveAsThenReopenGivesBackTheWholeDocumentAndItsWindow) {
  gPref[21] = 1;  // remember the scroll position
  gPref[45] = 1;  // add a missing extension
  app->ChooseMenuItem("FileNew");
  ListWin& w = Doc(0);
  ListBoxEx& g = *w.ListBox1;
  const std::string t = gUsep2;
  g.AddRows(40);
  std::string ticks, names;
  for (int r = 0; r < 40; ++r) {
    ticks += (r % 3 ? "false" : "true") + t;
    names += "行" + std::to_string(r) + (r == 7 ? "①🍣" : "") + t;
  }
  g.AddColumn0("90" + t + "3" + t + "2" + t + "true" + t + "0" + t + "128" + t + "0" + t + "true" +
                   t + "true" + t + "false" + t + "0" + t + "数値",
               names);
  g.AddColumn("60" + t + "1" + t + "0" + t + "false" + t + "255" + t + "0" + t + "0" + t + "false" +
                  t + "false" + t + "true" + t + "1" + t + "済",
              ticks);
  g.SetRowHeightAt(3, 25);
  w.head->Column = true;
  w.pPref[6] = 2;
  w.pPref[15] = 4;  // borders set, so nothing is completed on opening
  w.pPref[16] = 1;
  w.pPref[35] = 12345678;
  w.pPrefS[0] = "Osaka";
  w.pPrefS[20] = std::string(300, 'a');  // longer than a setting can hold
  w.SetDone();
  w.SetBounds(100, 80, 600, 400);
  g.SetScrollPosition(5);
  const GridShot before = Shot(w);

  const std::string typed = Path("往復"), path = typed + ".zlv";
  std::string suggested;
  Dialogs().Expect("SaveDialog", [&](fw::ModalDialog& d) {
    auto& dialog = dynamic_cast<fw::FileDialog&>(d);
    suggested = dialog.SuggestedName;
    dialog.Result = typed;
    d.answered = true;
  });
  app->ChooseMenuItem("FileSaveAs");
  EXPECT_EQ(suggested, "名称未設定.zlv");
  EXPECT_EQ(w.Title(), "往復.zlv");  // a typed name gets the extension too
  EXPECT_EQ(w.pIdxPath, path);
  EXPECT_FALSE(fw::FolderItem(typed).Exists());
  EXPECT_EQ(WindowMenu(), std::vector<std::string>{"往復.zlv"});
  ASSERT_FALSE(app->pRecentDict.empty());
  EXPECT_EQ(app->pRecentDict.front().Path, path);
  EXPECT_FALSE(w.Modified());
  fw::FolderItem file(path);
  EXPECT_EQ(file.MacType(), "Zelv");
  EXPECT_EQ(file.Resource("WPos", 128).value_or(""), "100\t80\t600\t400\t0");
  EXPECT_EQ(file.Resource("WPos", 129).value_or(""), "0\t5");
  const std::string saved = Contents(path);

  // Closing unchanged writes the position again and keeps the save's date.
  const int64_t savedAt = Seconds(file);
  app->ChooseMenuItem("FileClose");
  ASSERT_TRUE(w.IsClosed());
  EXPECT_EQ(Seconds(file), savedAt);

  ListWin* again = Open(path);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(Shot(*again), before);
  EXPECT_EQ(again->pPref[6], 2);
  EXPECT_EQ(again->pPref[35], 12345678);
  EXPECT_EQ(again->pPrefS[20], std::string(255, 'a'));
  EXPECT_EQ(std::vector<int>({again->Left(), again->Top(), again->Width(), again->Height()}),
            std::vector<int>({100, 80, 600, 400}));
  EXPECT_EQ(again->ListBox1->ScrollPosition(), 5);
  EXPECT_FALSE(again->Modified());

  // The plain save keeps the file where it is.
  again->ListBox1->SetCell(0, 0, "変更");
  again->wChanged(true);
  app->ChooseMenuItem("FileSave");
  EXPECT_EQ(again->pIdxPath, path);
  EXPECT_EQ(FolderEntries(), 1u);
  const ListDocumentRead resaved = ReadListDocument(Contents(path));
  ASSERT_TRUE(resaved);
  EXPECT_EQ(resaved.document.Cell(0), "変更");
}

// With the preference on, the name typed in the Save dialog gets the extension before
// anything is written, so the document has its file under one name from the first save
// on. A file that already had the name so made is replaced only when the user says so.
TEST_F(ListWinFileTest, TheNameTypedInTheSaveDialogGetsTheExtensionAtTheFirstSave) {
  const struct {
    const char* name;
    int32_t addExtension;  // gPref(45)
    const char* typed;
    bool existing;  // a file of the extended name is there already
    int answer;     // to the question about it: 1 置き換える, 2 キャンセル; -1 none comes
    const char* saved;  // the document's file; "" when nothing was saved
  } cases[] = {
      {"bare name", 1, "売上", false, -1, "売上.zlv"},
      {"digits are no extension", 1, "売上.2", false, -1, "売上.2.zlv"},
      {"another extension", 1, "売上.txt", false, -1, "売上.txt"},
      {"preference off", 0, "売上", false, -1, "売上"},
      {"extended name taken, replaced", 1, "売上", true, 1, "売上.zlv"},
      {"extended name taken, cancelled", 1, "売上", true, 2, ""},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gPref[45] = c.addExtension;
    const std::string folder = Path("case" + std::to_string(n++));
    ASSERT_TRUE(fw::FolderItem(folder).CreateAsFolder());
    const std::string theirs = folder + "/売上.zlv";
    if (c.existing) {
      ASSERT_TRUE(fw::AtomicFile::WriteFile(fw::FolderItem(theirs), "someone else's"));
    }
    app->ChooseMenuItem("FileNew");
    ListWin& w = Doc(app->pWcnt - 1);
    app->ChooseMenuItem("TableAddCol");
    app->ChooseMenuItem("TableAddRow");
    w.ListBox1->SetCell(0, 0, "一");
    w.wChanged(true);
    const std::string untitled = w.Title();

    std::string question;
    Dialogs().ExpectFile("SaveDialog", folder + "/" + c.typed);
    if (c.answer >= 0) Dialogs().ExpectMessage(c.answer, &question);
    app->ChooseMenuItem("FileSaveAs");
    if (c.answer >= 0) {
      EXPECT_EQ(question, "「売上.zlv」はすでに存在します。置き換えますか？");
    }
    const std::vector<fw::FolderItem> entries = fw::FolderItem(folder).Items();
    if (*c.saved == '\0') {
      EXPECT_EQ(Contents(theirs), "someone else's");
      EXPECT_EQ(entries.size(), 1u);
      EXPECT_TRUE(w.Modified());
      EXPECT_EQ(w.Title(), untitled);
      EXPECT_TRUE(w.pIdxPath.empty());
      w.wChanged(false);
      app->ChooseMenuItem("FileClose");
      continue;
    }
    const std::string path = folder + "/" + c.saved;
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries.front().AbsolutePath(), path);
    EXPECT_EQ(w.pIdxPath, path);
    EXPECT_EQ(w.Title(), c.saved);
    EXPECT_EQ(app->pRecentDict.front().Path, path);
    EXPECT_FALSE(w.Modified());

    // The next plain save writes the same file under the same name.
    w.ListBox1->SetCell(0, 0, "二");
    w.wChanged(true);
    app->ChooseMenuItem("FileSave");
    EXPECT_EQ(fw::FolderItem(folder).Items().size(), 1u);
    EXPECT_EQ(w.pIdxPath, path);
    const ListDocumentRead read = ReadListDocument(Contents(path));
    ASSERT_TRUE(read);
    EXPECT_EQ(read.document.Cell(0), "二");
    app->ChooseMenuItem("FileClose");
  }
}

// A document opened from a file without the extension gains it at its plain save, and
// the window, its Window-menu item and its recent entry follow the file's new name.
TEST_F(ListWinFileTest, AFileOpenedWithoutTheExtensionGainsItAtThePlainSave) {
  gPref[45] = 1;
  const std::string path = WriteFile("往復", GoldenBytes(0));
  ListWin* w = Open(path);
  ASSERT_NE(w, nullptr);
  app->MenuAddRecent(path, w->Title());
  app->ChooseMenuItem("FileSave");
  const std::string renamed = path + ".zlv";
  EXPECT_EQ(Contents(renamed), GoldenBytes(DefaultHeight()));
  EXPECT_FALSE(fw::FolderItem(path).Exists());
  EXPECT_EQ(w->pIdxPath, renamed);
  EXPECT_EQ(w->Title(), "往復.zlv");
  EXPECT_EQ(WindowMenu(), std::vector<std::string>{"往復.zlv"});
  EXPECT_EQ(app->pRecentDict.front().Path, renamed);
  EXPECT_EQ(std::count_if(app->pRecentDict.begin(), app->pRecentDict.end(),
                          [&](const RecentEntry& e) { return e.Path == path; }),
            0);
}

TEST_F(ListWinFileTest, ADocumentWithoutColumnsSavedOnClosingOpensAgainEmpty) {
  app->ChooseMenuItem("FileNew");
  ListWin& w = Doc(0);
  w.wChanged(true);
  const std::string path = Path("empty.zlv");
  Dialogs().ExpectMessage(2);  // 保存する
  Dialogs().ExpectFile("SaveDialog", path);
  app->ChooseMenuItem("FileClose");
  ASSERT_TRUE(w.IsClosed());

  const ListDocumentRead read = LoadListDocument(path);
  ASSERT_TRUE(read);
  EXPECT_EQ(read.document.ColumnCount(), 0u);
  EXPECT_EQ(read.document.RowCount(), 0u);
  ListWin* again = Open(path);
  ASSERT_NE(again, nullptr);
  EXPECT_FALSE(again->head->Column);
  EXPECT_EQ(again->ListBox1->ColumnCount(), 1);  // the placeholder
  EXPECT_EQ(again->StaticText1->Text(), "[0,0] 0列 x 0行");
}

TEST_F(ListWinFileTest, TextStillBeingTypedIntoACellIsSaved) {
  app->ChooseMenuItem("FileNew");
  ListWin& w = Doc(0);
  app->ChooseMenuItem("TableAddCol");
  app->ChooseMenuItem("TableAddRow");
  w.ListBox1->EditCell(0, 0);
  ASSERT_NE(w.ListBox1->ActiveCell(), nullptr);
  w.ListBox1->ActiveCell()->SetText("まだ入力中");
  const std::string path = Path("typing.zlv");
  Dialogs().ExpectFile("SaveDialog", path);
  app->ChooseMenuItem("FileSave");

  const ListDocumentRead read = LoadListDocument(path);
  ASSERT_TRUE(read);
  EXPECT_EQ(read.document.Cell(0), "まだ入力中");
  // The user goes on typing in the same cell.
  EXPECT_NE(w.ListBox1->ActiveCell(), nullptr);
}

// Short Japanese texts whose Shift-JIS bytes also read as UTF-8 or EUC-JP: "実" is the
// bytes of EUC-JP's half-width "ﾀ", and "ﾈｺ" those of UTF-8's "Ⱥ".
TEST_F(ListWinFileTest, ShortJapaneseTextsComeBackAsTyped) {
  app->ChooseMenuItem("FileNew");
  ListWin& w = Doc(0);
  app->ChooseMenuItem("TableAddCol");
  app->ChooseMenuItem("TableAddCol");
  app->ChooseMenuItem("TableAddRow");
  app->ChooseMenuItem("TableAddRow");
  ListBoxEx& g = *w.ListBox1;
  const std::vector<std::string> texts = {"七", "実", "ﾈｺ", "漢字と実"};
  for (int i = 0; i < 4; ++i) g.SetCell(i / 2, i % 2, texts[i]);
  g.SetHeading(0, "式");
  g.SetHeading(1, "見出し");
  w.wChanged(true);
  const std::string path = Path("short.zlv");
  Dialogs().ExpectFile("SaveDialog", path);
  app->ChooseMenuItem("FileSave");
  app->ChooseMenuItem("FileClose");
  ASSERT_TRUE(w.IsClosed());

  ListWin* again = Open(path);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(Shot(*again).cells, texts);
  EXPECT_EQ(Shot(*again).headings, (std::vector<std::string>{"式", "見出し"}));
  EXPECT_FALSE(again->Modified());
}

TEST_F(ListWinFileTest, TheAddedExtensionNeverReplacesAnotherFile) {
  gPref[45] = 1;
  const std::string path = WriteFile("doc", GoldenBytes(0));
  const std::string other = WriteFile("doc.zlv", "someone else's");
  ListWin* w = Open(path);
  ASSERT_NE(w, nullptr);
  app->ChooseMenuItem("FileSave");
  EXPECT_EQ(Contents(other), "someone else's");
  EXPECT_EQ(Contents(path), GoldenBytes(DefaultHeight()));
  EXPECT_EQ(w->pIdxPath, path);
  EXPECT_EQ(w->Title(), "doc");
}

TEST_F(ListWinFileTest, AFailedSaveSaysSoAndLeavesTheOldFileAndTheChangedDocument) {
  const struct {
    const char* name;
    bool saveAs;
    const char* shown;  // the file that was to be written
    bool oldFileTold;   // there was one in its place, and it still is
  } cases[] = {{"disk full during a save", false, "old.zlv", true},
               {"save as into a missing folder", true, "new.zlv", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = WriteFile("old.zlv", GoldenBytes(0));
    ListWin* w = Open(path);
    ASSERT_NE(w, nullptr);
    w->ListBox1->SetCell(0, 1, std::string(4096, 'x'));
    w->wChanged(true);
    const std::vector<RecentEntry> recent = app->pRecentDict;

    std::string message, explanation;
    if (c.saveAs) Dialogs().ExpectFile("SaveDialog", Path("missing/new.zlv"));
    Dialogs().ExpectMessage(2, &message, &explanation);
    {
      std::optional<zelvotest::FileSizeLimit> full;
      if (!c.saveAs) full.emplace(1024);  // the new data is larger: a full disk part-way
      app->ChooseMenuItem(c.saveAs ? "FileSaveAs" : "FileSave");
    }

    EXPECT_EQ(message, std::string("「") + c.shown + "」は保存されませんでした。");
    // Said only where it is true: no file stood at the new name.
    EXPECT_EQ(explanation.find("元のファイルは変更されていません。") != std::string::npos, c.oldFileTold) << explanation;
    EXPECT_EQ(Contents(path), GoldenBytes(0));
    EXPECT_EQ(FolderEntries(), 1u);
    EXPECT_TRUE(w->Modified());
    EXPECT_EQ(w->Title(), "old.zlv");
    EXPECT_EQ(w->pIdxPath, path);
    EXPECT_EQ(WindowMenu().back(), "old.zlv");
    EXPECT_EQ(app->pRecentDict.size(), recent.size());
    EXPECT_EQ(app->pRecentDict.front().Path, path);
    w->wChanged(false);
    app->ChooseMenuItem("FileClose");
  }
}

TEST_F(ListWinFileTest, ALostFileIsAskedAboutBeforeItIsWrittenElsewhere) {
  for (int answer : {1, 2}) {
    SCOPED_TRACE(answer);
    const std::string path = WriteFile("lost.zlv", GoldenBytes(0));
    const std::string elsewhere = Path("found.zlv");
    ListWin* w = Open(path);
    ASSERT_NE(w, nullptr);
    w->wChanged(true);
    fw::FolderItem(path).Delete();

    std::string message;
    Dialogs().ExpectMessage(answer, &message);
    if (answer == 2) Dialogs().ExpectFile("SaveDialog", elsewhere);
    app->ChooseMenuItem("FileSave");
    EXPECT_EQ(message, "ファイルを見失いました。別名で保存しますか？");
    EXPECT_FALSE(fw::FolderItem(path).Exists());
    if (answer == 1) {
      EXPECT_FALSE(fw::FolderItem(elsewhere).Exists());
      EXPECT_TRUE(w->Modified());
      EXPECT_EQ(w->Title(), "lost.zlv");
    } else {
      EXPECT_EQ(Contents(elsewhere), GoldenBytes(DefaultHeight()));
      EXPECT_FALSE(w->Modified());
      EXPECT_EQ(w->Title(), "found.zlv");
      EXPECT_EQ(w->pIdxPath, elsewhere);
      EXPECT_EQ(WindowMenu().back(), "found.zlv");
      fw::FolderItem(elsewhere).Delete();
    }
    w->wChanged(false);
    app->ChooseMenuItem("FileClose");
  }
}

TEST_F(ListWinFileTest, ADamagedFileOpensNothing) {
  const std::string good = GoldenBytes(0);
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"cut inside the cells", good.substr(0, good.size() - 30)},
      {"bytes after the last row", good + "junk"},
      {"a cell longer than the file", good.substr(0, good.size() - 12 - 5) + Int32(1 << 30)},
      {"a row 2,147,483,647 pixels high", GoldenBytes(2147483647)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = WriteFile("damaged.zlv", c.bytes);
    std::string message;
    Dialogs().ExpectMessage(2, &message);
    EXPECT_EQ(Open(path), nullptr);
    EXPECT_EQ(message, "ファイルが壊れているため、開けませんでした。");
    EXPECT_EQ(WindowMenu(), std::vector<std::string>{"＜なし＞"});
    EXPECT_TRUE(app->pRecentDict.empty());
    EXPECT_EQ(Contents(path), c.bytes);
  }
}

// A document may hold more than the 64 columns that adding stops at (inserting and
// importing have no limit): it opens whole, and adding refuses as it does at 64.
TEST_F(ListWinFileTest, ADocumentOfAThousandColumnsOpensWhole) {
  std::string bytes = Settings(1000, 1);
  for (int c = 0; c < 1000; ++c) bytes += Int32(100 * 65536) + Counted("h" + std::to_string(c));
  for (int c = 0; c < 1000; ++c) bytes += Int32(0);
  for (int c = 0; c < 1000; ++c) bytes += Counted(std::to_string(c));
  bytes += Int32(DefaultHeight());
  ListWin* w = Open(WriteFile("wide.zlv", bytes));
  ASSERT_NE(w, nullptr);
  const ListBoxEx& g = *w->ListBox1;
  ASSERT_EQ(g.ColumnCount(), 1000);
  EXPECT_EQ(g.Heading(999), "h999");
  EXPECT_EQ(g.Cell(0, 999), "999");
  EXPECT_EQ(g.ColumnWidth.size(), 1000u);
  EXPECT_EQ(g.totWidth, 100000);
  std::string message;
  Dialogs().ExpectMessage(2, &message);
  app->ChooseMenuItem("TableAddCol");
  EXPECT_EQ(message, "作成できる列は最大64列迄です。");
  EXPECT_EQ(g.ColumnCount(), 1000);
}

// A stored size far beyond any screen would have the window's drawing surface take
// gigabytes; the window opens filling the desktop instead, its menu bar and toolbar and
// its bottom scroll bar all on it.
TEST_F(ListWinFileTest, AStoredSizeBeyondTheDesktopIsCutToIt) {
  const std::string path = WriteFile("huge.zlv", GoldenBytes(0));
  fw::FolderItem file(path);
  ASSERT_TRUE(file.SetResource("WPos", 128, "10\t20\t30000\t30000\t1"));
  ListWin* w = Open(path);
  ASSERT_NE(w, nullptr);
  const fw::ScreenRect desktop = fw::DesktopAvailable();
  ASSERT_GT(desktop.Width, 0);
  EXPECT_TRUE(w->pToolBarAppear);
  const QWidget* shown = fw::qt::WidgetOf(*w);
  ASSERT_NE(shown, nullptr);
  const QRect area(desktop.Left, desktop.Top, desktop.Width, desktop.Height);
  // The frame is known for sure once the window is framed: the placement is checked then.
  (void)QTest::qWaitFor([&] { return shown->frameGeometry() == area; }, 5000);
  EXPECT_EQ(shown->frameGeometry(), area);
  const QWidget* content = fw::qt::ContentOf(*w);
  const QRect scrollBar(content->mapToGlobal(QPoint(w->hscrollbar->Left(), w->hscrollbar->Top())),
                        QSize(w->hscrollbar->Width(), w->hscrollbar->Height()));
  EXPECT_TRUE(area.contains(scrollBar)) << scrollBar.bottom() << " below " << area.bottom();
}

// A position written on another desktop, or by hand, still shows the window where the
// user can take hold of its title bar, and a scroll beyond the document stops at its end.
TEST_F(ListWinFileTest, AStoredPositionOffEveryScreenBringsTheWindowBack) {
  const fw::ScreenRect screen = fw::MainScreenAvailable();
  ASSERT_GT(screen.Width, 0);
  gPref[21] = 1;
  const struct {
    const char* bounds;
    const char* scroll;
    bool kept;  // the stored position is shown as it is
  } cases[] = {
      {"2147483647\t-2147483648\t-5\t2147483647\t1", "2147483647\t2147483647", false},
      {"-2147483648\t2147483647\t400\t300\t0", "-2147483648\t-1", false},
      {"-350\t50\t400\t300\t0", "0\t0", true},  // mostly off the left, 50 px still on
      {"30\t-400\t400\t300\t0", "0\t0", false},  // title bar above the screen
      {"30\t40\t400\t300\t0", "0\t1", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bounds);
    const std::string path = WriteFile("placed.zlv", GoldenBytes(0));
    fw::FolderItem file(path);
    ASSERT_TRUE(file.SetResource("WPos", 128, c.bounds));
    ASSERT_TRUE(file.SetResource("WPos", 129, c.scroll));
    ListWin* w = Open(path);
    ASSERT_NE(w, nullptr);
    EXPECT_GE(w->Top(), screen.Top);
    EXPECT_LT(w->Top(), screen.Top + screen.Height);
    EXPECT_LT(w->Left(), screen.Left + screen.Width);
    EXPECT_GT(w->Left() + w->Width(), screen.Left);
    EXPECT_LE(w->Width(), screen.Width);
    EXPECT_LE(w->Height(), screen.Height);
    if (c.kept) {
      const std::vector<std::string> stored = fw::Split(c.bounds, "\t");
      EXPECT_EQ(w->Left(), std::stoi(stored[0]));
      EXPECT_EQ(w->Top(), std::stoi(stored[1]));
    }
    const ListBoxEx& grid = *w->ListBox1;
    EXPECT_GE(w->pScrY, 0);
    EXPECT_LE(w->pScrY, std::max(0, grid.ScrollPositionMax()));
    EXPECT_EQ(w->pScrY, grid.ScrollPosition());
    EXPECT_GE(w->pScrX, 0);
    EXPECT_EQ(w->pScrX, grid.ScrollPositionX());
    // A close writes back what was shown, never the stored extremes.
    app->ChooseMenuItem("FileClose");
    const std::vector<std::string> written = fw::Split(file.Resource("WPos", 129).value_or(""), "\t");
    ASSERT_EQ(written.size(), 2u);
    EXPECT_LE(std::stoll(written[1]), 3);
  }
}

// A save replaces the file, yet what other programs noted on it stays, and so does the
// date it was made.
TEST_F(ListWinFileTest, ASaveKeepsTheFilesForeignAttributesAndCreationDate) {
  const std::string path = WriteFile("kept.zlv", GoldenBytes(0));
  fw::FolderItem file(path);
  ASSERT_EQ(setxattr(path.c_str(), "user.xdg.origin.url", "https://example.org/a", 21, 0), 0);
  const std::optional<fw::FileTime> created = file.CreationDate();
  ASSERT_TRUE(created);
  ListWin* w = Open(path);
  ASSERT_NE(w, nullptr);
  w->ListBox1->SetCell(1, 1, "変更");
  w->wChanged(true);
  ASSERT_TRUE(app->ChooseMenuItem("FileSave") || !w->Modified());
  EXPECT_FALSE(w->Modified());
  EXPECT_NE(Contents(path), GoldenBytes(0));
  char value[64] = {};
  ASSERT_EQ(getxattr(path.c_str(), "user.xdg.origin.url", value, sizeof value), 21);
  EXPECT_STREQ(value, "https://example.org/a");
  EXPECT_EQ(file.CreationDate(), created);
  EXPECT_EQ(file.MacType(), "Zelv");
  app->ChooseMenuItem("FileClose");
}

TEST_F(ListWinFileTest, AReadOnlyDocumentIsNotReplacedAndStaysChanged) {
  const std::string path = WriteFile("locked.zlv", GoldenBytes(0));
  // Made read-only before it is opened: a change of mode while it is open is a change of
  // the file's status, which the save asks about first.
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  ListWin* w = Open(path);
  ASSERT_NE(w, nullptr);
  w->ListBox1->SetCell(1, 1, "変更");
  w->wChanged(true);
  std::string message, explanation;
  Dialogs().ExpectMessage(2, &message, &explanation);
  app->ChooseMenuItem("FileSave");
  EXPECT_EQ(message, "「locked.zlv」は保存されませんでした。");
  EXPECT_NE(explanation.find("書き込みが禁止されています"), std::string::npos) << explanation;
  EXPECT_EQ(Contents(path), GoldenBytes(0));
  EXPECT_EQ(FolderEntries(), 1u);
  EXPECT_TRUE(w->Modified());
  w->wChanged(false);
  app->ChooseMenuItem("FileClose");
}

// The window object stays for its Window-menu slot; what it held of the document does not.
TEST_F(ListWinFileTest, AClosedWindowLetsGoOfItsRowsAndItsHistory) {
  ListWin* w = Open(WriteFile("big.zlv", GoldenBytes(0)));
  ASSERT_NE(w, nullptr);
  w->ListBox1->AddRows(50000);
  w->ListBox1->SetCell(49999, 1, "最後の行");
  w->yyAddUndo(kUndoResetWidths, "80");
  const fw::FolderItem undoFolder = w->undo->pUndoTempFolder.Item();
  EXPECT_TRUE(w->undo->pUndoTempFolder.Exists());
  w->wChanged(false);
  app->ChooseMenuItem("FileClose");
  ASSERT_TRUE(w->IsClosed());
  EXPECT_EQ(w->ListBox1->ListCount(), 0);
  EXPECT_TRUE(w->undo->log.pUndoOp.empty());
  EXPECT_FALSE(undoFolder.IsValid() && undoFolder.Exists());
  EXPECT_EQ(WindowMenu(), std::vector<std::string>{"＜なし＞"});
}

TEST_F(ListWinFileTest, AFontThatIsNotInstalledFallsBackAndMarksTheDocumentChanged) {
  const std::string path = WriteFile("font.zlv", GoldenBytes(0, "NoSuchFontAnywhere"));
  std::string message;
  Dialogs().ExpectMessage(2, &message);
  ListWin* w = Open(path);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(message, "指定されたフォントがインストールされていません。");
  EXPECT_EQ(w->pPrefS[0], "osaka");
  EXPECT_EQ(w->ListBox1->FontDefault, "osaka");
  EXPECT_TRUE(w->Modified());
  app->ChooseMenuItem("FileSave");
  EXPECT_EQ(Contents(path), GoldenBytes(DefaultHeight(), "osaka"));
}

// A heading and a cell stored in bytes that are neither Shift-JIS nor UTF-8 open as
// U+FFFD, as before; opening through the File menu now says so once, and changes
// nothing else: the document is not marked changed and every other cell is as stored.
TEST_F(ListWinFileTest, UnreadableCharactersAreToldOnceAtOpen) {
  std::string bytes = GoldenBytes(0);
  for (const std::string& stored : {Counted("URL"), Counted("\x93\x8C\x8B\x9E")}) {
    const size_t at = bytes.find(stored);
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, stored.size(), Counted("\x81"));
  }
  const std::string path = WriteFile("unreadable.zlv", bytes);
  std::string message;
  Dialogs().ExpectFile("OpenDialog", path);
  Dialogs().Expect("MessageDialog", [&](fw::ModalDialog& d) {
    auto& m = dynamic_cast<fw::MessageDialog&>(d);
    message = m.Message + "|" + m.Explanation;
    m.Press(m.ActionButton);
  });
  const size_t before = gIwinS.size();
  app->ChooseMenuItem("FileOpen");
  EXPECT_EQ(Dialogs().Pending(), 0u);
  ASSERT_EQ(gIwinS.size(), before + 1);
  EXPECT_EQ(message,
            "「unreadable.zlv」には読み取れない文字があります。|保存すると、その文字は「\xEF\xBF\xBD」に置き換わります。");

  const ListWin& w = *gIwinS.back();
  const GridShot golden = Shot(*Open(WriteFile("golden.zlv", GoldenBytes(0))));
  GridShot expected = golden;
  expected.headings[2] = "\xEF\xBF\xBD";
  expected.cells[1] = "\xEF\xBF\xBD";
  EXPECT_EQ(Shot(w), expected);
  EXPECT_FALSE(w.Modified());
  EXPECT_EQ(w.Title(), "unreadable.zlv");
}

}  // namespace
