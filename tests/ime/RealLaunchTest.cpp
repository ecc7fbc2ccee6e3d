// Documents a later launch hands over, as the desktop places them: a launch the user made
// after their last key or click in the program comes to the front with the keyboard; one
// they typed past stands just below the window they type in, above every other window,
// asks for attention, and takes none of their letters. Each launch is the program started
// again as from a terminal, a process of its own, its time the moment it began. These
// tests need the X server, window manager (openbox, or metacity) and ibus that
// tests/ime/run-ime-tests.sh prepares; the window manager stopped stands in for one slow
// to map a window.
#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <xcb/xcb.h>

#include "app/FindWin.h"
#include "app/Startup.h"
#include "ime/RealImeScene.h"
#include "platform/KeyCodes.h"
#include "platform/SingleInstance.h"
#include "platform/qt/Peers.h"
#include "platform/qt/UserInput.h"
#include "support/ProgramProcess.h"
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

// Whether `lower` stands right below `upper`, the window the user types in, on top, and
// above another program's window.
testing::AssertionResult JustBelow(QWidget* lower, QWidget* upper, const QString& other) {
  QStringList order;
  const bool placed = QTest::qWaitFor(
      [&] {
        order = Stacking();
        const qsizetype at = order.indexOf(Id(lower));
        return at >= 0 && at + 1 < order.size() && order[at + 1] == Id(upper) && order.last() == Id(upper) &&
               order.indexOf(other) >= 0 && order.indexOf(other) < at;
      },
      kStepMs);
  if (placed) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "stacking, bottom first: " << order.join(' ').toStdString() << "; "
                                     << Id(lower).toStdString() << " should be just below "
                                     << Id(upper).toStdString() << " and above " << other.toStdString();
}

// A window of another program, plain and large, shown on the display.
class OtherProgramWindow {
 public:
  OtherProgramWindow() : c_(xcb_connect(nullptr, nullptr)) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
    window_ = xcb_generate_id(c_);
    const uint32_t white = screen->white_pixel;
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 900, 700, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL, &white);
    xcb_map_window(c_, window_);
    xcb_flush(c_);
  }
  ~OtherProgramWindow() { xcb_disconnect(c_); }
  QString Id() const { return QString::number(window_); }
  // Once the window manager has taken it on.
  testing::AssertionResult Shown() const {
    if (QTest::qWaitFor([&] { return Stacking().contains(Id()); }, kStepMs)) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the other program's window never showed";
  }

 private:
  xcb_connection_t* c_;
  xcb_window_t window_;
};

// Whether the windows stand in this order, bottom first, among all the window manager's.
testing::AssertionResult StackedInOrder(const QStringList& ids) {
  QStringList order;
  const bool stacked = QTest::qWaitFor(
      [&] {
        order = Stacking();
        qsizetype last = -1;
        for (const QString& id : ids) {
          const qsizetype at = order.indexOf(id);
          if (at <= last) return false;
          last = at;
        }
        return true;
      },
      kStepMs);
  if (stacked) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "stacking, bottom first: " << order.join(' ').toStdString()
                                     << "; expected in this order: " << ids.join(' ').toStdString();
}

// The message box up in the program, once it is; null when none comes.
QWidget* MessageBoxShown() {
  QWidget* box = nullptr;
  (void)QTest::qWaitFor([&] { return (box = QApplication::activeModalWidget()) && box->isVisible(); }, kStepMs);
  return box;
}

bool WantsAttention(QWidget* top) {
  return zelvotest::ToolOutput("xprop", {"-id", Id(top), "_NET_WM_STATE"}).contains("DEMANDS_ATTENTION");
}

class RealLaunch : public realime::LaunchScene {
  friend void LaunchAnOpenDocumentWhileTyping(RealLaunch& test, bool minimise);

