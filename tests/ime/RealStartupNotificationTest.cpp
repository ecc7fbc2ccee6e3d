// The launcher's start-up sequence, as a launcher watching the desktop hears it: every
// launch ends its sequence once, with its id as the launcher wrote it (quoted where the
// format asks), after the window shown for it carries the id and is on screen. These
// tests need the X server, openbox and ibus that tests/ime/run-ime-tests.sh prepares;
// openbox stopped holds a window back from the screen. A first start, and a launch whose
// id is too long to go to the running program, are the real program, built beside this
// test program.
#include <QApplication>
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/stat.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include "app/Startup.h"
#include "ime/RealImeScene.h"
#include "platform/FolderItem.h"
#include "platform/HandOffMessage.h"
#include "platform/SingleInstance.h"
#include "platform/qt/Peers.h"
#include "platform/qt/Xcb.h"
#include "support/ProgramProcess.h"
#include "support/RealDisplay.h"

namespace {

constexpr int kStepMs = zelvotest::kRealStepMs;
using realime::WindowManager;

std::string Repeated(const std::string& piece, size_t bytes) {
  std::string text;
  while (text.size() < bytes) text += piece;
  return text.substr(0, bytes);
}

// What a launcher watching the desktop hears: the start-up messages sent to the root
// window, each put together from its pieces, and how the window the test watches stood
// as each was read.
class StartupMessages {
 public:
  struct Message {
    std::string text;
    bool windowMapped = false;
    std::string windowsId;  // its _NET_STARTUP_ID
  };

  StartupMessages() : c_(xcb_connect(nullptr, nullptr)) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
    root_ = screen->root;
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
    begin_ = Atom("_NET_STARTUP_INFO_BEGIN");
    more_ = Atom("_NET_STARTUP_INFO");
    xcb_flush(c_);
  }
  ~StartupMessages() { xcb_disconnect(c_); }

  void Watch(xcb_window_t window) { watched_ = window; }

  // Waits until a whole message has come that says `text`.
  const Message* Await(const std::string& text) {
    const Message* found = nullptr;
    const bool heard = QTest::qWaitFor(
        [&] {
          Read();
          for (const Message& m : heard_)
            if (m.text == text) found = &m;
          return found != nullptr;
        },
        kStepMs);
    return heard ? found : nullptr;
  }

  // Reads every message sent to the root window before now.
  void ReadAll() {
    std::free(zelvotest::ReplyWithin<xcb_get_input_focus_reply_t>(c_, xcb_get_input_focus(c_).sequence,
                                                                   "a round trip after the start-up messages"));
    Read();
  }

  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const Message& m : heard_) texts.push_back(m.text);
    return texts;
  }

  std::string StartupIdOf(xcb_window_t window) {
    return zelvotest::TextWithin(c_, window, Atom("_NET_STARTUP_ID"), "the window's start-up id");
  }

  bool Mapped(xcb_window_t window) { return zelvotest::ViewableWithin(c_, window); }

  bool Exists(xcb_window_t window) {
    auto* reply = zelvotest::ReplyWithin<xcb_get_window_attributes_reply_t>(
        c_, xcb_get_window_attributes(c_, window).sequence, "whether the window exists");
    std::free(reply);
    return reply != nullptr;
  }

  // A top-level window of the process's, as the window manager lists it, that carries
  // the id (and, given one, this title); 0 until one does, within a step.
  xcb_window_t Shown(qint64 pid, const std::string& id, const std::string& title = "") {
    xcb_window_t found = 0;
    (void)QTest::qWaitFor(
        [&] {
          for (const xcb_window_t w : Clients())
            if (PidOf(w) == pid && StartupIdOf(w) == id && (title.empty() || TitleOf(w) == title)) found = w;
          return found != 0;
        },
        kStepMs);
    return found;
  }

  // The top-level window, not yet taken on by a window manager, that carries the id and
  // is titled `title`; 0 when there is none.
  xcb_window_t Unmanaged(const std::string& id, const std::string& title) {
    auto* tree = zelvotest::ReplyWithin<xcb_query_tree_reply_t>(c_, xcb_query_tree(c_, root_).sequence,
                                                                "the top-level windows");
    if (!tree) return 0;
    xcb_window_t found = 0;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i)
      if (StartupIdOf(children[i]) == id && TitleOf(children[i]) == title) found = children[i];
    std::free(tree);
    return found;
  }

 private:
  xcb_atom_t Atom(const char* name) { return zelvotest::AtomWithin(c_, name); }
  qint64 PidOf(xcb_window_t window) {
    const std::vector<uint32_t> pid =
        zelvotest::ValuesWithin(c_, window, Atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, "the window's process");
    return pid.size() == 1 ? pid[0] : 0;
  }
  // The windows the window manager lists as its clients.
  std::vector<xcb_window_t> Clients() {
    return zelvotest::ValuesWithin(c_, root_, Atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, "the window manager's clients");
  }
  std::string TitleOf(xcb_window_t window) {
    return zelvotest::TextWithin(c_, window, Atom("_NET_WM_NAME"), "the window's title");
  }
  void Read() {
    while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
      if ((e->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
        const auto* m = reinterpret_cast<xcb_client_message_event_t*>(e);
        if (m->type == begin_) part_.clear();
        if (m->type == begin_ || m->type == more_) {
          const char* data = reinterpret_cast<const char*>(m->data.data8);
          const size_t n = strnlen(data, 20);
          part_.append(data, n);
          if (n < 20) {
            Message message{std::exchange(part_, ""), false, ""};
            if (watched_) {
              message.windowMapped = Mapped(watched_);
              message.windowsId = StartupIdOf(watched_);
            }
            heard_.push_back(message);
          }
        }
      }
      std::free(e);
    }
  }
  xcb_connection_t* c_;
  xcb_window_t root_ = 0, watched_ = 0;
  xcb_atom_t begin_ = 0, more_ = 0;
  std::string part_;
  std::vector<Message> heard_;
};

