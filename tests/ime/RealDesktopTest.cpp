// Zelvo on a desktop as its users have it: an X server with a window manager (openbox)
// and the Japanese locale. tests/ime/run-ime-tests.sh prepares it and sets
// ZELVO_REAL_IME. What the window manager does happens in its own time, so every step
// waits for what the user would see next, and X itself says what is on the screen.
#include <QApplication>
#include <QLocale>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "app/App.h"
#include "document/MenusFixture.h"
#include "platform/FolderItem.h"
#include "platform/ScrollBar.h"
#include "platform/qt/Peers.h"
#include "storage/WindowPosition.h"
#include "support/RealDisplay.h"

namespace {

constexpr int kStepMs = zelvotest::kRealStepMs;

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Whether X shows the window: mapped, and its frame too (xdotool lists only viewable
// windows), not only what the toolkit believes.
bool ViewableOnX(QWidget* top) {
  const QStringList ids =
      zelvotest::ToolOutput("xdotool", {"search", "--onlyvisible", "--pid", QString::number(QApplication::applicationPid())})
          .split('\n', Qt::SkipEmptyParts);
  return ids.contains(QString::number(top->winId()));
}

class RealDesktop : public rowcol::DocTest {
 protected:
  void SetUp() override {
    if (!std::getenv("ZELVO_REAL_IME")) GTEST_SKIP() << "needs tests/ime/run-ime-tests.sh";
    DocTest::SetUp();
  }

  // The document window in front, as a user has it before reaching for a menu.
  ListWin& FrontDoc() {
    ListWin& w = NewDoc({"名前", "メモ"}, 3);
    w.Show();
    EXPECT_TRUE(zelvotest::WindowManaged(fw::qt::WidgetOf(w)));
    return w;
  }

  // Chooses the menu item `times` times; each time the modal window it opens has to show
  // on the screen and take the keyboard, and is then answered as a user does: Escape,
  // or a click where Escape means nothing (the about box). Gives how many times it
  // showed; stops after a few that never did, which otherwise each wait in vain.
  int OpenAndAnswer(const std::string& item, int times, bool clickToClose = false) {
    int shown = 0, missing = 0;
    for (int i = 0; i < times && missing < 3; ++i) {
      bool seen = false;
      zelvotest::Dialogs().Expect("Window", [&](fw::ModalDialog& d) {
        fw::Window& dialog = static_cast<fw::WindowModal&>(d).window;
        QObject answering;  // the answer below goes with this dialog, never a later one
        QTimer::singleShot(0, &answering, [&] {
          QWidget* top = fw::qt::WidgetOf(dialog);
          seen = zelvotest::WindowManaged(top) && ViewableOnX(top);
          if (!seen) {
            dialog.Hide();  // nobody could have answered it
            return;
          }
          const QString id = QString::number(top->winId());
          // Clicks at one spot in quick succession would make a double click.
          const QString x = QString::number(i % 2 ? 30 : 90);
          if (clickToClose) zelvotest::Xdotool({"mousemove", "--window", id, x, "30", "click", "1"});
          else zelvotest::Xdotool({"key", "--clearmodifiers", "Escape"});
          // The answer has to close it; a window left open is an answer that never came.
          if (!QTest::qWaitFor([&] { return !dialog.Visible(); }, kStepMs)) {
            ADD_FAILURE() << item << ": the answer did not close the window";
            dialog.Hide();
          }
        });
        d.RunReal();
        d.answered = true;
      });
      Choose(item);
      if (seen) ++shown;
      else ++missing;
    }
    return shown;
  }
};

// Every modal window shows every time it is chosen, however the window manager's work
// falls between its showing and the last one's going: many times over, each run on a
// display of its own, side by side.
using RealAboutWindow = RealDesktop;
using RealCountDialog = RealDesktop;
using RealSettingsDialogs = RealDesktop;

TEST_F(RealAboutWindow, ShowsEveryTimeItIsChosen) {
  FrontDoc();
  EXPECT_EQ(OpenAndAnswer("AppleAbout", 50, true), 50);
}

TEST_F(RealCountDialog, ShowsEveryTimeItIsChosen) {
  ListWin& w = FrontDoc();
  EXPECT_EQ(OpenAndAnswer("TableGenRow", 50), 50);
  // Nothing was made: every answer was a cancel.
  EXPECT_EQ(w.ListBox1->ListCount(), 3);
}

TEST_F(RealSettingsDialogs, EachShowsEveryTimeItIsChosen) {
  ListWin& w = FrontDoc();
  SelectColumn(w, 0);
  for (const char* item : {"OpAutoIns", "OpSetCol", "EditPref", "ViewCustomize", "FileExport"})
    EXPECT_EQ(OpenAndAnswer(item, 10), 10) << item;
  // Nothing the dialogs were asked to do was done: every answer was a cancel.
  EXPECT_EQ(w.ListBox1->ListCount(), 3);
  EXPECT_EQ(w.ListBox1->Cell(0, 0), "0,0");
}

// The stored numbers are where the content was; what the user needs on the screen is
// what lies above it: the whole title bar and the menu bar (and the toolbar).
TEST_F(RealDesktop, AWindowStoredOffTheScreenShowsItsTitleBarAndMenuBar) {
  const struct {
    const char* record;
    bool kept;  // shown where it was stored
  } cases[] = {
      {"-5000\t-5000\t600\t400\t0", false},
      {"100\t80\t600\t400\t1", false},  // the toolbar would push the title bar above the screen
      {"100\t80\t600\t400\t0", true},
      {"0\t0\t5000\t5000\t0", false},  // larger than the screen: cut so the whole frame fits
      {"200\t150\t5000\t5000\t1", false},
  };
  const std::string path = Folder() + "/置き場所.zlv";
  NewDoc({"名前"}, 1);
  zelvotest::Dialogs().ExpectFile("SaveDialog", path);
  Choose("FileSaveAs");
  Choose("FileClose");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record);
    fw::FolderItem file(path);
    ASSERT_TRUE(WriteWindowPosition(file, *DecodeWindowBounds(c.record), ScrollPosition{}));
    app->GenWinDoc(path);
    ListWin& w = Doc(app->pWcnt - 1);
    auto* top = static_cast<QMainWindow*>(fw::qt::WidgetOf(w));
    // Framed by the window manager, then, where the frame first lay off the screen, moved:
    // what follows reads where the window is once X shows it there.
    ASSERT_TRUE(zelvotest::WindowManaged(top));
    ASSERT_TRUE(zelvotest::PlacedOnX(top));
    const QRect screen = top->screen()->availableGeometry();
    const auto titleBar = [&] {
      const QRect frame = top->frameGeometry();
      return QRect(frame.left(), frame.top(), frame.width(), top->geometry().top() - frame.top());
    };
    const auto menuBar = [&] { return QRect(top->menuBar()->mapToGlobal(QPoint(0, 0)), top->menuBar()->size()); };
    const auto onScreen = [&] {
      const QRect bar = titleBar();
      return bar.height() > 0 && bar.top() >= screen.top() && screen.contains(menuBar()) &&
             bar.intersected(screen).width() >= 40;
    };
    EXPECT_TRUE(QTest::qWaitFor(onScreen, kStepMs))
        << "title bar " << titleBar().x() << "," << titleBar().y() << " menu bar " << menuBar().y();
    // All of the window, down to the bottom scroll bar, lies on the screen.
    const auto scrollBar = [&] {
      const fw::ScrollBar& bar = *w.hscrollbar;
      const QPoint at = fw::qt::ContentOf(w)->mapToGlobal(QPoint(bar.Left(), bar.Top()));
      return QRect(at, QSize(bar.Width(), bar.Height()));
    };
    const auto whole = [&] { return screen.contains(top->frameGeometry()) && screen.contains(scrollBar()); };
    EXPECT_TRUE(QTest::qWaitFor(whole, kStepMs))
        << "frame " << top->frameGeometry().x() << "," << top->frameGeometry().y() << " to "
        << top->frameGeometry().right() << "," << top->frameGeometry().bottom() << ", scroll bar "
        << scrollBar().x() << "," << scrollBar().y() << " to " << scrollBar().right() << "," << scrollBar().bottom()
        << ", screen " << screen.right() << "," << screen.bottom();
    // The content is where the window says it is: a save stores it, and the next opening
    // shows the window there again.
    const auto content = [&] { return fw::qt::ContentOf(w)->mapToGlobal(QPoint(0, 0)); };
    EXPECT_TRUE(QTest::qWaitFor([&] { return content() == QPoint(w.Left(), w.Top()); }, kStepMs))
        << content().x() << "," << content().y() << " shown, " << w.Left() << "," << w.Top() << " said";
    if (c.kept) {
      EXPECT_EQ(EncodeWindowBounds({w.Left(), w.Top(), w.Width(), w.Height(), w.ToolbarShown()}), c.record);
    }
    Choose("FileClose");
  }
}

