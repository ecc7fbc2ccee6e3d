// Opening stored documents: the head check and its questions, refusals, the start-up
// action, and recognising a document that is already open.
#include <sys/stat.h>

#include <cstdlib>
#include <unistd.h>

#include "app/DefaultWindow.h"
#include "app/MenuBar1.h"
#include "platform/Dialogs.h"
#include "platform/FolderItem.h"
#include "app/ShellFixture.h"
#include "support/ModalAnswerer.h"
#include "util/Globals.h"

namespace {

using zelvotest::Dialogs;
using zelvotest::ShellTest;
using OpenDocumentsTest = ShellTest;

// A caution dialog, answered with its only button; what it said is kept.
void ExpectCaution(std::string& message, std::string& explanation) {
  Dialogs().ExpectMessage(2, &message, &explanation);
}

TEST_F(OpenDocumentsTest, HeadCheckReadsTheVersionAsANumberAndAsksBeforeMultiLine) {
  const struct {
    const char* header;
    const char* linesPerCell;
    int answer;  // to the question, -1 when none is asked
    const char* message;  // the refusal shown, "" for none
    bool opens;
  } cases[] = {
      {"zelvo:1", "0", -1, "", true},
      {"other:1.0", "0", -1, "", true},
      {"zelvo:01:x", "0", -1, "", true},
      {"zelvo:2", "0", -1, "このバージョンでは読み込めないフォーマットです。", false},
      {"zelvo", "0", -1, "このバージョンでは読み込めないフォーマットです。", false},
      {"zelvo:1", "1", 2, "", true},
      {"zelvo:1", "2", 1, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.header) + " lines " + c.linesPerCell);
    const std::string path = WriteHead("head.zlv", c.header, c.linesPerCell);
    std::string shown;
    if (c.answer >= 0) Dialogs().ExpectMessage(c.answer, &shown);
    if (*c.message) Dialogs().ExpectMessage(2, &shown);
    EXPECT_EQ(app->GenWinDoc2SHead(path), c.opens);
    if (c.answer >= 0) {
      EXPECT_EQ(shown, "この書類はマルチラインです。それでも開きますか？");
    }
    if (*c.message) {
      EXPECT_EQ(shown, c.message);
    }
  }
  // An empty file's head is empty: no version this program reads.
  std::string shown;
  Dialogs().ExpectMessage(2, &shown);
  EXPECT_FALSE(app->GenWinDoc2SHead(WriteFile("empty.zlv", "")));
  EXPECT_EQ(shown, "このバージョンでは読み込めないフォーマットです。");
  Dialogs().ExpectMessage(2, &shown);
  EXPECT_FALSE(app->GenWinDoc2SHead(Folder() + "/missing.zlv"));
  EXPECT_EQ(shown, "ファイルを開けませんでした。");
}

// The Open dialog starts in the document folder of the preferences, else where the user
// last chose a file, else at home; never in the folder Zelvo was started from.
TEST_F(OpenDocumentsTest, TheOpenDialogStartsAtHomeOrTheLastFolderAndNamesWhatItLists) {
  const std::string home = std::getenv("HOME");
  const std::string chosen = WriteFile("chosen.zlv", "");
  const struct {
    std::string documentFolder, lastChosen, start;
  } cases[] = {
      {"", "", home},
      {"/no/such/folder", "", home},
      {"", chosen, Folder()},
      {home, chosen, home},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.documentFolder + " | " + c.lastChosen);
    gPrefS[19] = c.documentFolder;
    fw::FileDialog::RememberChosen(c.lastChosen);
    std::string start, caption;
    Dialogs().Expect("OpenDialog", [&](fw::ModalDialog& d) {
      auto& dialog = dynamic_cast<fw::FileDialog&>(d);
      start = dialog.StartFolder();
      caption = dialog.FilterCaption;
      dialog.Result.clear();
      d.answered = true;
    });
    app->ChooseMenuItem("FileOpen");
    EXPECT_EQ(start, c.start);
    EXPECT_EQ(caption, "Zelvo書類");
  }
}

TEST_F(OpenDocumentsTest, AFifoOrAFolderNamedLikeADocumentIsRefusedWithoutWaiting) {
  // Nobody ever writes into the FIFO: reading it would wait for good.
  const std::string fifo = Folder() + "/pipe.zlv";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string folder = Folder() + "/folder.zlv";
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  for (const std::string& path : {fifo, folder}) {
    SCOPED_TRACE(path);
    std::string shown;
    Dialogs().ExpectMessage(2, &shown);
    EXPECT_FALSE(app->GenWinDoc2SHead(path));
    EXPECT_EQ(shown, "ファイルを開けませんでした。");
    // As a file manager or a second launch hands it over.
    Dialogs().ExpectMessage(2, &shown);
    app->Event_OpenDocument(path);
    Dialogs().ExpectMessage(2, &shown);
    app->GenWinDoc2S(path);
    EXPECT_EQ(shown, "ファイルを開けませんでした。");
  }
  EXPECT_EQ(app->pWcnt, 0);
}

