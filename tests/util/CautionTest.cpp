/*
 * Tests gCautionDlg and gCautionDlg1, which show a caution message dialog and return the role of
 * the answer. ExpectAlert queues a scripted answer with the shared dialog answerer. That answer
 * copies the dialog's captions, button visibility, icon and parent into a Seen, then presses a
 * button by role or closes the dialog with none. Each alert uses up one queued answer, so an
 * ExpectAlert or ExpectMessage must come before every call. The last test clears the answerer to
 * drive a real dialog, then puts the shared one back.
 */
#include <gtest/gtest.h>


#include <functional>
#include <string>

#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/Window.h"
#include "support/Input.h"
#include "support/ModalAnswerer.h"
#include "util/Caution.h"
#include "util/Globals.h"

using zelvotest::Dialogs;

namespace {
// What the alert looked like when it came up, and an answer by role (-1: Escape).
struct Seen {
  std::string action, cancel, alternate, message, explanation;
  bool cancelShown = false, alternateShown = false;
  int icon = -1;
  fw::Window* parent = nullptr;
};

// The roles match what gCautionDlg returns: 2 presses the action button, 0 the alternate and 1 the
// cancel. Any other value, such as -1, only marks the dialog answered, which leaves the result to
// the dialog's own Escape handling.
void ExpectAlert(int role, Seen* seen = nullptr) {
  Dialogs().Expect("MessageDialog", [role, seen](fw::ModalDialog& d) {
    auto& m = dynamic_cast<fw::MessageDialog&>(d);
    // seen is optional, so tests that check only the result can leave it out.
    if (seen) {
      *seen = {m.ActionButton.Caption, m.CancelButton.Caption, m.AlternateButton.Caption,
               m.Message, m.Explanation, m.CancelButton.Visible, m.AlternateButton.Visible,
               m.IconCode, m.ParentWindow};
    }
    if (role == 2) m.Press(m.ActionButton);
    else if (role == 0) m.Press(m.AlternateButton);
    else if (role == 1) m.Press(m.CancelButton);
    else d.answered = true;  // closed without a button, as Escape or the close box
  });
}

class Caution : public testing::Test {
 protected:
  // BeepsOncePerAlertOnlyWhenAsked shows that 1 here beeps on each alert while 0 does not, so
  // zeroing it keeps the other tests silent; the old value is restored afterwards.
  void SetUp() override { saved10 = gPref[10]; gPref[10] = 0; }
  void TearDown() override { gPref[10] = saved10; }
  int32_t saved10 = 0;
};
}  // namespace

TEST_F(Caution, AnswersWithTheRoleOfTheButtonPressed) {
  struct Case { int buttons; int pressed; int32_t want; };
  // Each case is {button count, role pressed, expected result}. For example, {3, 0, 0} presses the
  // alternate button of a three-button alert and expects 0, so the result is the pressed role
  // whatever the count.
  for (const Case& c : {Case{3, 2, 2}, Case{3, 0, 0}, Case{3, 1, 1}, Case{2, 1, 1}, Case{1, 2, 2}}) {
    Seen seen;
    ExpectAlert(c.pressed, &seen);
    EXPECT_EQ(gCautionDlg(nullptr, c.buttons, "保存する", "キャンセル", "保存しない", "変更されています。",
                          "保存しないと、変更内容は失われます。"),
              c.want)
        << c.buttons << " buttons, role " << c.pressed;
    EXPECT_EQ(seen.action, "保存する");
    // The cancel button appears from two buttons on, and the alternate button only with three.
    EXPECT_EQ(seen.cancelShown, c.buttons > 1);
    EXPECT_EQ(seen.alternateShown, c.buttons > 2);
    if (c.buttons > 1) {
      EXPECT_EQ(seen.cancel, "キャンセル");
    }
    if (c.buttons > 2) {
      EXPECT_EQ(seen.alternate, "保存しない");
    }
    EXPECT_EQ(seen.message, "変更されています。");
    EXPECT_EQ(seen.explanation, "保存しないと、変更内容は失われます。");
    EXPECT_EQ(seen.icon, fw::MessageDialog::Caution);
  }
  // Buttons follow the count alone: an empty caption still gets its button.
  Seen seen;
  ExpectAlert(1, &seen);
  // With two buttons and an empty cancel caption, the cancel button still shows, and pressing it
  // returns 1.
  EXPECT_EQ(gCautionDlg(nullptr, 2, "実行", "", "", "m", ""), 1);
  EXPECT_TRUE(seen.cancelShown);
  EXPECT_EQ(seen.cancel, "");
}