std::string Said(const StartupMessages& launcher) {
  std::string all;
  for (const std::string& text : launcher.Texts()) all += " [" + text + "]";
  return all.empty() ? " nothing" : all;
}

class RealStartupNotification : public realime::LaunchScene {
 protected:
  // The program listens for launches at `socket`, as it does once started.
  void Listen(const std::string& socket) {
    socket_ = socket;
    running_ = std::make_unique<fw::SingleInstance>(socket_);
    const DocumentOpener openOwn = ListenForLaunches(*running_, Shell());
    ASSERT_TRUE(openOwn);
    openOwn({});
  }

  // A launch's end, the event loop running meanwhile: the program answers it there. A
  // launch still unanswered after a step counts as refused.
  static fw::HandOffResult Finished(std::future<fw::HandOffResult>& launch) {
    if (QTest::qWaitFor([&] { return launch.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                        kStepMs))
      return launch.get();
    ADD_FAILURE() << "the launch still waited for the program's answer after " << kStepMs << " ms";
    return fw::HandOffResult::Refused;
  }

  // Another launch of the program, in a thread standing for its process. The thread goes
  // its own way: a launch the program never answers keeps no one waiting for it to end.
  static std::future<fw::HandOffResult> LaunchLater(const std::string& socket, std::vector<std::string> documents,
                                                    std::string startupId) {
    std::promise<fw::HandOffResult> result;
    std::future<fw::HandOffResult> launch = result.get_future();
    std::thread([socket, documents, startupId, result = std::move(result)]() mutable {
      result.set_value(fw::SingleInstance(socket).HandOff(documents, startupId));
    }).detach();
    return launch;
  }

  // The folders of a real program of its own: its preferences and the place where
  // launches meet it (runtime/zelvo.socket).
  static void MakeFolders(const std::string& folder) {
    for (const char* sub : {"", "/config", "/data", "/state", "/runtime"})
      ASSERT_EQ(mkdir((folder + sub).c_str(), 0700), 0) << folder + sub;
  }

  // The real program, started by a launcher with the id, in the folders made for it.
  static std::unique_ptr<QProcess> StartProgram(const std::string& id, const std::string& folder,
                                                const std::vector<std::string>& documents) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DESKTOP_STARTUP_ID", QString::fromStdString(id));
    for (const auto& [name, sub] : {std::pair{"XDG_CONFIG_HOME", "/config"}, std::pair{"XDG_DATA_HOME", "/data"},
                                    std::pair{"XDG_STATE_HOME", "/state"}, std::pair{"XDG_RUNTIME_DIR", "/runtime"}})
      environment.insert(name, QString::fromStdString(folder + sub));
    auto program = std::make_unique<QProcess>();
    program->setProcessEnvironment(environment);
    program->setProcessChannelMode(QProcess::ForwardedChannels);
    QStringList arguments;
    for (const std::string& d : documents) arguments << QString::fromStdString(d);
    program->start(QCoreApplication::applicationDirPath() + "/zelvo", arguments);
    EXPECT_TRUE(program->waitForStarted(kStepMs)) << program->errorString().toStdString();
    return program;
  }

