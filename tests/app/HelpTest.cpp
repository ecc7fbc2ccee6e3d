// The Help menu and the about box: the read-me opened by the desktop, the home-page
// question, and the about box with its version, dismissed by a click.
#include "app/AboutPanel.h"
#include "app/MenuBar1.h"
#include "app/ShellFixture.h"
#include "platform/AtomicFile.h"
#include "platform/BinaryStream.h"
#include "platform/FolderItem.h"
#include "platform/System.h"
#include "platform/WindowModal.h"
#include "support/Input.h"
#include "support/ModalAnswerer.h"

namespace {

using zelvotest::Dialogs;

// Fixture that swaps the desktop launcher and the URL opener for recorders, so the Help items can
// be checked without anything leaving the test process.
class HelpTest : public zelvotest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // Each path the program hands to the desktop is recorded, and the hook returns launchWorks,
    // which decides whether the program believes an application took the file.
    fw::SetLaunchHook([this](const std::string& path) {
      launched.push_back(path);
      return launchWorks;
    });
    // Every URL is recorded and reported as opened, so the program never meets a failing opener
    // here.
    fw::SetUrlOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  void TearDown() override {
    // Hooks and the resources folder are reset before the base teardown, so a later test gets the
    // real launcher, opener and shipped read-me again.
    fw::SetLaunchHook(nullptr);
    fw::SetUrlOpener(nullptr);
    app->SetResourcesFolder("");
    ShellTest::TearDown();
  }

  std::vector<std::string> launched, opened;
  bool launchWorks = true;
};

TEST_F(HelpTest, TheReadmeShippedWithTheProgramIsHandedToTheDesktop) {
  EXPECT_TRUE(app->ChooseMenuItem("HelpReadme"));
  ASSERT_EQ(launched.size(), 1u);
  // Only the end of the path is compared, because its start depends on where the program is
  // installed.
  const std::string suffix = "/share/zelvo/Japanese.lproj/お読み下さい.rtf";
  ASSERT_GE(launched[0].size(), suffix.size());
  EXPECT_EQ(launched[0].substr(launched[0].size() - suffix.size()), suffix);
  // Plain RTF whose Japanese travels as \uN escapes, so any reader shows it.
  auto stream = fw::BinaryStream::Open(fw::FolderItem(launched[0]));
  ASSERT_TRUE(stream);
  const std::string text = stream->Read(stream->Length());
  EXPECT_EQ(text.rfind("{\\rtf1", 0), 0u);
  EXPECT_NE(text.find("\\u12362?"), std::string::npos) << "the read-me is written in Japanese";
  // Every byte below 0x80 shows the file is plain ASCII, with the Japanese carried only by the
  // escapes.
  for (unsigned char c : text) ASSERT_LT(c, 0x80);
}

TEST_F(HelpTest, AMissingReadmeOrNoProgramForItIsReportedInAMessageBox) {
  const struct {
    bool present;
    bool launchWorks;
    const char* message;  // null: no message
  } cases[] = {
      {false, true, "File Not Found."},
      {true, false, "「お読み下さい」を開くアプリケーションが見つかりません。RTF を開けるアプリケーションを設定して下さい。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // Each case gets its own child folder, so the read-me written for the present case cannot show
    // up in the missing one.
    fw::FolderItem resources = fw::FolderItem(Folder()).Child(c.present ? "with" : "without");
    ASSERT_TRUE(resources.CreateAsFolder());
    if (c.present) {
      fw::FolderItem lproj = resources.Child("Japanese.lproj");
      ASSERT_TRUE(lproj.CreateAsFolder());
      ASSERT_TRUE(fw::AtomicFile::WriteFile(lproj.Child("お読み下さい.rtf"), "{\\rtf1 x}").ok);
    }
    app->SetResourcesFolder(resources.AbsolutePath());
    // The launch hook reads launchWorks when it is called, so setting it here decides the outcome
    // of the next menu choice.
    launchWorks = c.launchWorks;
    launched.clear();
    std::string seen;
    Dialogs().ExpectMsgBox(&seen);
    EXPECT_TRUE(app->ChooseMenuItem("HelpReadme"));
    EXPECT_EQ(seen, c.message);
    // A missing read-me is reported without asking the desktop; a present one is handed over once,
    // even when no application takes it.
    EXPECT_EQ(launched.size(), c.present ? 1u : 0u);
  }
}

TEST_F(HelpTest, TheHomePageOpensOnlyWhenTheUserAgrees) {
  // Answer 1 presses Cancel and answer 2 the action button; only 2 may reach the URL opener.
  for (int answer : {1, 2}) {
    SCOPED_TRACE(answer);
    opened.clear();
    Dialogs().Expect("MessageDialog", [answer](fw::ModalDialog& d) {
      auto& m = dynamic_cast<fw::MessageDialog&>(d);
      EXPECT_EQ(m.Message, "Zelvoのホームページに接続しますか？");
      EXPECT_EQ(m.ActionButton.Caption, "接続する");
      EXPECT_EQ(m.CancelButton.Caption, "キャンセル");
      EXPECT_FALSE(m.AlternateButton.Visible);
      m.Press(answer == 2 ? m.ActionButton : m.CancelButton);
    });
    app->ChooseMenuItem("AppleHome");
    EXPECT_EQ(opened, answer == 2 ? std::vector<std::string>{"https://zelvo.example.org/"} : std::vector<std::string>{});
  }
}

TEST_F(HelpTest, TheAboutBoxIsLastInTheHelpMenuShowsTheVersionAndAClickClosesIt) {
  const fw::MenuItem* help = MenuBar1().Item("Help");
  ASSERT_FALSE(help->Children().empty());
  EXPECT_EQ(help->Children().back()->Name, "AppleAbout");
  EXPECT_EQ(help->Children().back()->Text, "Zelvoについて");

  // The box is shown twice to check that, after a click has dismissed it, it opens again with the
  // same contents.
  for (int use = 0; use < 2; ++use) {
    std::string version;
    Dialogs().Expect("Window", [&](fw::ModalDialog& d) {
      auto& panel = dynamic_cast<AboutPanel&>(static_cast<fw::WindowModal&>(d).window);
      version = panel.StaticText1.Text();
      EXPECT_EQ(panel.StaticText3.Text(), "Zelvo");
      EXPECT_NE(panel.StaticText2.Text().find("\n\n"), std::string::npos);
      // A click on the credits, as anywhere in the box, dismisses it.
      zelvotest::Click(panel.StaticText2, 10, 10);
      EXPECT_FALSE(panel.Visible());
      // The box closed on a click rather than a button, so the modal is marked answered by hand.
      d.answered = true;
    });
    app->ChooseMenuItem("AppleAbout");
    EXPECT_EQ(version, "Ver. 3.4.3");
  }
}

}  // namespace
