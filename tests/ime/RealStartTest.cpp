// The program started as a user starts it, a process of its own on the real display: the
// document it opens takes keys and shortcuts at once, however long the user waits before
// the first one, at the first start as at every later one (the preferences stored). A
// window that shows for a moment while the program starts (the one holding the menus
// while no document is open) must not keep the keyboard once it is gone. These tests
// need the X server, openbox and ibus that tests/ime/run-ime-tests.sh prepares.
#include <QTest>
#include <QTimer>

#include <csignal>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <xcb/xcb.h>

#include "platform/FileStamp.h"
#include "platform/FolderItem.h"
#include "platform/SpecialFolder.h"
#include "storage/DocumentBytes.h"
#include "storage/ListDocumentReader.h"
#include "storage/ListDocumentWriter.h"
#include "ime/RealImeScene.h"
#include "platform/qt/UserInput.h"
#include "support/ProgramProcess.h"
#include "support/RealDisplay.h"

namespace {

using zelvotest::ProgramProcess;
using zelvotest::Xdotool;

enum class FirstKey { Quit, Find, MoveCell };

struct StartCase {
  const char* name;
  int idleSeconds;
  FirstKey key;
};

void PrintTo(const StartCase& c, std::ostream* out) { *out << c.name; }

// The small document of the storage tests, its checkbox column made a text column.
ListDocument TwoByTwo() {
  ListDocument doc = storagetest::SmallDocument();
  doc.columns[0] = {100 * 65536, "名前", 0};
  return doc;
}

class StartFixture : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("ZELVO_REAL_IME")) GTEST_SKIP() << "needs tests/ime/run-ime-tests.sh";
    folder_ = fw::MakeTemporaryFolder("start-test-");
    ASSERT_TRUE(folder_.Directory());
    document_ = folder_.AbsolutePath() + "/a.zlv";
    ASSERT_TRUE(SaveListDocument(fw::FolderItem(document_), TwoByTwo()));
    program_ = std::make_unique<ProgramProcess>(folder_.AbsolutePath() + "/home");
  }
  void TearDown() override {
    program_.reset();
    if (folder_.IsValid()) fw::DeleteTree(folder_);
  }

  // Starts the program with the document and waits until the window manager has given
  // the document the keyboard, as a user sees it.
  void StartWithDocument() {
    ASSERT_TRUE(program_->Start({QString::fromStdString(document_)}));
    window_ = zelvotest::ShownWindowTitled("a.zlv");
    ASSERT_NE(window_, 0u) << "the document never showed";
    ASSERT_TRUE(QTest::qWaitFor([&] { return zelvotest::ActiveWindow() == window_; }, zelvotest::kRealStepMs))
        << "the window manager never gave the document the keyboard"
        << (kill(realime::WindowManager(), 0) == 0 ? "" : "; the window manager is gone");
  }

  // A start before this one stored the preferences as it quit, as every start but the
  // first finds them.
  void StartedBefore() {
    ASSERT_NO_FATAL_FAILURE(StartWithDocument());
    ASSERT_TRUE(Xdotool({"key", "ctrl+q"}));
    ASSERT_TRUE(program_->Ended()) << "the start before did not quit";
    ASSERT_TRUE(fw::FolderItem(folder_.AbsolutePath() + "/home/config/Zelvo初期設定/pref").Exists());
  }

  // The first key after the wait acts, whatever it is.
  void FirstKeyActs(const StartCase& c) {
    ASSERT_NE(window_, 0u);
    // Letters go into the cell as typed, not through a reading.
    ASSERT_TRUE(zelvotest::RunTool("ibus", {"engine", "xkb:us::eng"}));
    QTest::qWait(c.idleSeconds * 1000);
    const std::string seen = "; the window manager's active window " + std::to_string(zelvotest::ActiveWindow()) +
                             ", the document " + std::to_string(window_);
    switch (c.key) {
      case FirstKey::Quit:
        ASSERT_TRUE(Xdotool({"key", "ctrl+q"}));
        EXPECT_TRUE(program_->Ended()) << "Ctrl+Q did not quit" << seen;
        EXPECT_EQ(program_->ExitCode(), 0);
        break;
      case FirstKey::Find:
        ASSERT_TRUE(Xdotool({"key", "ctrl+f"}));
        EXPECT_NE(zelvotest::ShownWindowTitled("検索"), 0u) << "Ctrl+F showed no find window" << seen;
        break;
      case FirstKey::MoveCell: {
        const fw::FileStamp before = fw::StampOfPath(document_);
        // The move to the first cell opens its editor, the caret at its start.
        ASSERT_TRUE(Xdotool({"key", "ctrl+Home"}));
        ASSERT_TRUE(Xdotool({"type", "--delay", "60", "xyz"}));
        ASSERT_TRUE(Xdotool({"key", "Return", "ctrl+s"}));
        const bool saved =
            QTest::qWaitFor([&] { return fw::StampOfPath(document_) != before; }, zelvotest::kRealStepMs);
        ASSERT_TRUE(saved) << "the document was not saved" << seen;
        const ListDocumentRead read = LoadListDocument(document_);
        ASSERT_TRUE(read);
        ASSERT_EQ(read.document.CellCount(), 4u);
        EXPECT_EQ(read.document.Cell(0, 0), "xyztrue") << seen;
        EXPECT_EQ(read.document.Cell(1, 0), "false");
        break;
      }
    }
  }

  fw::FolderItem folder_;
  std::string document_;
  std::unique_ptr<ProgramProcess> program_;
  unsigned long window_ = 0;
};