  static testing::AssertionResult Ended(QProcess& program) {
    if (QTest::qWaitFor([&] { return program.state() == QProcess::NotRunning; }, kStepMs))
      return testing::AssertionSuccess();
    program.kill();
    program.waitForFinished(kStepMs);
    return testing::AssertionFailure() << "the program did not end";
  }

  std::string socket_;
  std::unique_ptr<fw::SingleInstance> running_;
};

// Every launch handed to the running program ends its sequence once, its id byte for
// byte and quoted where it must be, and only once the window it opens is on screen,
// carrying the id: the window manager looks the sequence up as it maps the window.
TEST_F(RealStartupNotification, ALaunchsStartupSequenceEnds) {
  const std::string path = OtherDocument("other.zlv");
  ASSERT_NO_FATAL_FAILURE(Listen(Saved("z.socket")));
  StartupMessages launcher;
  const std::string plain = "zelvo-test-" + std::to_string(getpid()) + "_TIME0";
  // Whole characters to the last byte the hand-off carries.
  const size_t japanese = (fw::kMaxStartupIdBytes - 11) / 7 * 7;
  const std::string longest = Repeated("資料 ", japanese) + Repeated("x", fw::kMaxStartupIdBytes - 11 - japanese) + "abcde_TIME0";
  const struct {
    const char* what;
    std::string id;
    std::string message;
  } cases[] = {
      {"a launcher's usual id", plain, "remove: ID=" + plain},
      {"a space", "with space_TIME0", "remove: ID=\"with space_TIME0\""},
      {"a quote", "with\"quote_TIME0", "remove: ID=\"with\\\"quote_TIME0\""},
      {"a backslash", "back\\slash_TIME0", "remove: ID=\"back\\\\slash_TIME0\""},
      {"Japanese", "資料-1_TIME0", "remove: ID=資料-1_TIME0"},
      {"20 bytes with the NUL", "ab_TIME0", "remove: ID=ab_TIME0"},
      {"21 bytes with the NUL", "abc_TIME0", "remove: ID=abc_TIME0"},
      {"40 bytes with the NUL", Repeated("y", 22) + "_TIME0", "remove: ID=" + Repeated("y", 22) + "_TIME0"},
      {"longer than earlier builds carried", Repeated("y", 195) + "_TIME0", "remove: ID=" + Repeated("y", 195) + "_TIME0"},
      {"the longest a hand-off carries", longest, "remove: ID=\"" + longest + "\""},
  };
  std::vector<std::string> expected;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_LE(c.id.size(), fw::kMaxStartupIdBytes);
    if (c.id == longest) {
      ASSERT_EQ(c.id.size(), fw::kMaxStartupIdBytes);
    }
    const int windows = Shell().pWcnt;
    ASSERT_NO_FATAL_FAILURE(StopWindowManager());
    auto launch = LaunchLater(socket_, {path}, c.id);
    ASSERT_EQ(Finished(launch), fw::HandOffResult::Taken);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Shell().pWcnt == windows + 1; }, kStepMs)) << "the launch opened nothing";
    ListWin& launched = Doc(Shell().pWcnt - 1);
    const auto window = static_cast<xcb_window_t>(fw::qt::WidgetOf(launched)->winId());
    EXPECT_EQ(launcher.StartupIdOf(window), c.id);
    // Whatever the program sent so far is heard now, while the window waits for the
    // window manager.
    launcher.Watch(window);
    xcb_connection_t* program = fw::qt::ToolkitConnection();
    std::free(zelvotest::ReplyWithin<xcb_get_input_focus_reply_t>(program, xcb_get_input_focus(program).sequence,
                                                                  "a round trip of the program's"));
    launcher.ReadAll();
    LetWindowManagerGo();
    const StartupMessages::Message* heard = launcher.Await(c.message);
    ASSERT_NE(heard, nullptr) << "heard" << Said(launcher);
    EXPECT_TRUE(heard->windowMapped) << "ended before its window was mapped";
    EXPECT_EQ(heard->windowsId, c.id);
    expected.push_back(c.message);
    launcher.Watch(0);
    ASSERT_TRUE(launched.TryClose());
  }
  // A launch that opens nothing ends its own at once.
  const std::string empty = "zelvo-test-" + std::to_string(getpid()) + "-none_TIME0";
  auto none = LaunchLater(socket_, {}, empty);
  ASSERT_EQ(Finished(none), fw::HandOffResult::Taken);
  EXPECT_NE(launcher.Await("remove: ID=" + empty), nullptr) << "heard" << Said(launcher);
  expected.push_back("remove: ID=" + empty);
  launcher.ReadAll();
  EXPECT_EQ(launcher.Texts(), expected);
}