 protected:
  // The program listens for launches, as it does once started, where the launches made
  // by Launch meet it.
  void Listen() {
    home_ = Saved("launches");
    socket_ = zelvotest::ProgramProcess(home_).RuntimeFolder() + "/zelvo.socket";
    running_ = std::make_unique<fw::SingleInstance>(socket_);
    const DocumentOpener openOwn = ListenForLaunches(*running_, Shell());
    ASSERT_TRUE(openOwn);
    openOwn({});
  }

  // The program started again with a document, as from a terminal: it hands the document
  // to the one running here and ends.
  std::unique_ptr<zelvotest::ProgramProcess> Launch(const std::string& document, const std::string& startupId = "") {
    auto launch = std::make_unique<zelvotest::ProgramProcess>(home_);
    if (!startupId.empty()) launch->Set("DESKTOP_STARTUP_ID", QString::fromStdString(startupId));
    EXPECT_TRUE(launch->Start({QString::fromStdString(document)}));
    return launch;
  }

  // A closed document for a launch to open, the program listening for launches, another
  // program's window on the screen, and the user at a cell of a document in front of it.
  void TypingScene() {
    path_ = OtherDocument("other.zlv");
    ASSERT_NO_FATAL_FAILURE(Listen());
    other_ = std::make_unique<OtherProgramWindow>();
    ASSERT_TRUE(other_->Shown());
    ASSERT_NO_FATAL_FAILURE(LatinInCell());
    windows_ = Shell().pWcnt;
  }

  // The document the launch opened, once it has; null when it opened none.
  ListWin* Opened() {
    if (!QTest::qWaitFor([&] { return Shell().pWcnt == windows_ + 1; }, kStepMs)) return nullptr;
    return &Doc(Shell().pWcnt - 1);
  }

  // The document the launch opened, once the window manager has framed it.
  void OpenedOnScreen(zelvotest::ProgramProcess& launch, ListWin*& launched) {
    ASSERT_NO_FATAL_FAILURE(Finished(launch));
    launched = Opened();
    ASSERT_NE(launched, nullptr) << "the launch opened nothing";
    QWidget* top = fw::qt::WidgetOf(*launched);
    ASSERT_TRUE(QTest::qWaitFor([&] { return zelvotest::Framed(top); }, kStepMs)) << zelvotest::WindowState(top);
  }

  // A launch's end, the event loop running meanwhile: the program answers it there.
  static void Finished(zelvotest::ProgramProcess& launch) {
    ASSERT_TRUE(launch.Ended()) << "the launch never handed its document over";
    ASSERT_EQ(launch.ExitCode(), 0) << "the launch did not hand its document over";
  }