TEST_F(OpenDocumentsTest, OpenRefusesWhatIsNoListDocumentOrCannotBeShown) {
  // Another kind of file: refused with its creator and type.
  const std::string text = WriteFile("notes.txt", "hello");
  Dialogs().ExpectFile("OpenDialog", text);
  std::string message, explanation;
  ExpectCaution(message, explanation);
  app->ChooseMenuItem("FileOpen");
  EXPECT_EQ(message, "未登録のファイルタイプです。");
  EXPECT_EQ(explanation, ":");

  // A wrong version, and a multi-line document declined: nothing opens.
  Dialogs().ExpectFile("OpenDialog", WriteHead("v2.zlv", "zelvo:2"));
  Dialogs().ExpectMessage(2);
  app->ChooseMenuItem("FileOpen");
  Dialogs().ExpectFile("OpenDialog", WriteHead("multi.zlv", "zelvo:1", "1"));
  Dialogs().ExpectMessage(1);
  app->ChooseMenuItem("FileOpen");
  // Cancelled dialog.
  Dialogs().ExpectFile("OpenDialog", "");
  app->ChooseMenuItem("FileOpen");

  // A document that passes the head but cannot be read: the user is told, and no
  // window, Window-menu slot or recent entry is left bound to the file.
  Dialogs().ExpectFile("OpenDialog", WriteHead("damaged.zlv"));
  Dialogs().ExpectMessage(2);
  app->ChooseMenuItem("FileOpen");

  EXPECT_EQ(app->pWcnt, 0);
  EXPECT_EQ(WinDoc(0)->Text, "＜なし＞");
  EXPECT_TRUE(app->pRecentDict.empty());
  for (size_t i = 1; i < gIwinS.size(); ++i) EXPECT_TRUE(gIwinS[i]->IsClosed());
  EXPECT_TRUE(app->DefaultWindow()->Visible());
}

TEST_F(OpenDocumentsTest, AFileManagerOpenOfAnotherKindOfFileIsRefused) {
  std::string message, explanation;
  ExpectCaution(message, explanation);
  app->Event_OpenDocument(WriteFile("data.zlv.bak", "x"));
  EXPECT_EQ(message, "未登録のファイルタイプです。");
  EXPECT_EQ(explanation, "");
  app->Event_OpenDocument("");  // nothing given, nothing happens
  EXPECT_EQ(app->pWcnt, 0);
}

TEST_F(OpenDocumentsTest, StartUpActionFollowsThePreference) {
  gPref[26] = 0;
  app->Event_NewDocument();
  EXPECT_EQ(app->pWcnt, 0);
  gPref[26] = 7;
  app->Event_NewDocument();
  EXPECT_EQ(app->pWcnt, 0);

  gPref[26] = 2;
  gPrefS[19] = Folder();
  gPrefS[14] = "gone.zlv";
  std::string shown;
  Dialogs().ExpectMessage(2, &shown);
  app->Event_NewDocument();
  EXPECT_EQ(shown, "指定されたファイルが見つかりません。");

  gPref[26] = 3;
  Dialogs().ExpectFile("OpenDialog", "");
  app->Event_NewDocument();
  EXPECT_EQ(app->pWcnt, 0);

  gPref[26] = 1;
  app->Event_NewDocument();
  EXPECT_EQ(app->pWcnt, 1);
  EXPECT_EQ(Doc(0).Title(), "名称未設定");
  EXPECT_TRUE(Doc(0).pIdxPath.empty());
  EXPECT_TRUE(app->pRecentDict.empty());
}

// The registration that a text import performs: a document shown under a path.
ListWin& RegisterShown(class App& app, const std::string& path) {
  auto window = std::make_shared<ListWin>();
  gIwinS.push_back(window);
  ++gIcntS;
  window->pNo = app.pWcnt;
  window->pIdxPath = path;
  window->SetTitle("shown");
  app.MenuAddDoc(window->Title(), 1);
  return *window;
}

TEST_F(OpenDocumentsTest, ADocumentReachedByAnotherSpellingOfItsPathIsAlreadyOpen) {
  const std::string real = WriteHead("real.zlv");
  const std::string link = Folder() + "/link.zlv";
  ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);
  ListWin& shown = RegisterShown(*app, real);
  app->ChooseMenuItem("FileNew");

  const std::string spellings[] = {real, link, Folder() + "/./real.zlv",
                                   Folder() + "/../" + fw::FolderItem(Folder()).Name() + "/real.zlv"};
  for (const std::string& spelling : spellings) {
    SCOPED_TRACE(spelling);
    EXPECT_EQ(app->ChkWinOpenS(spelling), 1);
    app->GenWinDoc(spelling);  // no head check, no question, no new window
    EXPECT_EQ(app->FrontWindow(), &shown);
    EXPECT_EQ(app->pWcnt, 2);
  }
  EXPECT_EQ(app->ChkWinOpenS(""), -1);
  EXPECT_EQ(app->ChkWinOpenS(WriteHead("other.zlv")), -1);
  // A closed document's slot never matches.
  ASSERT_TRUE(shown.TryClose());
  EXPECT_EQ(app->ChkWinOpenS(real), -1);
}

}  // namespace
