// Documents a later launch hands over, as the desktop places them: a launch the user made
// after their last key or click in the program comes to the front with the keyboard; one
// they typed past stands just below the window they type in, asks for attention, and
// takes none of their letters. The launcher's start-up sequence ends. These tests need
// the X server, openbox and ibus that tests/ime/run-ime-tests.sh prepares; openbox
// stopped stands in for a window manager slow to map a window.
#include <QElapsedTimer>
#include <QTest>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <future>
#include <string>
#include <thread>

#include <signal.h>
#include <xcb/xcb.h>

#include "app/Startup.h"
#include "ime/RealImeScene.h"
#include "platform/SingleInstance.h"
#include "platform/qt/Peers.h"
#include "platform/qt/UserInput.h"
#include "support/RealDisplay.h"

namespace {

constexpr int kStepMs = zelvotest::kRealStepMs;
using realime::Editing;
using realime::Keyboard;
using realime::WindowManager;
using zelvotest::Xdotool;

// The window manager's stacking order of its windows, bottom first.
QStringList Stacking() {
  const QString out = zelvotest::ToolOutput("xprop", {"-root", "_NET_CLIENT_LIST_STACKING"});
  QStringList ids;
  for (const QString& id : out.section('#', 1).split(',', Qt::SkipEmptyParts)) ids << QString::number(id.trimmed().toULong(nullptr, 16));
  return ids;
}
QString Id(QWidget* top) { return QString::number(top->winId()); }

// Whether `lower` stands right below `upper`, the window the user types in.
testing::AssertionResult JustBelow(QWidget* lower, QWidget* upper) {
  QStringList order;
  const bool placed = QTest::qWaitFor(
      [&] {
        order = Stacking();
        const qsizetype at = order.indexOf(Id(lower));
        return at >= 0 && at + 1 < order.size() && order[at + 1] == Id(upper) && order.last() == Id(upper);
      },
      kStepMs);
  if (placed) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "stacking " << order.join(' ').toStdString() << "; " << Id(lower).toStdString()
                                     << " should be just below " << Id(upper).toStdString();
}

bool WantsAttention(QWidget* top) {
  return zelvotest::ToolOutput("xprop", {"-id", Id(top), "_NET_WM_STATE"}).contains("DEMANDS_ATTENTION");
}

class RealLaunch : public realime::RealImeScene {
 protected:
  void TearDown() override {
    LetWindowManagerGo();
    RealImeScene::TearDown();
  }

  void StopWindowManager() {
    ASSERT_GT(WindowManager(), 0);
    ASSERT_EQ(kill(WindowManager(), SIGSTOP), 0);
    stopped_ = true;
  }
  void LetWindowManagerGo() {
    if (stopped_) kill(WindowManager(), SIGCONT);
    stopped_ = false;
  }

  // A saved document, closed, for a launch to open.
  std::string OtherDocument(const char* name) {
    NewDoc({"名前"}, 1);
    const std::string path = Saved(name);
    SaveAs(path);
    EXPECT_TRUE(Doc(Shell().pWcnt - 1).TryClose());
    return path;
  }

  // The program listens for launches, as it does once started.
  void Listen() {
    socket_ = Saved("z.socket");
    running_ = std::make_unique<fw::SingleInstance>(socket_);
    const DocumentOpener openOwn = ListenForLaunches(*running_, Shell());
    ASSERT_TRUE(openOwn);
    openOwn({});
  }