  // Types the letters as a user does, one every 150 ms whatever happens meanwhile, then
  // waits until the cell shows them.
  void TypeOnAndOn(const QString& letters) {
    const std::string expected = (Grid().ActiveCell() ? Grid().ActiveCell()->Text() : "") + letters.toStdString();
    ASSERT_TRUE(Xdotool({"type", "--delay", "150", letters}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Grid().ActiveCell() && Grid().ActiveCell()->Text() == expected; },
                                kStepMs))
        << "editing " << Editing(W()) << ", not \"" << expected << "\": " << zelvotest::KeyboardState();
  }

  // Types the letters one at a time, each in the cell before the next goes.
  void Type(const QString& letters) {
    for (const QChar letter : letters) {
      const std::string before = Editing(W());
      realime::ServerPresses presses;
      qApp->installNativeEventFilter(&presses);
      zelvotest::InputTrail trail;
      ASSERT_TRUE(Xdotool({"key", QString(letter)}));
      const bool reached = QTest::qWaitFor([&] { return Editing(W()) != before; }, kStepMs);
      qApp->removeNativeEventFilter(&presses);
      ASSERT_TRUE(reached) << "the letter " << QString(letter).toStdString() << " never reached the cell ("
                           << Editing(W()) << "): the X server reported " << presses.count << " presses; "
                           << trail.Text() << "; " << zelvotest::KeyboardState() << "; stacking "
                           << Stacking().join(' ').toStdString();
      QTest::qWait(100);
    }
  }

  // What the user sees once a launched document stood behind the one typed in.
  void ExpectBehind(ListWin& launched, const std::string& typed, const OtherProgramWindow& other) {
    QWidget* launchedTop = fw::qt::WidgetOf(launched);
    QWidget* top = fw::qt::WidgetOf(W());
    ASSERT_TRUE(QTest::qWaitFor([&] { return zelvotest::Framed(launchedTop); }, kStepMs))
        << zelvotest::WindowState(launchedTop);
    EXPECT_TRUE(JustBelow(launchedTop, top, other.Id()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return WantsAttention(launchedTop); }, kStepMs)) << "not marked for attention";
    EXPECT_FALSE(launched.Minimized());
    EXPECT_TRUE(top->isActiveWindow()) << zelvotest::KeyboardState();
    EXPECT_EQ(zelvotest::ActiveWindow(), top->winId()) << "the window manager gave the keyboard elsewhere";
    EXPECT_EQ(Grid().ActiveCell() ? Grid().ActiveCell()->Text() : "", typed) << "editing " << Editing(W());
    EXPECT_EQ(launched.ListBox1->Cell(0, 0), "0,0");
    EXPECT_FALSE(launched.Modified());
    EXPECT_EQ(Shell().MenuCurrentDoc(), &W()) << "the Window menu checks another document than the one typed in";
  }

  std::string home_, socket_, path_;
  std::unique_ptr<OtherProgramWindow> other_;
  int windows_ = 0;
  std::unique_ptr<fw::SingleInstance> running_;
};

// The launches made while the keyboard is elsewhere than in a document's cell (another
// program, the find window, a message), with a window the program never saw mapped, and
// the wait for the input so far: a suite of their own, which runs beside the others.
using RealLaunchElsewhere = RealLaunch;

// The user launches a document from a terminal and types on in another document from that
// moment, while the launching program takes its time to start (a busy machine): the
// launch began before their letters, however late it comes in, so every letter stays
// where it was typed, and the document comes up just below, above the other programs'
// windows, asking for attention.
TEST_F(RealLaunch, LettersTypedFromTheMomentOfALaunchStayInTheWindowTypedIn) {
  ASSERT_NO_FATAL_FAILURE(TypingScene());
  const auto launch = Launch(path_);
  launch->Stop();
  ASSERT_NO_FATAL_FAILURE(Type("abcdef"));
  launch->Continue();
  ListWin* launched = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenedOnScreen(*launch, launched));
  ASSERT_NO_FATAL_FAILURE(TypeOnAndOn("ghijklmnop"));
  ASSERT_NO_FATAL_FAILURE(ExpectBehind(*launched, "1,1abcdefghijklmnop", *other_));
}

// Letters typed while a launch opens a document, the window manager slow to map it: the
// launch came in while the user typed, so they all stay where they were typed, in sight.
TEST_F(RealLaunch, LettersTypedWhileALaunchOpensADocumentStayInSight) {
  ASSERT_NO_FATAL_FAILURE(TypingScene());
  ASSERT_NO_FATAL_FAILURE(StopWindowManager());
  const auto launch = Launch(path_);
  const QString letters = "abcdefghijklmnopqrst";
  ASSERT_NO_FATAL_FAILURE(Type(letters));
  ASSERT_NO_FATAL_FAILURE(Finished(*launch));
  ListWin* launched = Opened();
  ASSERT_NE(launched, nullptr) << "the launch opened nothing";
  LetWindowManagerGo();
  ASSERT_TRUE(QTest::qWaitFor([&] { return zelvotest::Framed(fw::qt::WidgetOf(*launched)); }, kStepMs));
  ASSERT_NO_FATAL_FAILURE(Type("xyz"));
  ASSERT_NO_FATAL_FAILURE(ExpectBehind(*launched, "1,1" + letters.toStdString() + "xyz", *other_));
}