// The program's first start ends its launcher's sequence itself, once, with the id
// quoted where it must be, after the window of the launch (its document, or with none
// the window titled "Zelvo") came up carrying the id; the toolkit says nothing of it.
// A later launch handed over meanwhile shows that the program went on past the point
// where the sequence would have ended too soon.
TEST_F(RealStartupNotification, AFirstStartEndsItsSequenceOnceFromItsOwnWindow) {
  const std::string document = OtherDocument("最初.zlv");
  const struct {
    const char* what;
    std::string id;
    std::vector<std::string> documents;
    std::string title;  // of the window the launch shows
    std::string message;
  } cases[] = {
      {"a plain id, no document", "first-plain_TIME0", {}, "Zelvo", "remove: ID=first-plain_TIME0"},
      {"an id with a space, a document", "first two_TIME0", {document}, fw::FolderItem(document).DisplayName(),
       "remove: ID=\"first two_TIME0\""},
      {"an id longer than earlier builds carried", Repeated("z", 195) + "_TIME0", {}, "Zelvo",
       "remove: ID=" + Repeated("z", 195) + "_TIME0"},
  };
  int run = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StartupMessages launcher;
    ASSERT_NO_FATAL_FAILURE(StopWindowManager());
    const std::string folder = Saved(("first-" + std::to_string(++run)).c_str());
    ASSERT_NO_FATAL_FAILURE(MakeFolders(folder));
    std::unique_ptr<QProcess> program = StartProgram(c.id, folder, c.documents);
    xcb_window_t window = 0;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (window = launcher.Unmanaged(c.id, c.title)) != 0; }, kStepMs))
        << "no window titled " << c.title << " carries the id";
    launcher.Watch(window);
    // A launch that opens nothing shows the front window again, which then carries its
    // id: once it does, the program's requests before it have all been carried out.
    const std::string later = "later-" + std::to_string(run) + "_TIME0";
    auto launch = LaunchLater(folder + "/runtime/zelvo.socket", {}, later);
    ASSERT_EQ(Finished(launch), fw::HandOffResult::Taken);
    ASSERT_TRUE(QTest::qWaitFor([&] { return launcher.StartupIdOf(window) == later; }, kStepMs))
        << "the window titled " << c.title << " carries \"" << launcher.StartupIdOf(window)
        << "\", not the later launch's id";
    launcher.ReadAll();
    EXPECT_FALSE(launcher.Mapped(window));
    LetWindowManagerGo();
    const StartupMessages::Message* heard = launcher.Await(c.message);
    ASSERT_NE(heard, nullptr) << "heard" << Said(launcher);
    EXPECT_TRUE(heard->windowMapped) << "ended before its window was mapped";
    EXPECT_NE(launcher.Await("remove: ID=" + later), nullptr) << "heard" << Said(launcher);
    // Quit as the user does; every message it sent is heard once its windows are gone.
    ASSERT_TRUE(zelvotest::Xdotool({"windowactivate", "--sync", QString::number(window), "key", "ctrl+q"}));
    ASSERT_TRUE(Ended(*program));
    EXPECT_EQ(program->exitStatus(), QProcess::NormalExit);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !launcher.Exists(window); }, kStepMs));
    launcher.ReadAll();
    std::vector<std::string> said = launcher.Texts();
    std::sort(said.begin(), said.end());
    std::vector<std::string> expected{c.message, "remove: ID=" + later};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(said, expected) << "each once, in either order";
  }
}