  // A launch's end, the event loop running meanwhile: the program answers it there.
  static fw::HandOffResult Finished(std::future<fw::HandOffResult>& launch) {
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return launch.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, kStepMs));
    return launch.get();
  }

  // Another launch of the program, in a thread standing for its process.
  std::future<fw::HandOffResult> LaunchLater(std::vector<std::string> documents, int afterMs,
                                             std::string startupId = "") {
    return std::async(std::launch::async, [socket = socket_, documents, afterMs, startupId] {
      std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
      return fw::SingleInstance(socket).HandOff(documents, startupId);
    });
  }

  // Types the letters one at a time, each in the cell before the next goes.
  void Type(const QString& letters) {
    for (const QChar letter : letters) {
      const std::string before = Editing(W());
      ASSERT_TRUE(Xdotool({"key", QString(letter)}));
      ASSERT_TRUE(QTest::qWaitFor([&] { return Editing(W()) != before; }, kStepMs))
          << "the letter " << QString(letter).toStdString() << " never reached the cell: " << zelvotest::KeyboardState()
          << "; stacking " << Stacking().join(' ').toStdString();
      QTest::qWait(100);
    }
  }

  // What the user sees once a launched document stood behind the one typed in.
  void ExpectBehind(ListWin& launched, const std::string& typed) {
    QWidget* launchedTop = fw::qt::WidgetOf(launched);
    QWidget* top = fw::qt::WidgetOf(W());
    ASSERT_TRUE(QTest::qWaitFor([&] { return zelvotest::Framed(launchedTop); }, kStepMs))
        << zelvotest::WindowState(launchedTop);
    EXPECT_TRUE(JustBelow(launchedTop, top));
    EXPECT_TRUE(QTest::qWaitFor([&] { return WantsAttention(launchedTop); }, kStepMs)) << "not marked for attention";
    EXPECT_FALSE(launched.Minimized());
    EXPECT_TRUE(top->isActiveWindow()) << zelvotest::KeyboardState();
    EXPECT_EQ(Grid().ActiveCell() ? Grid().ActiveCell()->Text() : "", typed) << "editing " << Editing(W());
    EXPECT_EQ(launched.ListBox1->Cell(0, 0), "0,0");
    EXPECT_FALSE(launched.Modified());
    EXPECT_EQ(Shell().MenuCurrentDoc(), &W()) << "the Window menu checks another document than the one typed in";
  }

  bool stopped_ = false;
  std::string socket_;
  std::unique_ptr<fw::SingleInstance> running_;
};

// Letters typed while a launch opens a document, the window manager slow to map it: the
// launch came in while the user typed, so they all stay where they were typed, in sight.
TEST_F(RealLaunch, LettersTypedWhileALaunchOpensADocumentStayInSight) {
  const std::string path = OtherDocument("other.zlv");
  ASSERT_NO_FATAL_FAILURE(Listen());
  ASSERT_NO_FATAL_FAILURE(LatinInCell());
  const int windows = Shell().pWcnt;
  ASSERT_NO_FATAL_FAILURE(StopWindowManager());
  std::future<fw::HandOffResult> launch = LaunchLater({path}, 600);
  const QString letters = "abcdefghijklmnopqrst";
  QElapsedTimer clock;
  clock.start();
  ASSERT_NO_FATAL_FAILURE(Type(letters));
  ASSERT_EQ(Finished(launch), fw::HandOffResult::Taken);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Shell().pWcnt == windows + 1; }, kStepMs)) << "the launch opened nothing";
  ListWin& launched = Doc(Shell().pWcnt - 1);
  LetWindowManagerGo();
  ASSERT_TRUE(QTest::qWaitFor([&] { return zelvotest::Framed(fw::qt::WidgetOf(launched)); }, kStepMs));
  ASSERT_NO_FATAL_FAILURE(Type("xyz"));
  ASSERT_NO_FATAL_FAILURE(ExpectBehind(launched, "1,1" + letters.toStdString() + "xyz"));
}

// A launch made in a pause of the typing: the user types again before the window
// manager maps the document, typing past the launch, and the document stays behind.
TEST_F(RealLaunch, ALaunchTypedPastBeforeItIsMappedStaysBehind) {
  const std::string path = OtherDocument("other.zlv");
  ASSERT_NO_FATAL_FAILURE(Listen());
  ASSERT_NO_FATAL_FAILURE(LatinInCell());
  const int windows = Shell().pWcnt;
  ASSERT_NO_FATAL_FAILURE(Type("abcde"));
  QTest::qWait(1000);
  ASSERT_NO_FATAL_FAILURE(StopWindowManager());
  {
    auto now = LaunchLater({path}, 0);
    ASSERT_EQ(Finished(now), fw::HandOffResult::Taken);
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return Shell().pWcnt == windows + 1; }, kStepMs)) << "the launch opened nothing";
  ListWin& launched = Doc(Shell().pWcnt - 1);
  QTest::qWait(500);
  ASSERT_NO_FATAL_FAILURE(Type("fghij"));
  LetWindowManagerGo();
  ASSERT_TRUE(QTest::qWaitFor([&] { return zelvotest::Framed(fw::qt::WidgetOf(launched)); }, kStepMs));
  ASSERT_NO_FATAL_FAILURE(Type("klm"));
  ASSERT_NO_FATAL_FAILURE(ExpectBehind(launched, "1,1abcdefghijklm"));
}