// A launch made in a pause of the typing: the user types again before the window
// manager maps the document, typing past the launch, and the document stays behind.
TEST_F(RealLaunch, ALaunchTypedPastBeforeItIsMappedStaysBehind) {
  ASSERT_NO_FATAL_FAILURE(TypingScene());
  ASSERT_NO_FATAL_FAILURE(Type("abcde"));
  QTest::qWait(1000);
  ASSERT_NO_FATAL_FAILURE(StopWindowManager());
  ASSERT_NO_FATAL_FAILURE(Finished(*Launch(path_)));
  ListWin* launched = Opened();
  ASSERT_NE(launched, nullptr) << "the launch opened nothing";
  QTest::qWait(500);
  ASSERT_NO_FATAL_FAILURE(Type("fghij"));
  LetWindowManagerGo();
  ASSERT_TRUE(QTest::qWaitFor([&] { return zelvotest::Framed(fw::qt::WidgetOf(*launched)); }, kStepMs));
  ASSERT_NO_FATAL_FAILURE(Type("klm"));
  ASSERT_NO_FATAL_FAILURE(ExpectBehind(*launched, "1,1abcdefghijklm", *other_));
}

// A launch made after the user's last key here, once they went to another program's
// window: the document comes to the front with the keyboard.
TEST_F(RealLaunchElsewhere, ALaunchAfterAClickOnAnotherProgramComesToTheFrontWithTheKeyboard) {
  const std::string path = OtherDocument("other.zlv");
  ASSERT_NO_FATAL_FAILURE(Listen());
  ASSERT_NO_FATAL_FAILURE(LatinInCell());
  ASSERT_NO_FATAL_FAILURE(Type("ab"));
  OtherProgramWindow other;
  ASSERT_TRUE(other.Shown());
  ASSERT_TRUE(Xdotool({"mousemove", "--sync", "--window", other.Id(), "300", "300", "click", "1"}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !fw::qt::WidgetOf(W())->isActiveWindow(); }, kStepMs))
      << zelvotest::KeyboardState();
  QTest::qWait(1000);
  const int windows = Shell().pWcnt;
  ASSERT_NO_FATAL_FAILURE(Finished(*Launch(path)));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Shell().pWcnt == windows + 1; }, kStepMs)) << "the launch opened nothing";
  QWidget* launched = fw::qt::WidgetOf(Doc(Shell().pWcnt - 1));
  EXPECT_TRUE(zelvotest::WindowManaged(launched));
  EXPECT_TRUE(QTest::qWaitFor([&] { return zelvotest::ActiveWindow() == launched->winId(); }, kStepMs))
      << "the window manager gave the keyboard to " << zelvotest::ActiveWindow() << ", not the launched document";
  EXPECT_TRUE(QTest::qWaitFor([&] { return Stacking().last() == Id(launched); }, kStepMs))
      << "stacking " << Stacking().join(' ').toStdString();
}

// A document already open, minimised or behind another program's window, launched as the
// user goes on typing in another from the launch's moment: it comes back just below the
// window typed in, above the other program's, and takes none of the letters.
void LaunchAnOpenDocumentWhileTyping(RealLaunch& test, bool minimise);

TEST_F(RealLaunch, AMinimisedDocumentLaunchedWhileTypingComesBackBehind) {
  LaunchAnOpenDocumentWhileTyping(*this, true);
}

TEST_F(RealLaunch, ADocumentBehindAnotherProgramLaunchedWhileTypingComesJustBelow) {
  LaunchAnOpenDocumentWhileTyping(*this, false);
}