// A launch of the real program whose id is longer than earlier builds carried: the id
// goes to the running program with the document, and its sequence ends once, from there.
TEST_F(RealStartupNotification, ALaunchWithALongIdIsEndedOnceByTheRunningProgram) {
  const std::string path = OtherDocument("other.zlv");
  const std::string folder = Saved("launch");
  ASSERT_NO_FATAL_FAILURE(MakeFolders(folder));
  ASSERT_NO_FATAL_FAILURE(Listen(folder + "/runtime/zelvo.socket"));
  StartupMessages launcher;
  const std::string id = Repeated("資料", 192) + "abc_TIME0";
  ASSERT_EQ(id.size(), 201u);
  const int windows = Shell().pWcnt;
  std::unique_ptr<QProcess> program = StartProgram(id, folder, {path});
  ASSERT_TRUE(Ended(*program));
  EXPECT_EQ(program->exitCode(), 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Shell().pWcnt == windows + 1; }, kStepMs)) << "the launch opened nothing";
  EXPECT_NE(launcher.Await("remove: ID=" + id), nullptr) << "heard" << Said(launcher);
  QWidget* launched = fw::qt::WidgetOf(Doc(Shell().pWcnt - 1));
  ASSERT_TRUE(zelvotest::WindowManaged(launched));
  EXPECT_EQ(launcher.StartupIdOf(static_cast<xcb_window_t>(launched->winId())), id);
  launcher.ReadAll();
  EXPECT_EQ(launcher.Texts(), std::vector<std::string>{"remove: ID=" + id});
}

// A launch whose document cannot be opened: the message about it is the launch's window,
// and the launcher's busy feedback ends once the message is on screen, not once the user
// has read it.
TEST_F(RealStartupNotification, ALaunchsMessageEndsItsSequenceOnceOnScreen) {
  ASSERT_NO_FATAL_FAILURE(Listen(Saved("z.socket")));
  StartupMessages launcher;
  const std::string id = "zelvo-test-" + std::to_string(getpid()) + "-missing_TIME0";
  const StartupMessages::Message* heard = nullptr;
  bool shownThen = false;
  zelvotest::Dialogs().Expect("MessageDialog", [&](fw::ModalDialog& d) {
    QTimer::singleShot(0, [&] {
      QWidget* box = QApplication::activeModalWidget();
      if (!box) return;
      launcher.Watch(static_cast<xcb_window_t>(box->winId()));
      heard = launcher.Await("remove: ID=" + id);
      shownThen = box->isVisible();
      box->close();
    });
    d.RunReal();
    d.answered = true;
  });
  auto launch = LaunchLater(socket_, {Saved("missing.zlv")}, id);
  ASSERT_EQ(Finished(launch), fw::HandOffResult::Taken);
  ASSERT_TRUE(QTest::qWaitFor([&] { return zelvotest::Dialogs().Pending() == 0 && !QApplication::activeModalWidget(); },
                              kStepMs))
      << "the message never came, or stayed";
  ASSERT_NE(heard, nullptr) << "heard" << Said(launcher);
  EXPECT_TRUE(shownThen) << "ended only once the message was answered";
  EXPECT_TRUE(heard->windowMapped) << "ended before the message was on screen";
  EXPECT_EQ(heard->windowsId, id);
}