// A launch made after the user's last key here, once they went to another program's
// window: the document comes to the front with the keyboard.
TEST_F(RealLaunch, ALaunchAfterAClickOnAnotherProgramComesToTheFrontWithTheKeyboard) {
  const std::string path = OtherDocument("other.zlv");
  ASSERT_NO_FATAL_FAILURE(Listen());
  ASSERT_NO_FATAL_FAILURE(LatinInCell());
  ASSERT_NO_FATAL_FAILURE(Type("ab"));
  // Another program's window, large, clicked.
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const xcb_window_t other = xcb_generate_id(c);
  const uint32_t white = screen->white_pixel;
  xcb_create_window(c, XCB_COPY_FROM_PARENT, other, screen->root, 0, 0, 900, 700, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL, &white);
  xcb_map_window(c, other);
  xcb_flush(c);
  const QString otherId = QString::number(other);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Stacking().contains(otherId); }, kStepMs)) << "the other program's window";
  ASSERT_TRUE(Xdotool({"mousemove", "--sync", "--window", otherId, "300", "300", "click", "1"}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !fw::qt::WidgetOf(W())->isActiveWindow(); }, kStepMs))
      << zelvotest::KeyboardState();
  QTest::qWait(1000);
  const int windows = Shell().pWcnt;
  {
    auto now = LaunchLater({path}, 0);
    ASSERT_EQ(Finished(now), fw::HandOffResult::Taken);
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return Shell().pWcnt == windows + 1; }, kStepMs)) << "the launch opened nothing";
  QWidget* launched = fw::qt::WidgetOf(Doc(Shell().pWcnt - 1));
  EXPECT_TRUE(zelvotest::WindowManaged(launched));
  EXPECT_TRUE(QTest::qWaitFor([&] { return Stacking().last() == Id(launched); }, kStepMs))
      << "stacking " << Stacking().join(' ').toStdString();
  xcb_disconnect(c);
}

// A document already open and minimised, launched before the user's last letters in
// another: it comes back, below the window typed in, and takes none of the letters.
TEST_F(RealLaunch, AMinimisedDocumentLaunchedWhileTypingComesBackBehind) {
  const std::string path = OtherDocument("other.zlv");
  ASSERT_NO_FATAL_FAILURE(Listen());
  const int windows = Shell().pWcnt;
  {
    auto now = LaunchLater({path}, 0);
    ASSERT_EQ(Finished(now), fw::HandOffResult::Taken);
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return Shell().pWcnt == windows + 1; }, kStepMs)) << "the launch opened nothing";
  ListWin& other = Doc(Shell().pWcnt - 1);
  ASSERT_TRUE(zelvotest::WindowManaged(fw::qt::WidgetOf(other)));
  other.Minimize();
  ASSERT_TRUE(QTest::qWaitFor([&] { return other.Minimized(); }, kStepMs));
  ASSERT_NO_FATAL_FAILURE(LatinInCell());
  ASSERT_NO_FATAL_FAILURE(Type("abcdefgh"));
  // Launched from a file manager half a second before the last letter, as its start-up
  // id says.
  const uint32_t launched = fw::qt::LastUserInput() - 500;
  std::future<fw::HandOffResult> launch = LaunchLater({path}, 0, "zelvo-test_TIME" + std::to_string(launched));
  ASSERT_EQ(Finished(launch), fw::HandOffResult::Taken);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !other.Minimized(); }, kStepMs)) << "still minimised";
  ASSERT_NO_FATAL_FAILURE(Type("xyz"));
  ASSERT_NO_FATAL_FAILURE(ExpectBehind(other, "1,1abcdefghxyz"));
}

}  // namespace