void LaunchAnOpenDocumentWhileTyping(RealLaunch& test, bool minimise) {
  const std::string path = test.OtherDocument("other.zlv");
  ASSERT_NO_FATAL_FAILURE(test.Listen());
  const int windows = test.Shell().pWcnt;
  ASSERT_NO_FATAL_FAILURE(RealLaunch::Finished(*test.Launch(path)));
  ASSERT_TRUE(QTest::qWaitFor([&] { return test.Shell().pWcnt == windows + 1; }, kStepMs))
      << "the launch opened nothing";
  ListWin& open = test.Doc(test.Shell().pWcnt - 1);
  ASSERT_TRUE(zelvotest::FocusTopLevel(fw::qt::WidgetOf(open)));
  OtherProgramWindow other;
  ASSERT_TRUE(other.Shown());
  if (minimise) {
    open.Minimize();
    ASSERT_TRUE(QTest::qWaitFor([&] { return open.Minimized(); }, kStepMs));
  }
  ASSERT_NO_FATAL_FAILURE(test.LatinInCell());
  const int before = test.Shell().pWcnt;
  const auto launch = test.Launch(path);
  ASSERT_NO_FATAL_FAILURE(test.TypeOnAndOn("abcdefghijklmnop"));
  ASSERT_NO_FATAL_FAILURE(RealLaunch::Finished(*launch));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !open.Minimized(); }, kStepMs)) << "still minimised";
  ASSERT_NO_FATAL_FAILURE(test.Type("xyz"));
  ASSERT_NO_FATAL_FAILURE(test.ExpectBehind(open, "1,1abcdefghijklmnopxyz", other));
  EXPECT_EQ(test.Shell().pWcnt, before) << "the open document opened again";
}

// The user typed here, then went on in another program and launches a document from
// there, its start-up id older than their last key here (a terminal keeps the id of its
// own launch for every command). No window of the program has the keyboard: none is
// raised over the program the user works in; the window manager places the document.
TEST_F(RealLaunchElsewhere, ALaunchWhileAnotherProgramHasTheKeyboardRaisesNoOtherWindowOfOurs) {
  ASSERT_NO_FATAL_FAILURE(TypingScene());
  const uint32_t before = fw::qt::ServerTime();
  ASSERT_NE(before, 0u);
  ASSERT_NO_FATAL_FAILURE(Type("ab"));
  QWidget* top = fw::qt::WidgetOf(W());
  // Clear of the document, which stands over that window.
  ASSERT_TRUE(Xdotool({"mousemove", "--sync", "--window", other_->Id(), "850", "650", "click", "1"}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !top->isActiveWindow(); }, kStepMs)) << zelvotest::KeyboardState();
  ASSERT_TRUE(StackedInOrder({Id(top), other_->Id()}));
  const auto launch = Launch(path_, "stale-" + std::to_string(getpid()) + "_TIME" + std::to_string(before));
  ListWin* launched = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenedOnScreen(*launch, launched));
  // A raise the program asked for would follow the document's mapping closely.
  QElapsedTimer watched;
  watched.start();
  while (watched.elapsed() < 1500) {
    const QStringList order = Stacking();
    ASSERT_LT(order.indexOf(Id(top)), order.indexOf(other_->Id()))
        << "the document typed in earlier came over the other program's window; stacking, bottom first: "
        << order.join(' ').toStdString();
    QTest::qWait(100);
  }
  EXPECT_EQ(Grid().ActiveCell() ? Grid().ActiveCell()->Text() : "", "1,1ab");
}