// The default font is drawn in IPAGothic, which the toolkit lists as "IPAゴシック" in
// a Japanese locale: it is installed all the same.
TEST_F(RealDesktop, ADefaultDocumentReopensUnchangedInTheJapaneseLocale) {
  ASSERT_EQ(QLocale::system().name(), "ja_JP") << "the run sets LANG=ja_JP.UTF-8";
  ListWin& made = NewDoc({"名前"}, 1);  // a new document keeps the default settings
  const std::string font = made.pPrefS[0];
  const std::string path = Folder() + "/既定.zlv";
  zelvotest::Dialogs().ExpectFile("SaveDialog", path);
  Choose("FileSaveAs");
  Choose("FileClose");
  const std::string saved = Bytes(path);
  ASSERT_FALSE(saved.empty());

  // A message about the font would be a dialog nobody expected: the test fails on it.
  app->GenWinDoc(path);
  ListWin& reopened = Doc(app->pWcnt - 1);
  EXPECT_EQ(reopened.pPrefS[0], font);
  EXPECT_FALSE(reopened.Modified());
  // Closing the untouched document asks nothing and leaves the file as it was.
  Choose("FileClose");
  EXPECT_TRUE(reopened.IsClosed());
  EXPECT_EQ(Bytes(path), saved);
}

}  // namespace