TEST_F(Caution, EscapeNeverRunsTheButtonCaptionedRun) {
  struct Case { const char* action; const char* cancel; const char* alternate; int buttons; int32_t want; };
  // Escape answers with the role of whichever button is captioned "キャンセル". In the first case that
  // is the action button, giving 2; in the fifth it is the alternate, giving 0. With no such
  // caption (the lone OK), the result is 2.
  const Case cases[] = {
      {"キャンセル", "実行", "", 2, 2},  // the safe choice is the default button
      {"実行", "キャンセル", "", 2, 1},
      {"接続する", "キャンセル", "", 2, 1},
      {"保存する", "キャンセル", "保存しない", 3, 1},
      {"実行", "やめる", "キャンセル", 3, 0},
      {"OK", "", "", 1, 2},
  };
  for (const Case& c : cases) {
    ExpectAlert(-1);
    EXPECT_EQ(gCautionDlg(nullptr, c.buttons, c.action, c.cancel, c.alternate, "m", "e"), c.want)
        << c.action << "/" << c.cancel << "/" << c.alternate;
  }
}

TEST_F(Caution, BeepsOncePerAlertOnlyWhenAsked) {
  struct Case { int32_t pref; int perCall; };
  // Each case makes two alerts, so the beep count rises by twice the per-call count: pref 1 adds
  // 2, while 0 and 2 add none.
  for (const Case& c : {Case{1, 1}, Case{0, 0}, Case{2, 0}}) {
    gPref[10] = c.pref;
    const int before = fw::BeepCount();
    Dialogs().ExpectMessage(2);
    gCautionDlg(nullptr, 2, "実行", "キャンセル", "", "m", "");
    Dialogs().ExpectMessage(1);
    gCautionDlg1(nullptr, "指定されたファイルが見つかりません。", "");
    EXPECT_EQ(fw::BeepCount() - before, 2 * c.perCall) << "gPref(10) = " << c.pref;
  }
}

TEST_F(Caution, NoticeHasOneOkButtonAndAttachesToItsParent) {
  // An application and a shown window give the notice a real parent to attach to.
  fw::Application app;
  fw::Window window;
  window.Show();
  Seen seen;
  ExpectAlert(2, &seen);
  gCautionDlg1(&window, "検索文字列は、見つかりませんでした。", "");
  EXPECT_EQ(seen.action, "OK");
  EXPECT_FALSE(seen.cancelShown);
  EXPECT_FALSE(seen.alternateShown);
  EXPECT_EQ(seen.parent, &window);
  EXPECT_EQ(seen.message, "検索文字列は、見つかりませんでした。");

  ExpectAlert(2, &seen);
  gCautionDlg1(nullptr, "未登録のファイルタイプです。", "");
  EXPECT_EQ(seen.parent, nullptr);
  window.Close();
}

// The real alert on screen: Escape answers as the button captioned "キャンセル" even when
// that is the default button and "実行" sits where the cancel button goes.
TEST_F(Caution, EscapeOnTheRealAlertAnswersAsTheCancellingCaption) {
  // With no answerer the real dialog runs; PressInNextRealDialog sends Escape to it and sets sent
  // once it has.
  fw::Modal::SetAnswerer(nullptr);
  bool sent = false;
  zelvotest::PressInNextRealDialog("Escape", &sent);
  const int32_t result = gCautionDlg(nullptr, 2, "キャンセル", "実行", "", "m", "e");
  // This puts back the answerer that every other scripted test depends on.
  fw::Modal::SetAnswerer([](fw::ModalDialog& d) { zelvotest::ModalAnswerer::Get().Handle(d); });
  EXPECT_TRUE(sent);
  EXPECT_EQ(result, 2);
}