// The user types in the find window when a launch comes in: the launched document stands
// below the document searched, and the search goes on in that document.
TEST_F(RealLaunchElsewhere, ALaunchTypedPastInTheFindWindowStandsBelowTheDocumentSearched) {
  ASSERT_NO_FATAL_FAILURE(TypingScene());
  Grid().SetCell(2, 2, "alpha");
  ASSERT_TRUE(Xdotool({"key", "ctrl+f"}));
  findShown_ = true;
  class FindWin& find = FindWin();
  QWidget* findTop = fw::qt::WidgetOf(find);
  ASSERT_TRUE(zelvotest::WindowManaged(findTop));
  QWidget* field = static_cast<fw::Control&>(find.EditField1).Peer();
  ASSERT_TRUE(zelvotest::KeyboardIn(field));
  const auto launch = Launch(path_);
  const QString letters = "zzzzzzzzzzzz";
  ASSERT_TRUE(Xdotool({"type", "--delay", "150", letters}));
  ListWin* launched = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenedOnScreen(*launch, launched));
  QWidget* launchedTop = fw::qt::WidgetOf(*launched);
  ASSERT_TRUE(QTest::qWaitFor([&] { return find.EditField1.Text() == letters.toStdString(); }, kStepMs))
      << "the find field holds \"" << find.EditField1.Text() << "\"";
  EXPECT_TRUE(StackedInOrder({other_->Id(), Id(launchedTop), Id(fw::qt::WidgetOf(W())), Id(findTop)}));
  EXPECT_EQ(zelvotest::ActiveWindow(), findTop->winId()) << "the window manager gave the keyboard elsewhere";
  ASSERT_TRUE(Xdotool({"key", "ctrl+a"}));
  ASSERT_TRUE(Xdotool({"type", "--delay", "60", "alpha"}));
  ASSERT_TRUE(Xdotool({"key", "Return"}));
  EXPECT_TRUE(QTest::qWaitFor([&] { return EditingAt(2, 2); }, kStepMs))
      << "the search did not open the cell in the document searched: editing " << Editing(W()) << "; the launched "
      << Editing(*launched) << "; " << zelvotest::KeyboardState();
  EXPECT_EQ(launched->ListBox1->ActiveCell(), nullptr);
}

// A launch typed past whose document cannot be opened: its message comes up without the
// keyboard, and the keys the user goes on typing do not answer it unread. Given the
// keyboard, it answers.
TEST_F(RealLaunchElsewhere, AMessageOfALaunchTypedPastTakesNoKeyTypedElsewhere) {
  ASSERT_NO_FATAL_FAILURE(TypingScene());
  QWidget* top = fw::qt::WidgetOf(W());
  bool answered = false;
  std::string seen;
  zelvotest::Dialogs().Expect("MessageDialog", [&](fw::ModalDialog& d) {
    QTimer::singleShot(0, [&] {
      QWidget* box = MessageBoxShown();
      if (!box) return;
      if (!QTest::qWaitFor([&] { return zelvotest::Framed(box); }, kStepMs)) {
        seen = "the message was never framed: " + zelvotest::WindowState(box);
        return;
      }
      if (zelvotest::ActiveWindow() != top->winId()) seen += "the keyboard left the document typed in; ";
      Xdotool({"key", "Return", "space", "x"});
      if (!zelvotest::KeysHandled()) seen += "the keys never came back; ";
      if (!box->isVisible()) {
        seen += "a key typed at the document answered the message";
        return;
      }
      if (!zelvotest::FocusTopLevel(box)) seen += "the message never took the keyboard; ";
      Xdotool({"key", "Return"});
      answered = QTest::qWaitFor([&] { return !box->isVisible(); }, kStepMs);
    });
    d.RunReal();
    d.answered = true;
  });
  const auto launch = Launch(Saved("nosuch.zlv"));
  launch->Stop();
  ASSERT_NO_FATAL_FAILURE(Type("abc"));
  launch->Continue();
  ASSERT_NO_FATAL_FAILURE(Finished(*launch));
  ASSERT_TRUE(QTest::qWaitFor([&] { return zelvotest::Dialogs().Pending() == 0 && !QApplication::activeModalWidget(); },
                              kStepMs))
      << "the message never came, or stayed: " << seen;
  EXPECT_EQ(seen, "");
  EXPECT_TRUE(answered) << "Return did not answer the message that had the keyboard";
  EXPECT_EQ(Shell().pWcnt, windows_) << "a window opened for a document that is not there";
}