const auto kStartCases = testing::Values(StartCase{"QuitAfter3s", 3, FirstKey::Quit},
                                         StartCase{"QuitAfter15s", 15, FirstKey::Quit},
                                         StartCase{"FindAfter3s", 3, FirstKey::Find},
                                         StartCase{"FindAfter15s", 15, FirstKey::Find},
                                         StartCase{"MoveCellAfter3s", 3, FirstKey::MoveCell},
                                         StartCase{"MoveCellAfter15s", 15, FirstKey::MoveCell});

std::string CaseName(const testing::TestParamInfo<StartCase>& info) { return info.param.name; }

// Each suite runs on a display of its own, side by side with the other.
class RealFirstStart : public StartFixture, public testing::WithParamInterface<StartCase> {};
class RealLaterStart : public StartFixture, public testing::WithParamInterface<StartCase> {};

TEST_P(RealFirstStart, TheDocumentTakesKeysAndShortcutsAtOnce) {
  ASSERT_NO_FATAL_FAILURE(StartWithDocument());
  ASSERT_NO_FATAL_FAILURE(FirstKeyActs(GetParam()));
}

TEST_P(RealLaterStart, TheDocumentTakesKeysAndShortcutsAtOnce) {
  ASSERT_NO_FATAL_FAILURE(StartedBefore());
  ASSERT_NO_FATAL_FAILURE(StartWithDocument());
  ASSERT_NO_FATAL_FAILURE(FirstKeyActs(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(RealStart, RealFirstStart, kStartCases, CaseName);
INSTANTIATE_TEST_SUITE_P(RealStart, RealLaterStart, kStartCases, CaseName);

// A display server up 25 to 49 days, its clock past half the span of its 32 bits: before
// any key or click nothing was typed past, whatever a signed comparison with none says.
// The runner makes that clock in a time namespace (tests/ime/run-ime-tests.sh).
class RealClockPastHalf : public StartFixture {
 protected:
  void SetUp() override {
    const char* clock = std::getenv("ZELVO_REAL_CLOCK");
    if (!clock || std::string(clock) != "past-half") GTEST_SKIP() << "runs where ZELVO_REAL_CLOCK=past-half";
    StartFixture::SetUp();
  }
};

TEST_F(RealClockPastHalf, TheFirstDocumentComesUpInFrontWithTheKeyboard) {
  const uint32_t now = fw::qt::ServerTime();
  ASSERT_GE(now, uint32_t{1} << 31) << "the display server's clock is not past half its span";
  ASSERT_NO_FATAL_FAILURE(StartWithDocument());
  EXPECT_EQ(kill(realime::WindowManager(), 0), 0) << "the window manager is gone";
  ASSERT_NO_FATAL_FAILURE(FirstKeyActs({"QuitAfter1s", 1, FirstKey::Quit}));
  EXPECT_EQ(kill(realime::WindowManager(), 0), 0) << "the window manager is gone";
}

// The windows the window manager has taken on since it was made, each as it was first
// listed: its title and whether it is a dialog.
class ManagedWindows : public QObject {
 public:
  ManagedWindows() : c_(xcb_connect(nullptr, nullptr)) {
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
    list_ = Atom("_NET_CLIENT_LIST");
    Look();
    poll_.callOnTimeout([this] {
      bool changed = false;
      while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
        changed = changed || ((e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
                              reinterpret_cast<xcb_property_notify_event_t*>(e)->atom == list_);
        std::free(e);
      }
      if (changed) Look();
    });
    poll_.start(10);
  }
  ~ManagedWindows() override { xcb_disconnect(c_); }

  struct Seen {
    uint32_t window;
    std::string title;
    bool dialog;
  };
  // The first dialog listed, once one is; 0 when none comes within the step's time.
  unsigned long Dialog() {
    unsigned long found = 0;
    (void)QTest::qWaitFor(
        [&] {
          for (const Seen& w : seen_)
            if (w.dialog) found = w.window;
          return found != 0;
        },
        zelvotest::kRealStepMs);
    return found;
  }
  const std::vector<Seen>& All() const { return seen_; }
  std::string Said() const {
    std::string all;
    for (const Seen& w : seen_) all += " [" + w.title + (w.dialog ? ", a dialog]" : "]");
    return all;
  }

 private:
  xcb_atom_t Atom(const char* name) { return zelvotest::AtomWithin(c_, name); }
  std::vector<uint32_t> Values(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
    return zelvotest::ValuesWithin(c_, window, property, type, "a window's property");
  }
  void Look() {
    for (const uint32_t window : Values(root_, list_, XCB_ATOM_WINDOW)) {
      if (std::find(known_.begin(), known_.end(), window) != known_.end()) continue;
      known_.push_back(window);
      std::string title = zelvotest::TextWithin(c_, window, Atom("_NET_WM_NAME"), "a window's title");
      const std::vector<uint32_t> types = Values(window, Atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM);
      const bool dialog = std::find(types.begin(), types.end(), Atom("_NET_WM_WINDOW_TYPE_DIALOG")) != types.end();
      seen_.push_back({window, title, dialog});
    }
  }

  xcb_connection_t* c_;
  xcb_window_t root_ = 0;
  xcb_atom_t list_ = 0;
  std::vector<uint32_t> known_;
  std::vector<Seen> seen_;
  QTimer poll_;
};

// A start from a file manager whose first window is a message: the preferences folder
// left without its file (a first start ended by a crash), or a document named first that
// cannot be opened. The user answers it a moment later; the document then has the
// keyboard, whatever the window manager's rules of time, and a window holding the menus
// never comes up in between.
struct MessageFirstCase {
  const char* name;
  bool noPreferences;
  const char* firstDocument;  // "" for none; "damaged" for a file of random bytes
};

void PrintTo(const MessageFirstCase& c, std::ostream* out) { *out << c.name; }

class RealStartWithMessage : public StartFixture, public testing::WithParamInterface<MessageFirstCase> {};

TEST_P(RealStartWithMessage, TheDocumentHasTheKeyboardOnceTheMessageIsAnswered) {
  const MessageFirstCase& c = GetParam();
  const std::string home = folder_.AbsolutePath() + "/home";
  if (c.noPreferences) {
    ASSERT_EQ(mkdir((home + "/config/Zelvo初期設定").c_str(), 0700), 0);
  }
  QStringList arguments;
  if (std::string(c.firstDocument) == "damaged") {
    const std::string damaged = folder_.AbsolutePath() + "/damaged.zlv";
    std::ofstream(damaged) << "zelvo\x07\x01 not a list document";
    arguments << QString::fromStdString(damaged);
  } else if (*c.firstDocument) {
    arguments << QString::fromStdString(folder_.AbsolutePath() + "/" + c.firstDocument);
  }
  arguments << QString::fromStdString(document_);
  const uint32_t now = fw::qt::ServerTime();
  ASSERT_NE(now, 0u);
  program_->Set("DESKTOP_STARTUP_ID", QString::fromStdString("fm-" + std::to_string(getpid()) + "_TIME" +
                                                               std::to_string(now)));
  ManagedWindows managed;
  ASSERT_TRUE(program_->Start(arguments));
  const unsigned long message = managed.Dialog();
  ASSERT_NE(message, 0u) << "no message came:" << managed.Said();
  ASSERT_TRUE(QTest::qWaitFor([&] { return zelvotest::ActiveWindow() == message; }, zelvotest::kRealStepMs))
      << "the message never had the keyboard";
  QTest::qWait(2000);
  ASSERT_TRUE(Xdotool({"key", "Return"}));
  window_ = zelvotest::ShownWindowTitled("a.zlv");
  ASSERT_NE(window_, 0u) << "the document never showed";
  EXPECT_TRUE(QTest::qWaitFor([&] { return zelvotest::ActiveWindow() == window_; }, zelvotest::kRealStepMs))
      << "the window manager never gave the document the keyboard: it gave it to " << zelvotest::ActiveWindow();
  for (const ManagedWindows::Seen& w : managed.All())
    EXPECT_FALSE(w.title == "Zelvo" && !w.dialog) << "the window holding the menus came up:" << managed.Said();
  ASSERT_NO_FATAL_FAILURE(FirstKeyActs({"Quit", 0, FirstKey::Quit}));
}

INSTANTIATE_TEST_SUITE_P(RealStart, RealStartWithMessage,
                         testing::Values(MessageFirstCase{"NoPreferencesFile", true, ""},
                                         MessageFirstCase{"DamagedFirst", false, "damaged"},
                                         MessageFirstCase{"MissingFirst", false, "missing.zlv"}),
                         [](const testing::TestParamInfo<MessageFirstCase>& info) { return info.param.name; });

}  // namespace
