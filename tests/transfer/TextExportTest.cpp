// The text export command through the File menu: the options dialog, the save dialog
// and the file it leaves.
#include <QAbstractButton>
#include <QAccessible>

#include "document/MenusFixture.h"
#include "platform/BinaryStream.h"
#include "transfer/ListWinExport.h"
#include "util/Globals.h"

namespace {

using zelvotest::Dialogs;

// Fixture over rowcol::DocTest; each test builds a document, queues answers for the dialogs the
// export raises, then chooses the menu item.
class TextExportTest : public rowcol::DocTest {
 protected:
  std::string ReadAll(const std::string& path) {
    fw::FolderItem f(path);
    auto s = fw::BinaryStream::Open(f);
    return s ? s->Read(f.Length()) : std::string("<none>");
  }
  // Answers the options dialog: checks its shape, lets `change` work it, presses a button.
  void AnswerOptions(ListWin& w, std::function<void(class ListWinExport&)> change, bool confirm = true) {
    // Queues an answer for the next modal window; `w` is captured by reference, so the document
    // must outlive the later Choose call.
    Dialogs().Expect("Window", [&w, change, confirm](fw::ModalDialog& d) {
      auto& dlg = static_cast<class ListWinExport&>(static_cast<fw::WindowModal&>(d).window);
      EXPECT_TRUE(w.pActiveSheet);
      EXPECT_FALSE(dlg.CheckBox2.Visible());
      if (change) change(dlg);
      (confirm ? dlg.Save : dlg.Cancel).Push();
      d.answered = true;
    });
  }
};

TEST_F(TextExportTest, ExportsWithTheChosenOptions) {
  ListWin& w = NewDoc({"X", "☑Y"}, 2);
  w.ListBox1->SetHeading(1, "Y");
  w.ListBox1->SetCellCheck(1, 1, true);
  const std::string path = Folder() + "/list.txt";
  // The third separator with "2" in EditField1 gives two spaces between cells, as the expected "X
  // Y" shows.
  AnswerOptions(w, [](class ListWinExport& d) {
    d.RadioButton3.SetValue(true);
    d.EditField1.SetText("2");
    d.PopupMenu1.SetListIndex(0);  // Shift-JIS
  });
  Dialogs().Expect("SaveDialog", [&path, &w](fw::ModalDialog& d) {
    auto& f = dynamic_cast<fw::FileDialog&>(d);
    EXPECT_EQ(f.Title, "テキスト書き出し");
    EXPECT_EQ(f.SuggestedName, w.Title() + ".txt");
    EXPECT_TRUE(w.pActiveSheet);
    f.Result = path;
    d.answered = true;
  });
  Choose("FileExport");
  // Column 1 holds a check, so it is written as false or true rather than as cell text; row 1 was
  // ticked above, giving "true".
  EXPECT_EQ(ReadAll(path), "X  Y\n0,0  false\n1,0  true\n");
  EXPECT_EQ(fw::FolderItem(path).MacCreator(), gPrefS[10]);
  // The sheet is gone once the export ends, and writing the file does not mark the document
  // changed.
  EXPECT_FALSE(w.pActiveSheet);
  EXPECT_FALSE(w.pChanged);
}

TEST_F(TextExportTest, DialogRulesBetweenItsControls) {
  ListWin& w = NewDoc({"X"}, 1);
  AnswerOptions(
      w,
      [](class ListWinExport& d) {
        // The fresh form.
        EXPECT_EQ(d.PopupMenu1.Text(), "UTF-8");
        EXPECT_TRUE(d.RadioButton1.Value());
        EXPECT_TRUE(d.CheckBoxR.Enabled());
        EXPECT_FALSE(d.CheckBoxNR.Enabled());
        EXPECT_FALSE(d.EditField1.Enabled());
        EXPECT_EQ(d.EditField1.Text(), "1");
        EXPECT_TRUE(d.CheckBoxH.Value());
        EXPECT_TRUE(d.CheckBox2.Value());
        // Ticking CheckBoxR enables CheckBoxNR; the tab button then clears and disables both, and
        // only the third button enables the space count.
        d.CheckBoxR.SetValue(true);
        EXPECT_TRUE(d.CheckBoxNR.Enabled());
        d.CheckBoxNR.SetValue(true);
        d.RadioButton2.SetValue(true);
        EXPECT_FALSE(d.CheckBoxR.Value());
        EXPECT_FALSE(d.CheckBoxNR.Value());
        EXPECT_FALSE(d.CheckBoxR.Enabled());
        d.RadioButton3.SetValue(true);
        EXPECT_TRUE(d.EditField1.Enabled());
        d.RadioButton1.SetValue(true);
        // Back on the first button CheckBoxR is enabled again, but CheckBoxNR stays disabled
        // because CheckBoxR was cleared.
        EXPECT_TRUE(d.CheckBoxR.Enabled());
        EXPECT_FALSE(d.CheckBoxNR.Enabled());
        // Transposing puts the decoration tick aside and brings it back.
        d.CheckBox2.SetValue(false);
        d.CheckBox1.SetValue(true);
        d.CheckBox1.SetValue(false);
        EXPECT_FALSE(d.CheckBox2.Value());
        d.CheckBox1.SetValue(true);
        EXPECT_FALSE(d.CheckBox2.Enabled());
      },
      /*confirm=*/false);
  Choose("FileExport");  // キャンセル: no save dialog, no file
  EXPECT_FALSE(w.pActiveSheet);
}

TEST_F(TextExportTest, ASpaceCountOutsideOneToAThousandKeepsTheDialogOpen) {
  ListWin& w = NewDoc({"X", "Y"}, 1);
  const std::string path = Folder() + "/spaces.txt";
  const struct {
    const char* count;
    const char* message;
  } refused[] = {
      {"5000", "スペースの数は1000以下で指定して下さい。"}, {"0", "スペースの数は1〜1000で指定して下さい。"},
      {"", "スペースの数は1〜1000で指定して下さい。"}, {"abc", "スペースの数は1〜1000で指定して下さい。"},
      {"-3", "スペースの数は1〜1000で指定して下さい。"},
  };
  // CheckBoxH off and EUC chosen, so the final file has no heading line and the check can show the
  // refusals left these untouched.
  AnswerOptions(w, [&refused](class ListWinExport& d) {
    d.PopupMenu1.SetListIndex(5);  // EUC
    d.CheckBoxH.SetValue(false);
    d.RadioButton3.SetValue(true);
    for (const auto& r : refused) {
      d.EditField1.SetText(r.count);
      d.Save.Push();
      // Still open, with everything as the user left it.
      EXPECT_TRUE(d.Visible()) << r.count;
      EXPECT_EQ(d.EditField1.Text(), r.count);
      EXPECT_TRUE(d.RadioButton3.Value());
      EXPECT_EQ(d.PopupMenu1.Text(), "EUC");
      EXPECT_FALSE(d.CheckBoxH.Value());
    }
    // After the last refusal a valid count is left, so the Save pushed by AnswerOptions succeeds.
    d.EditField1.SetText("2");
  });
  for (const auto& r : refused) rowcol::ExpectCaution(r.message);
  Dialogs().ExpectFile("SaveDialog", path);
  Choose("FileExport");
  EXPECT_EQ(ReadAll(path), "0,0  0,1\n");
}

TEST_F(TextExportTest, CancellingTheSaveDialogLeavesNoFile) {
  ListWin& w = NewDoc({"X"}, 1);
  // A null change accepts the fresh form as it stands.
  AnswerOptions(w, nullptr);
  // An empty result answers the save dialog as cancelled.
  Dialogs().ExpectFile("SaveDialog", "");
  Choose("FileExport");
  EXPECT_TRUE(fw::FolderItem(Folder()).Items().empty());
  EXPECT_FALSE(w.pActiveSheet);
}

TEST_F(TextExportTest, LostCharactersAreReportedOnce) {
  ListWin& w = NewDoc({"X"}, 2);
  w.ListBox1->SetCell(0, 0, "😀");
  w.ListBox1->SetCell(1, 0, "🍣");
  const std::string path = Folder() + "/lost.txt";
  AnswerOptions(w, [](class ListWinExport& d) { d.PopupMenu1.SetListIndex(0); });
  Dialogs().ExpectFile("SaveDialog", path);
  // Expected only once, although both cells lose a character to Shift-JIS.
  rowcol::ExpectCaution("書き出したエンコーディングにない文字を「?」に置き換えました。");
  Choose("FileExport");
  EXPECT_EQ(ReadAll(path), "X\n?\n?\n");
}

TEST_F(TextExportTest, AScreenReadersToggleChoosesOneSeparatorOfTheGroup) {
  ListWin& w = NewDoc({"X", "Y"}, 1);
  const std::string path = Folder() + "/toggled.txt";
  int checkedAfterFirst = -1, checkedAfterSecond = -1;
  AnswerOptions(w, [&](class ListWinExport& d) {
    // Toggles through the accessibility action interface, as a screen reader would, instead of
    // calling SetValue.
    auto toggle = [](fw::RadioButton& r) {
      QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(r.Peer());
      ASSERT_NE(iface, nullptr);
      EXPECT_EQ(iface->role(), QAccessible::RadioButton);
      ASSERT_NE(iface->actionInterface(), nullptr);
      iface->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    };
    // Counts checked buttons on the Qt peers themselves, so a group left with none or two checked
    // would show here.
    auto checked = [&d] {
      int n = 0;
      for (fw::RadioButton* r : {&d.RadioButton1, &d.RadioButton2, &d.RadioButton3})
        n += static_cast<QAbstractButton*>(r->Peer())->isChecked() ? 1 : 0;
      return n;
    };
    toggle(d.RadioButton2);  // タブ
    checkedAfterFirst = checked();
    // Toggling the button already chosen must not uncheck it, leaving the group with one checked.
    toggle(d.RadioButton2);  // again: it stays the one chosen
    checkedAfterSecond = checked();
    EXPECT_TRUE(d.RadioButton2.Value());
    EXPECT_FALSE(d.RadioButton1.Value());
    EXPECT_FALSE(d.CheckBoxR.Enabled());  // the tab button's own rule ran
  });
  Dialogs().ExpectFile("SaveDialog", path);
  Choose("FileExport");
  EXPECT_EQ(checkedAfterFirst, 1);
  EXPECT_EQ(checkedAfterSecond, 1);
  EXPECT_EQ(ReadAll(path), "X\tY\n0,0\t0,1\n");
}

}  // namespace