// What other programs see of the program's windows on the display: its requests for
// the keyboard (sent to the root window, where the window manager takes them), and
// whether a window is mapped, asked of the server without running the program's event
// loop.
class SeenOnTheDisplay {
 public:
  SeenOnTheDisplay() : c_(xcb_connect(nullptr, nullptr)) {
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
    activeWindow_ = zelvotest::AtomWithin(c_, "_NET_ACTIVE_WINDOW");
  }
  ~SeenOnTheDisplay() { xcb_disconnect(c_); }

  // How many times the keyboard was asked for this window so far.
  int RequestsFor(xcb_window_t window) {
    while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
      const auto* m = reinterpret_cast<xcb_client_message_event_t*>(e);
      if ((e->response_type & 0x7f) == XCB_CLIENT_MESSAGE && m->type == activeWindow_) requests_.push_back(m->window);
      std::free(e);
    }
    return static_cast<int>(std::count(requests_.begin(), requests_.end(), window));
  }

  // Waits, the program standing still, until the window is on the screen.
  bool MappedWithin(xcb_window_t window, int ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
      if (zelvotest::ViewableWithin(c_, window)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

 private:
  xcb_connection_t* c_;
  xcb_window_t root_ = 0;
  xcb_atom_t activeWindow_ = 0;
  std::vector<xcb_window_t> requests_;
};

// A window shown and hidden again before the program has seen it mapped: the window
// manager mapped it meanwhile, and may even have given it the keyboard for a moment, but
// the program never asks for the keyboard for a hidden window, and once the window
// manager has put it away the keys go on to the document typed in.
TEST_F(RealLaunchElsewhere, AWindowHiddenBeforeTheProgramSawItMappedNeverAsksForTheKeyboard) {
  ASSERT_NO_FATAL_FAILURE(LatinInCell());
  SeenOnTheDisplay display;
  fw::Window passing(fw::WindowKind::Document);
  passing.SetTitle("passing");
  passing.Show();
  const auto window = static_cast<xcb_window_t>(fw::qt::WidgetOf(passing)->winId());
  ASSERT_TRUE(display.MappedWithin(window, kStepMs)) << "the window manager never mapped the window";
  passing.Hide();
  QWidget* top = fw::qt::WidgetOf(W());
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return !Stacking().contains(QString::number(window)) && zelvotest::ActiveWindow() == top->winId() &&
               top->isActiveWindow();
      },
      kStepMs))
      << "the window manager never put the window away and gave the keyboard back: " << zelvotest::KeyboardState()
      << "; stacking " << Stacking().join(' ').toStdString();
  ASSERT_NO_FATAL_FAILURE(Type("xyz"));
  EXPECT_EQ(display.RequestsFor(window), 0) << "the program asked for the keyboard for the hidden window";
  EXPECT_EQ(Grid().ActiveCell() ? Grid().ActiveCell()->Text() : "", "1,1xyz");
}

// A step that waits for the input so far goes on once the X server has handed the program
// everything sent before it, though that takes long (another program holds the server),
// and no later than its bound when the server holds it up longer still.
class HeldServer {
 public:
  explicit HeldServer(std::chrono::milliseconds heldFor) {
    thread_ = std::thread([this, heldFor] {
      xcb_connection_t* c = xcb_connect(nullptr, nullptr);
      xcb_grab_server(c);
      std::free(zelvotest::ReplyWithin<xcb_get_input_focus_reply_t>(c, xcb_get_input_focus(c).sequence,
                                                                    "a round trip once the server was held"));
      heldAt_ = std::chrono::steady_clock::now();
      held_ = true;
      std::this_thread::sleep_for(heldFor);
      releasing_ = true;
      xcb_ungrab_server(c);
      std::free(zelvotest::ReplyWithin<xcb_get_input_focus_reply_t>(c, xcb_get_input_focus(c).sequence,
                                                                    "a round trip once the server was let go"));
      xcb_disconnect(c);
      released_ = true;
    });
  }
  ~HeldServer() { thread_.join(); }
  bool Held() const { return held_; }
  // How long ago the server was held, once it is.
  std::chrono::milliseconds HeldFor() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - heldAt_);
  }
  // From the moment the server is let go, whether it has taken that in yet or not.
  bool Releasing() const { return releasing_; }
  bool Released() const { return released_; }

 private:
  std::atomic<bool> held_{false}, releasing_{false}, released_{false};
  std::chrono::steady_clock::time_point heldAt_;  // written before held_
  std::thread thread_;
};

