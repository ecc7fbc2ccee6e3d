// "環境設定..." as a user works it: each tab changed and saved into gPref and gPrefS, the
// refusals of 保存 in their order, the information bar's grey, the document defaults
// through the document settings dialog, the redraw of the open windows, and what the
// file "pref" holds after quit.
#include <sys/xattr.h>

#include <string>

#include "app/App.h"
#include "platform/FolderItem.h"
#include "platform/KeyCodes.h"
#include "platform/WindowModal.h"
#include "prefs/PrefDlg.h"
#include "settings/ListWinPref.h"
#include "settings/SettingsFixture.h"
#include "support/Input.h"
#include "util/Convert.h"
#include "util/Globals.h"

namespace {

using settingstest::AnswerCaution;
using settingstest::AnswerWindow;
using zelvotest::Dialogs;

const std::string kNoFile = "ファイルが指定されていません。|再設定して下さい。";
const std::string kBadCreator = "テキストファイルのクリエータが正しくありません。|再設定して下さい。";
const std::string kNoFolder = "書類フォルダが指定されていなので、設定できません。|";
const std::string kOutside = "書類フォルダ内の書類を指定して下さい。|再設定して下さい。";

class HoldAlt {
 public:
  HoldAlt() {
    fw::Keyboard::SetKeyStateHook([](int32_t code) { return code == fw::kVirtualOption; });
  }
  ~HoldAlt() { fw::Keyboard::SetKeyStateHook(nullptr); }
};

class PrefDlgTest : public settingstest::SettingsTest {
 protected:
  // Chooses the menu item and works the dialog while it is shown; `nested` queues the
  // dialogs the work opens on top of it, in their order.
  void Work(const std::function<void(PrefDlg&)>& work, const std::function<void()>& nested = {}) {
    AnswerWindow<PrefDlg>([work](PrefDlg& d) {
      EXPECT_EQ(d.Title(), "環境設定");
      work(d);
    });
    if (nested) nested();
    Choose("EditPref");
    EXPECT_EQ(Dialogs().Pending(), 0u);
  }
  // Saves and expects the dialog to end.
  static void SaveOk(PrefDlg& d) {
    d.Save.Push();
    EXPECT_TRUE(d.pReturn);
    EXPECT_FALSE(d.Visible());
  }
  std::string DocFolder() {
    const std::string folder = Folder() + "/書類/";
    fw::FolderItem(folder).CreateAsFolder();
    return folder;
  }
};

TEST_F(PrefDlgTest, EachTabSavedLandsInThePreferencesAndTheFileOnlyAtQuit) {
  const std::string docs = DocFolder();
  ListWin& open1 = NewDoc({"a"}, 1);
  ListWin& closed = NewDoc({"a"}, 1);
  ListWin& open2 = NewDoc({"a"}, 1);
  closed.Close();
  for (ListWin* w : {&open1, &closed, &open2}) w->Timer1.SetMode(fw::Timer::ModeOff);
  gPref[27] = 7;  // a digit above 1 counts as checked
  gPref[22] = 0;
  Work([&](PrefDlg& d) {
    EXPECT_EQ(d.Width(), 480);
    EXPECT_EQ(d.Height(), 320);
    EXPECT_EQ(d.TabPanel1.Value(), 0);
    EXPECT_FALSE(d.DebugBtn.Visible());
    EXPECT_TRUE(d.RadioButton4.Value());  // 何もしない
    EXPECT_FALSE(d.SetDoc.Enabled());
    EXPECT_TRUE(d.CheckPname.Value());
    EXPECT_FALSE(d.CheckPdate.Value() || d.CheckPpage.Value());
    EXPECT_TRUE(d.CheckWinPos.Value());
    EXPECT_EQ(d.EditCre.Text(), "ttxt");
    // 書類フォルダ, then 起動時 with a document inside the folder's subfolder.
    d.TabPanel1.SetValue(PrefDlg::kFolderPage);
    d.ChkDocFolder.SetValue(true);
    d.SetFolder.Push();
    EXPECT_EQ(d.PopupMenu1.List(0), "書類");
    d.TabPanel1.SetValue(PrefDlg::kStartPage);
    d.RadioButton2.SetValue(true);
    EXPECT_TRUE(d.SetDoc.Enabled() && d.SetDocClr.Enabled() && d.PopupMenu2.Enabled());
    d.SetDoc.Push();
    EXPECT_EQ(d.PopupMenu2.ListCount(), 2);
    EXPECT_EQ(d.PopupMenu2.List(0), "メモ.zlv");
    d.PopupMenu2.SetListIndex(1);
    EXPECT_EQ(d.PopupMenu2.ListIndex(), 0);  // the popup only shows the path
    // 書類
    d.RadioButton6.SetValue(true);
    d.EditCre.SetText("R*ch");
    d.CheckWinPos.SetValue(false);
    d.CheckBox3.SetValue(true);
    // 印刷
    d.CheckPpage.SetValue(true);
    d.CheckPline.SetValue(true);
    d.RadioButton8.SetValue(true);
    d.CheckPdlg.SetValue(true);
    // 情報バー
    d.RadioButton11.SetValue(true);
    d.Slider1.SetValue(200);
    // その他
    d.CheckBeep.SetValue(false);
    d.CheckBox2.SetValue(false);
    SaveOk(d);
  }, [&] {
    Dialogs().ExpectFile("FolderDialog", Folder() + "/書類");
    Dialogs().ExpectFile("OpenDialog", docs + "仕事/メモ.zlv");
  });
  EXPECT_EQ(gPref[20], 1);
  EXPECT_EQ(gPrefS[19], docs);
  EXPECT_EQ(gPref[26], 2);
  EXPECT_EQ(gPrefS[14], "仕事/メモ.zlv");
  EXPECT_EQ(gPref[21], 1);
  EXPECT_EQ(gPrefS[10], "R*ch");
  EXPECT_EQ(gPref[22], 1);
  EXPECT_EQ(gPref[45], 1);
  EXPECT_EQ(gPref[27], 101);
  EXPECT_EQ(gPref[28], 1);
  EXPECT_EQ(gPref[29], 1);
  EXPECT_EQ(gPref[30], 1);
  EXPECT_EQ(gPref[44], 200);
  EXPECT_EQ(gPref[10], 0);
  EXPECT_EQ(gPref[11], 0);
  // Only the windows still open redraw, once.
  EXPECT_EQ(open1.Timer1.Mode(), fw::Timer::ModeSingle);
  EXPECT_EQ(open2.Timer1.Mode(), fw::Timer::ModeSingle);
  EXPECT_EQ(closed.Timer1.Mode(), fw::Timer::ModeOff);

  // Nothing is written until quit; the next start reads the saved values back.
  EXPECT_FALSE(fw::FolderItem(PrefFolder() + "/pref").Exists());
  ASSERT_TRUE(app->ChooseMenuItem("FileQuit"));
  Restart();
  EXPECT_EQ(gPrefS[14], "仕事/メモ.zlv");
  EXPECT_EQ(gPrefS[10], "R*ch");
  EXPECT_EQ(gPref[27], 101);
  EXPECT_EQ(gPref[44], 200);
}

TEST_F(PrefDlgTest, CancelEscapeAndTheCloseBoxChangeNothing) {
  ListWin& w = NewDoc({"a"}, 1);
  for (int way = 0; way < 3; ++way) {
    w.Timer1.SetMode(fw::Timer::ModeOff);
    const auto pref = gPref;
    const auto prefS = gPrefS;
    Work([way](PrefDlg& d) {
      d.RadioButton1.SetValue(true);
      d.EditCre.SetText("abcd");
      d.CheckBeep.SetValue(false);
      if (way == 0) d.Cancel.Push();
      else if (way == 1) zelvotest::Key(d.EditCre, "Escape");
      else d.PeerCloseRequested();
      EXPECT_FALSE(d.pReturn);
      EXPECT_FALSE(d.Visible());
      EXPECT_FALSE(d.IsClosed());
    });
    EXPECT_EQ(gPref, pref) << way;
    EXPECT_EQ(gPrefS, prefS) << way;
    EXPECT_EQ(w.Timer1.Mode(), fw::Timer::ModeOff) << way;
  }
  // Return presses 保存, and an unchanged save still redraws.
  Work([](PrefDlg& d) {
    zelvotest::Key(d.EditCre, "Return");
    EXPECT_TRUE(d.pReturn);
  });
  EXPECT_EQ(w.Timer1.Mode(), fw::Timer::ModeSingle);
}

TEST_F(PrefDlgTest, SaveRefusesInOrderAndStaysOpen) {
  struct Case {
    bool folderBox;
    bool startDoc;
    std::string creator;
    std::string message;  // "" when 保存 passes
  };
  const Case cases[] = {
      {true, false, "ttxt", kNoFile},       // the box ticked, no folder
      {false, true, "ttxt", kNoFile},       // 特定の書類を開く without a document
      {true, true, "ab", kNoFile},          // both paths and the creator wrong: the paths first
      {false, false, "abc", kBadCreator},   // three bytes
      {false, false, "", kBadCreator},
      {false, false, "あいうえ", kBadCreator},  // four characters, twelve bytes
      {false, false, "abé", ""},            // four bytes
      {false, false, "????", ""},
  };
  for (const Case& c : cases) {
    std::string seen;
    const auto pref = gPref;
    Work([&](PrefDlg& d) {
      d.ChkDocFolder.SetValue(c.folderBox);
      if (c.startDoc) d.RadioButton2.SetValue(true);
      d.EditCre.SetText(c.creator);
      d.Save.Push();
      EXPECT_EQ(d.pReturn, c.message.empty()) << c.creator;
      EXPECT_EQ(d.Visible(), !c.message.empty()) << c.creator;
      if (!c.message.empty()) d.Cancel.Push();
    }, [&] {
      if (!c.message.empty()) AnswerCaution(2, &seen);
    });
    EXPECT_EQ(seen, c.message) << c.creator;
    if (c.message.empty()) EXPECT_EQ(gPrefS[10], c.creator);
    else EXPECT_EQ(gPref, pref);
  }
}

TEST_F(PrefDlgTest, TheStartUpDocumentMustLieInTheFolder) {
  const std::string docs = DocFolder();
  gPrefS[19] = docs;
  gPref[20] = 1;
  gPref[26] = 2;
  gPrefS[14] = "前.zlv";
  const std::string longName = std::string(130, 'x') + "/" + std::string(130, 'y') + ".zlv";
  std::vector<std::string> seen(3);
  Work([&](PrefDlg& d) {
    EXPECT_TRUE(d.RadioButton2.Value() && d.SetDoc.Enabled());
    EXPECT_EQ(d.PopupMenu2.List(0), "前.zlv");
    d.SetDoc.Push();  // outside the folder
    d.SetDoc.Push();  // inside, but too long to store
    d.SetDoc.Push();  // cancelled
    EXPECT_EQ(d.pDpath, "前.zlv");
    d.SetDoc.Push();  // directly inside: its name alone
    EXPECT_EQ(d.pDpath, "メモ.zlv");
    // Clearing the folder box moves the choice to 何もしない and locks the document.
    d.ChkDocFolder.SetValue(false);
    EXPECT_TRUE(d.RadioButton4.Value());
    EXPECT_FALSE(d.RadioButton2.Enabled() || d.SetDoc.Enabled() || d.SetDocClr.Enabled());
    d.ChkDocFolder.SetValue(true);
    EXPECT_TRUE(d.RadioButton2.Enabled());
    EXPECT_TRUE(d.RadioButton4.Value());
    d.RadioButton2.SetValue(true);
    d.SetDocClr.Push();
    EXPECT_EQ(d.PopupMenu2.ListCount(), 0);
    d.Save.Push();  // no document any more
    d.Cancel.Push();
  }, [&] {
    Dialogs().ExpectFile("OpenDialog", Folder() + "/other.zlv");
    AnswerCaution(2, &seen[0]);
    Dialogs().ExpectFile("OpenDialog", docs + longName);
    AnswerCaution(2, &seen[1]);
    Dialogs().ExpectFile("OpenDialog", "");
    Dialogs().ExpectFile("OpenDialog", docs + "メモ.zlv");
    AnswerCaution(2, &seen[2]);
  });
  EXPECT_EQ(seen, (std::vector<std::string>{kOutside, kOutside, kNoFile}));
  EXPECT_EQ(gPrefS[14], "前.zlv");

  // Without a folder the document cannot be chosen at all.
  gPrefS[19] = "";
  std::string message;
  Work([](PrefDlg& d) {
    d.SetDoc.Push();
    d.Cancel.Push();
  }, [&] { AnswerCaution(2, &message); });
  EXPECT_EQ(message, kNoFolder);
}

TEST_F(PrefDlgTest, TheCreatorComesFromTheChosenProgram) {
  const std::string withCode = WriteFile("editor", "#!/bin/sh\n");
  const std::string without = WriteFile("plain", "#!/bin/sh\n");
  if (setxattr(withCode.c_str(), "user.zelvo.creator", "R*ch", 4, 0) != 0) GTEST_SKIP() << "no user attributes here";
  Work([](PrefDlg& d) {
    d.FindEditor.Push();
    EXPECT_EQ(d.EditCre.Text(), "R*ch");
    d.FindEditor.Push();  // a file without a code leaves the field
    EXPECT_EQ(d.EditCre.Text(), "R*ch");
    SaveOk(d);
  }, [&] {
    Dialogs().ExpectFile("OpenDialog", withCode);
    Dialogs().ExpectFile("OpenDialog", without);
  });
  EXPECT_EQ(gPrefS[10], "R*ch");
}

TEST_F(PrefDlgTest, TheInformationBarGreyOpensAndSavesByItsRules) {
  const int standard = gCanvas1Color(1);
  struct Case {
    int32_t p44, p23;
    int radio;  // 9 標準, 10 従来カラー, 11 カスタム
    int slider;
    bool enabled;
    int32_t saved44, saved23;
  };
  const Case cases[] = {
      {0, 0, 9, standard, false, 0, 0},
      {0, 1, 10, 232, false, 0, 1},
      {0, 5, 9, 127, true, 0, 0},  // an odd stored value leaves the form as it is made
      {200, 1, 11, 200, true, 200, 1},
  };
  for (const Case& c : cases) {
    gPref[44] = c.p44;
    gPref[23] = c.p23;
    Work([&](PrefDlg& d) {
      fw::RadioButton* radios[] = {&d.RadioButton9, &d.RadioButton10, &d.RadioButton11};
      EXPECT_TRUE(radios[c.radio - 9]->Value()) << c.p44 << "," << c.p23;
      EXPECT_EQ(d.Slider1.Value(), c.slider);
      EXPECT_EQ(d.Slider1.Enabled(), c.enabled);
      EXPECT_EQ(d.pBarClr, c.slider);
      EXPECT_EQ(d.Label2.Text(), std::to_string(c.slider));
      SaveOk(d);
    });
    EXPECT_EQ(gPref[44], c.saved44);
    EXPECT_EQ(gPref[23], c.saved23);
  }
  // The preview follows the slider; the current value stays.
  gPref[44] = 0;
  gPref[23] = 1;
  Work([](PrefDlg& d) {
    d.RadioButton11.SetValue(true);
    EXPECT_TRUE(d.Slider1.Enabled());
    EXPECT_EQ(d.Slider1.Value(), 232);
    d.Slider1.SetValue(300);
    EXPECT_EQ(d.Slider1.Value(), 255);
    EXPECT_EQ(d.Label1.Text(), "255");
    d.Slider1.SetValue(100);
    EXPECT_EQ(d.Label1.Text(), "127");
    EXPECT_EQ(d.Label2.Text(), "232");
    d.RadioButton9.SetValue(true);
    EXPECT_FALSE(d.Slider1.Enabled());
    SaveOk(d);
  });
  EXPECT_EQ(gPref[44], 0);
  EXPECT_EQ(gPref[23], 0);
}

TEST_F(PrefDlgTest, TheSmallerHeightBoxShowsOnlyWithAltAndIsKeptWhenHidden) {
  gPref[41] = 1;
  Work([](PrefDlg& d) {
    d.TabPanel1.SetValue(PrefDlg::kOtherPage);
    EXPECT_FALSE(d.CheckBox1.Visible());
    SaveOk(d);
  });
  EXPECT_EQ(gPref[41], 1);
  {
    HoldAlt alt;
    Work([](PrefDlg& d) {
      EXPECT_FALSE(d.CheckBox1.Visible());  // on its own tab only
      d.TabPanel1.SetValue(PrefDlg::kOtherPage);
      EXPECT_TRUE(d.CheckBox1.Visible() && d.CheckBox1.Enabled() && d.CheckBox1.Value());
      d.CheckBox1.SetValue(false);
      SaveOk(d);
    });
  }
  EXPECT_EQ(gPref[41], 0);
}

TEST_F(PrefDlgTest, DocumentDefaultsReachNewDocumentsOnlyWhenTheDialogIsSaved) {
  const auto pref = gPref;
  const auto prefS = gPrefS;
  auto editDefaults = [](ListWinPref& f) {
    EXPECT_EQ(f.FontSize.Text(), "12");
    EXPECT_TRUE(f.RadioButton3.Value());
    EXPECT_EQ(f.PopupMenu1.Text(), "破線");
    EXPECT_TRUE(f.RadioButton5.Value());
    EXPECT_FALSE(f.RadioButton5.Enabled() || f.RadioButton6.Enabled() || f.RadioButton7.Enabled());
    f.FontSize.SetListIndex(4);  // 18
    f.RadioButton4.SetValue(true);
    f.Save.Push();
  };
  // Confirmed, then the preferences cancelled: nothing.
  Work([](PrefDlg& d) {
    d.PushButton1.Push();
    EXPECT_TRUE(d.pDone);
    d.Cancel.Push();
  }, [&] { AnswerWindow<ListWinPref>(editDefaults); });
  EXPECT_EQ(gPref, pref);
  EXPECT_EQ(gPrefS, prefS);

  // Two uses: the second starts from the first's values and keeps both uses' edits; a
  // third, cancelled, changes nothing.
  Work([](PrefDlg& d) {
    d.PushButton1.Push();
    d.PushButton1.Push();
    d.PushButton1.Push();
    SaveOk(d);
  }, [&] {
    AnswerWindow<ListWinPref>(editDefaults);
    AnswerWindow<ListWinPref>([](ListWinPref& f) {
      EXPECT_EQ(f.FontSize.Text(), "18");
      EXPECT_TRUE(f.RadioButton4.Value());
      f.PopupMenu1.SetListIndex(4);  // 二重線
      f.PopupMenu2.SetListIndex(2);  // 実線
      f.CheckBox1.SetValue(true);
      f.RadioButton2.SetValue(true);
      f.Canvas1.Clr = 0xFFEEDD;
      f.Save.Push();
    });
    AnswerWindow<ListWinPref>([](ListWinPref& f) {
      EXPECT_EQ(f.PopupMenu1.Text(), "二重線");
      f.FontSize.SetListIndex(0);
      f.Cancel.Push();
    });
  });
  EXPECT_EQ(gPref[37], 18);
  EXPECT_EQ(gPref[36], 1);
  EXPECT_EQ(gPref[31], 5);
  EXPECT_EQ(gPref[32], 3);
  EXPECT_EQ(gPref[33], 1);
  EXPECT_EQ(gPref[34], 1);
  EXPECT_EQ(gPref[35], 0xFFEEDD);
  EXPECT_EQ(gPrefS[11], "osaka");  // an absent font stays as it was named

  ListWin& w = NewDoc({"a"}, 2);
  EXPECT_EQ(w.ListBox1->FontSizeDefault, 18);
  EXPECT_EQ(w.ListBox1->CellBorderB, 5);
  EXPECT_EQ(w.ListBox1->CellBorderR, 3);
  EXPECT_EQ(w.pPref[17], 1);
  EXPECT_EQ(w.pPref[18], 1);
  EXPECT_EQ(w.pPref[19], 0xFFEEDD);
  EXPECT_EQ(w.head->BgImage, 1);
}

TEST_F(PrefDlgTest, EachTabLooksRight) {
  const std::string dir = ::testing::TempDir();
  Work([&](PrefDlg& d) {
    for (int page = 0; page < d.TabPanel1.PanelCount(); ++page) {
      d.TabPanel1.SetValue(page);
      zelvotest::ProcessEvents();
      const std::string png = dir + "/prefdlg-tab" + std::to_string(page) + ".png";
      EXPECT_TRUE(zelvotest::Grab(d, png)) << png;
    }
    // The lower swatch shows the grey in force, the upper one the slider's.
    d.TabPanel1.SetValue(PrefDlg::kBarPage);
    d.RadioButton11.SetValue(true);
    d.Slider1.SetValue(200);
    zelvotest::ProcessEvents();
    const std::string png = dir + "/prefdlg-swatches.png";
    ASSERT_TRUE(zelvotest::Grab(d, png));
    EXPECT_EQ(zelvotest::PixelOfPng(png, d.Canvas1.Left() + 10, d.Canvas1.Top() + 8), 200 * 0x010101);
    EXPECT_EQ(zelvotest::PixelOfPng(png, d.Canvas2.Left() + 10, d.Canvas2.Top() + 16), d.pBarClr * 0x010101);
    EXPECT_NE(d.pBarClr, 200);
    d.Cancel.Push();
  });
}

}  // namespace
