// Zelvo on a desktop as its users have it: an X server with a window manager (openbox)
// and the Japanese locale. tests/ime/run-ime-tests.sh prepares it and sets
// ZELVO_REAL_IME. What the window manager does happens in its own time, so every step
// waits for what the user would see next, and X itself says what is on the screen.
#include <QApplication>
#include <QLocale>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/App.h"
#include "document/MenusFixture.h"
#include "platform/FolderItem.h"
#include "platform/qt/Peers.h"
#include "storage/WindowPosition.h"
#include "util/Globals.h"

namespace {

constexpr int kStepMs = 10000;  // generous: the run shares the machine with other tests

// Runs a program without blocking the event loop and gives its output.
std::string RunTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForStarted(5000)) return {};
  if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, kStepMs)) return {};
  return process.readAllStandardOutput().toStdString();
}

// Whether X shows the window: mapped, and its frame too (xdotool lists only viewable
// windows), not only what the toolkit believes.
bool ViewableOnX(QWidget* top) {
  const std::string listed =
      RunTool("xdotool", {"search", "--onlyvisible", "--pid", QString::number(QApplication::applicationPid())});
  const QStringList ids = QString::fromStdString(listed).split('\n', Qt::SkipEmptyParts);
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
    QWidget* top = fw::qt::WidgetOf(w);
    EXPECT_TRUE(QTest::qWaitForWindowActive(top, kStepMs));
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
        QTimer::singleShot(0, [&] {
          QWidget* top = fw::qt::WidgetOf(dialog);
          seen = QTest::qWaitFor(
                     [&] { return top->windowHandle()->isExposed() && top->isActiveWindow(); }, 3000) &&
                 ViewableOnX(top);
          if (!seen) {
            dialog.Hide();  // nobody could have answered it
            return;
          }
          const QString id = QString::number(top->winId());
          // Clicks at one spot in quick succession would make a double click.
          const QString x = QString::number(i % 2 ? 30 : 90);
          if (clickToClose) RunTool("xdotool", {"mousemove", "--window", id, x, "30", "click", "1"});
          else RunTool("xdotool", {"key", "--clearmodifiers", "Escape"});
          // The answer has to close it; a window left open is an answer that never came.
          if (!QTest::qWaitFor([&] { return !dialog.Visible(); }, kStepMs)) {
            ADD_FAILURE() << item << ": the answer did not close the window ";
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

TEST_F(RealDesktop, EveryModalWindowShowsEveryTime) {
  ListWin& w = FrontDoc();
  EXPECT_EQ(OpenAndAnswer("AppleAbout", 50, true), 50);
  EXPECT_EQ(OpenAndAnswer("TableGenRow", 50), 50);
  SelectColumn(w, 0);
  for (const char* item : {"OpAutoIns", "OpSetCol", "EditPref", "ViewCustomize", "FileExport"})
    EXPECT_EQ(OpenAndAnswer(item, 10), 10) << item;
  // Nothing the dialogs were asked to do was done: every answer was a cancel.
  EXPECT_EQ(w.ListBox1->ListCount(), 3);
  EXPECT_EQ(w.ListBox1->Cell(0, 0), "0,0");
}

}  // namespace