TEST_F(RealLaunchElsewhere, AStepWaitsForTheInputSoFarAsLongAsTheServerHoldsItWithinItsBound) {
  // Nothing on screen: the toolkit waits for the server as it paints (a window coming up,
  // a caret blinking), which would hold the program up with the server.
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->isVisible()) top->hide();
  fw::Keyboard::Track();
  QWidget unshown;
  (void)unshown.winId();
  QTest::qWait(200);
  const struct {
    const char* what;
    std::chrono::milliseconds held;
    bool beforeRelease;  // whether the step goes on while the server is still held
  } cases[] = {{"held for a second", std::chrono::milliseconds(1000), false},
               {"held far beyond the bound", std::chrono::milliseconds(7000), true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HeldServer server(c.held);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.Held(); }, kStepMs));
    // The program saw the hold only as it ended: it shows nothing either way.
    ASSERT_LT(server.HeldFor(), c.held / 2) << "the program was held up with the server before the step began";
    QElapsedTimer since;
    since.start();
    bool went = false, releasedFirst = false;
    qint64 after = 0;
    fw::qt::AfterInputSoFar([&] {
      went = true;
      after = since.elapsed();
      releasedFirst = server.Releasing();
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return went; }, kStepMs)) << "the step never went on";
    EXPECT_EQ(releasedFirst, !c.beforeRelease) << "the step went on after " << after << " ms";
    // The bound is a couple of seconds: far sooner than the long hold ends, not at once.
    if (c.beforeRelease) {
      EXPECT_GE(after, 1500) << "the step did not wait for the server";
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.Released(); }, kStepMs));
  }
}

// A launcher's start-up id tells when the user launched, whenever the launching process
// began: before the letters typed here though the process began after them, the document
// stands behind; after them though the process began before (a shell that went on to run
// the program), it comes to the front with the keyboard.
TEST_F(RealLaunch, ALaunchersTimeCountsOverWhenItsProcessBegan) {
  ASSERT_NO_FATAL_FAILURE(TypingScene());
  const uint32_t beforeLetters = fw::qt::ServerTime();
  ASSERT_NO_FATAL_FAILURE(Type("abc"));
  const auto typedPast = Launch(path_, "early-" + std::to_string(getpid()) + "_TIME" + std::to_string(beforeLetters));
  ListWin* launched = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenedOnScreen(*typedPast, launched));
  ASSERT_NO_FATAL_FAILURE(ExpectBehind(*launched, "1,1abc", *other_));
  ASSERT_TRUE(launched->TryClose());

  zelvotest::ProgramProcess later(home_);
  ASSERT_TRUE(later.StartThrough("read t; DESKTOP_STARTUP_ID=\"late-$$_TIME$t\" exec \"$0\" \"$@\"",
                                 {QString::fromStdString(path_)}));
  ASSERT_NO_FATAL_FAILURE(Type("def"));
  later.Write(QByteArray::number(fw::qt::ServerTime()) + "\n");
  windows_ = Shell().pWcnt;
  ASSERT_NO_FATAL_FAILURE(OpenedOnScreen(later, launched));
  EXPECT_TRUE(zelvotest::WindowManaged(fw::qt::WidgetOf(*launched)));
}

}  // namespace
