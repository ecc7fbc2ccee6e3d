// The about box, the home page and the read-me.
#include "app/AboutPanel.h"
#include "app/App.h"
#include "platform/Dialogs.h"
#include "platform/FolderItem.h"
#include "platform/System.h"
#include "util/Caution.h"

// The version text GenAboutPanel writes over the version label each time the panel is shown; the
// text given to the label in the constructor is never displayed.
const char* const kAboutVersion = "Ver. 3.4.3";

namespace {

const char* const kHomePage = "https://zelvo.example.org/";
const char* const kReadmeFolder = "Japanese.lproj";
const char* const kReadmeName = "お読み下さい.rtf";
const char* const kReadmeMissing = "File Not Found.";
const char* const kNoReadmeViewer =
    "「お読み下さい」を開くアプリケーションが見つかりません。RTF を開けるアプリケーションを設定して下さい。";
const char* const kCredits =
    "日本語の表を手軽に作って保つためのリストエディタです。\n\n"
    "Copyright © 2026 Zelvo の開発者たち\n\n"
    "ご意見・ご要望はホームページまでお寄せ下さい。";

}  // namespace

AboutPanel::AboutPanel()
    : fw::Window(fw::WindowKind::Plain),
      StaticText3(*this, "Zelvo"),
      Label1(*this, "Universal Application"),
      StaticText1(*this, "Ver. 1.0.0"),
      StaticText2(*this, kCredits) {
  SetTitle("");
  const fw::ScreenRect screen = fw::MainScreenAvailable();
  // The 420×260 panel is centred across the screen and placed at one third of the free height. For
  // example, with an available area at 0,0 of size 1920×1080, the left edge is (1920-420)/2 = 750
  // and the top is (1080-260)/3 = 273.
  SetBounds(screen.Left + (screen.Width - 420) / 2, screen.Top + (screen.Height - 260) / 3, 420, 260);
  // One row per label. The loop applies the same six settings to each row, so the four labels
  // differ only in these values, and all of them are centred.
  const struct {
    fw::Label& label;
    const char* name;
    int left, top, width, height;
    int color, points;
    bool italic;
  } layout[] = {
      {StaticText3, "StaticText3", 130, 25, 160, 50, 0x0000FF, 32, true},
      {Label1, "Label1", 140, 65, 140, 20, 0x003366, 10, true},
      {StaticText1, "StaticText1", 160, 102, 100, 15, 0x003366, 12, false},
      {StaticText2, "StaticText2", 40, 142, 340, 110, 0x330000, 10, false},
  };
  for (const auto& l : layout) {
    l.label.Name = l.name;
    l.label.SetBounds(l.left, l.top, l.width, l.height);
    l.label.SetAlignment(fw::Label::AlignCenter);
    l.label.SetTextColor(l.color);
    l.label.SetTextSize(l.points);
    l.label.SetItalic(l.italic);
  }
  Label1.SetEnabled(false);
}

// The click's position is ignored: a press anywhere in the panel hides it.
bool AboutPanel::Event_MouseDown(int x, int y) {
  (void)x;
  (void)y;
  Hide();
  return false;
}

// A fresh panel lives on the stack for each showing. It is shown modally and closed once ShowModal
// returns.
void App::GenAboutPanel() {
  AboutPanel panel;
  panel.StaticText1.SetText(kAboutVersion);
  panel.ShowModal();
  panel.Close();
}

void App::ConnectHP() {
  // The home page opens only when the caution dialog returns 2; any other result leaves it
  // unopened.
  if (gCautionDlg(nullptr, 2, "接続する", "キャンセル", "", "Zelvoのホームページに接続しますか？", "") == 2)
    fw::OpenURL(kHomePage);
}

bool App::HelpReadme_Action() {
  // The read-me sits in a subfolder of the resources folder.
  const fw::FolderItem readme = fw::FolderItem(ResourcesFolder()).Child(kReadmeFolder).Child(kReadmeName);
  if (!readme.Exists()) {
    fw::MsgBox(kReadmeMissing);
    return true;
  }
  // A missing file and a launch that fails each get a message box, and all three paths return
  // true.
  if (!readme.Launch()) fw::MsgBox(kNoReadmeViewer);
  return true;
}