// A first start whose only document cannot be opened: its sequence ends once the message
// is on screen, while the user has yet to answer it.
TEST_F(RealStartupNotification, AFirstStartsMessageEndsItsSequenceOnceOnScreen) {
  const std::string folder = Saved("first-damaged");
  ASSERT_NO_FATAL_FAILURE(MakeFolders(folder));
  const std::string damaged = folder + "/damaged.zlv";
  std::ofstream(damaged) << "zelvo\x07\x01 not a list document";
  StartupMessages launcher;
  const std::string id = "first-damaged-" + std::to_string(getpid()) + "_TIME0";
  std::unique_ptr<QProcess> program = StartProgram(id, folder, {damaged});
  const xcb_window_t message = launcher.Shown(program->processId(), id);
  ASSERT_NE(message, 0u) << "no window carrying the id came up";
  launcher.Watch(message);
  const StartupMessages::Message* heard = launcher.Await("remove: ID=" + id);
  ASSERT_NE(heard, nullptr) << "heard" << Said(launcher);
  EXPECT_TRUE(heard->windowMapped) << "ended before the message was on screen";
  EXPECT_TRUE(launcher.Exists(message)) << "ended only once the message was answered";
  ASSERT_TRUE(zelvotest::Xdotool({"windowactivate", "--sync", QString::number(message), "key", "Return"}));
  const xcb_window_t menus = launcher.Shown(program->processId(), "", "Zelvo");
  ASSERT_NE(menus, 0u) << "the window holding the menus never came";
  ASSERT_TRUE(zelvotest::Xdotool({"windowactivate", "--sync", QString::number(menus), "key", "ctrl+q"}));
  ASSERT_TRUE(Ended(*program));
  launcher.ReadAll();
  EXPECT_EQ(launcher.Texts(), std::vector<std::string>{"remove: ID=" + id}) << "once";
}

// Root window requests a pager or a panel makes: the desktops, the one shown, the desktop
// shown in place of the windows.
void AskWindowManager(const char* request, uint32_t value) {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = root;
  event.type = zelvotest::AtomWithin(c, request);
  event.data.data32[0] = value;
  xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&event));
  std::free(zelvotest::ReplyWithin<xcb_get_input_focus_reply_t>(c, xcb_get_input_focus(c).sequence,
                                                                "a round trip after a request to the window manager"));
  xcb_disconnect(c);
}

// An open document the window manager keeps off the screen (on another workspace, under
// a shown desktop), launched again as a file manager does: the window manager is asked at
// once, and brings it or marks it for attention, and the launcher's busy feedback ends.
TEST_F(RealStartupNotification, ADocumentKeptOffTheScreenIsAskedForAtOnce) {
  const std::string path = OtherDocument("other.zlv");
  ASSERT_NO_FATAL_FAILURE(Listen(Saved("z.socket")));
  auto first = LaunchLater(socket_, {path}, "");
  ASSERT_EQ(Finished(first), fw::HandOffResult::Taken);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Shell().pWEcnt == 1; }, kStepMs)) << "the launch opened nothing";
  QWidget* top = fw::qt::WidgetOf(Doc(Shell().pWcnt - 1));
  ASSERT_TRUE(zelvotest::WindowManaged(top));
  AskWindowManager("_NET_NUMBER_OF_DESKTOPS", 2);
  const struct {
    const char* what;
    const char* away;
    uint32_t there, back;
  } cases[] = {{"on another workspace", "_NET_CURRENT_DESKTOP", 1, 0},
               {"under a shown desktop", "_NET_SHOWING_DESKTOP", 1, 0}};
  int run = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AskWindowManager(c.away, c.there);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !top->windowHandle()->isExposed(); }, kStepMs))
        << "the window manager kept the document on screen";
    StartupMessages launcher;
    const std::string id = "away-" + std::to_string(++run) + "_TIME0";
    auto again = LaunchLater(socket_, {path}, id);
    ASSERT_EQ(Finished(again), fw::HandOffResult::Taken);
    EXPECT_NE(launcher.Await("remove: ID=" + id), nullptr) << "heard" << Said(launcher);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          return (top->windowHandle()->isExposed() && zelvotest::ActiveWindow() == top->winId()) ||
                 zelvotest::ToolOutput("xprop", {"-id", QString::number(top->winId()), "_NET_WM_STATE"})
                     .contains("DEMANDS_ATTENTION");
        },
        kStepMs))
        << "the window manager neither brought the document nor marked it: " << zelvotest::WindowState(top);
    AskWindowManager(c.away, c.back);
    ASSERT_TRUE(zelvotest::FocusTopLevel(top));
  }
}

}  // namespace
