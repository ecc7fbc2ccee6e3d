#pragma once
// The window manager of the prepared session held still, as a busy one is slow to map a
// window, without ever freezing the display: a window manager keeps the X server to
// itself (a grab) for a moment as it takes a window on or lets one go, and stopped then it
// would hold every program on the display up, the tests too, until the run's time runs
// out. These helpers need the session tests/ime/run-ime-tests.sh prepares.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>

#include <signal.h>
#include <sys/types.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <gtest/gtest.h>

#include "support/RealDisplay.h"

namespace realime {

// A process the prepared session names in its environment; 0 when it names none.
inline pid_t SessionProcess(const char* variable) {
  const char* pid = std::getenv(variable);
  return pid ? static_cast<pid_t>(std::atol(pid)) : 0;
}

inline pid_t WindowManager() { return SessionProcess("IME_RUN_WM_PID"); }
inline pid_t DisplayServer() { return SessionProcess("IME_RUN_SERVER_PID"); }

// The process's state as the kernel gives it: 'S' asleep, 'T' stopped, 'R' running…; 0
// when there is no such process.
inline char StateOf(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  const std::string line((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const size_t name = line.rfind(')');
  return name != std::string::npos && name + 2 < line.size() ? line[name + 2] : 0;
}

inline bool Halted(pid_t pid) { return StateOf(pid) == 'T'; }

// How the X server took a request that it answers at once.
enum class Answer {
  Given,
  Withheld,  // it slept on with the request unread: another client has it to itself
  Late,      // no answer within the time allowed, the server busy, or the wait given up
  Gone,      // the connection broke
};

// A grab lasts as long as its owner runs: a server that sleeps this long with a request
// waiting serves a client that has stopped. Long enough that a client merely held up by a
// loaded machine in the middle of a grab is not taken for one.
inline constexpr std::chrono::milliseconds kWithheldFor{1000};
// Without the server's process to look at, only silence tells.
inline constexpr std::chrono::milliseconds kSilentFor{5000};

// Asks the server on `c` for something it answers at once and waits for the answer, no
// longer than `withinMs`.
inline Answer RoundTrip(xcb_connection_t* c, int withinMs, std::stop_token giveUp = {}) {
  using Clock = std::chrono::steady_clock;
  const pid_t server = DisplayServer();
  const Clock::time_point asked = Clock::now();
  Clock::time_point awake = asked;
  const xcb_get_input_focus_cookie_t cookie = xcb_get_input_focus(c);
  xcb_flush(c);
  for (;;) {
    void* reply = nullptr;
    xcb_generic_error_t* error = nullptr;
    if (xcb_poll_for_reply(c, cookie.sequence, &reply, &error)) {
      const bool given = reply || error;
      std::free(reply);
      std::free(error);
      return given ? Answer::Given : Answer::Gone;
    }
    if (xcb_connection_has_error(c)) return Answer::Gone;
    const Clock::time_point now = Clock::now();
    if (server > 0 && StateOf(server) != 'S') awake = now;
    if (now - awake >= (server > 0 ? kWithheldFor : kSilentFor)) return Answer::Withheld;
    if (now - asked >= std::chrono::milliseconds(withinMs) || giveUp.stop_requested()) return Answer::Late;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

inline const char* Told(Answer answer) {
  switch (answer) {
    case Answer::Given: return "answered";
    case Answer::Withheld: return "served another client alone";
    case Answer::Late: return "did not answer in time";
    case Answer::Gone: return "closed the connection";
  }
  return "?";
}

// Lets the window manager go and waits until the server answers again.
inline Answer LetGo(pid_t wm, xcb_connection_t* c, std::stop_token giveUp = {}) {
  kill(wm, SIGCONT);
  Answer answer = Answer::Late;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(zelvotest::kRealStepMs);
  do answer = RoundTrip(c, zelvotest::kRealStepMs, giveUp);
  while (answer == Answer::Withheld && std::chrono::steady_clock::now() < until && !giveUp.stop_requested());
  return answer;
}

// Stops the window manager: it maps, frames and focuses no new window until let go
// (SIGCONT). Stopped in the middle of a grab, it is let go to finish and stopped again.
// One answer after the stop does not show that it holds no grab: a grab it sent just
// before can reach the server after that answer. So the server must go on answering for
// a while, by when it has read all the window manager sent.
inline testing::AssertionResult StopWithoutAGrab(pid_t wm, xcb_connection_t* c, std::stop_token giveUp = {}) {
  using namespace std::chrono_literals;
  std::string seen;
  for (int attempt = 1; attempt <= 30 && !giveUp.stop_requested(); ++attempt) {
    if (kill(wm, SIGSTOP) != 0) return testing::AssertionFailure() << "the window manager is gone";
    for (int waited = 0; waited < 5000 && !Halted(wm); waited += 10) std::this_thread::sleep_for(10ms);
    Answer answer = Halted(wm) ? Answer::Given : Answer::Late;
    const auto settling = std::chrono::steady_clock::now();
    for (int answers = 0; answer == Answer::Given && (answers < 3 || std::chrono::steady_clock::now() - settling < 200ms);
         ++answers) {
      answer = RoundTrip(c, zelvotest::kRealStepMs, giveUp);
      std::this_thread::sleep_for(20ms);
    }
    if (answer == Answer::Given) return testing::AssertionSuccess();
    seen = Halted(wm) ? std::string("the server ") + Told(answer) : "the window manager did not stop in 5 s";
    if (answer == Answer::Gone) break;
    LetGo(wm, c, giveUp);
    std::this_thread::sleep_for(attempt * 20ms);
  }
  kill(wm, SIGCONT);
  return testing::AssertionFailure() << "the window manager could not be stopped without a grab of the server: "
                                     << seen;
}

// The window manager held still for as long as a case needs. Meanwhile a watch on a
// connection of its own asks the server every 150 ms for an answer; should a grab of the
// stopped window manager's reach the server after all, the watch lets the window manager
// go until the server answers, and holds it again. It says so on the test's output each
// time: the window manager may then have got to a window the case held back.
class WindowManagerHold {
 public:
  WindowManagerHold() = default;
  WindowManagerHold(const WindowManagerHold&) = delete;
  WindowManagerHold& operator=(const WindowManagerHold&) = delete;
  ~WindowManagerHold() { Release(); }

  // The program's own event loop waits meanwhile: a request of its own would hang it
  // while the window manager has a grab.
  testing::AssertionResult Hold() {
    Release();
    wm_ = WindowManager();
    if (wm_ <= 0) return testing::AssertionFailure() << "no window manager to stop";
    c_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c_)) {
      Disconnect();
      return testing::AssertionFailure() << "no connection to the X server";
    }
    testing::AssertionResult stopped = StopWithoutAGrab(wm_, c_);
    if (!stopped) {
      Disconnect();
      return stopped;
    }
    lettings_ = 0;
    watch_ = std::jthread([this](std::stop_token stop) { Watch(stop); });
    return stopped;
  }

  void Release() {
    if (!c_) return;
    // The request wakes the watch from its pause between two questions.
    watch_.request_stop();
    if (watch_.joinable()) watch_.join();
    kill(wm_, SIGCONT);
    Disconnect();
    if (lettings_ > 0)
      std::fprintf(stderr, "the held window manager was let go to free the X server %d time(s) in all\n",
                   lettings_.load());
  }

 private:
  void Watch(std::stop_token stop) {
    for (;;) {
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait_for(lock, stop, std::chrono::milliseconds(150), [] { return false; });
      }
      if (stop.stop_requested()) return;
      if (RoundTrip(c_, zelvotest::kRealStepMs, stop) != Answer::Withheld) continue;
      std::fprintf(stderr, "the held window manager kept the X server to itself: let go until the server answers "
                           "(time %d of this hold)\n", ++lettings_);
      const Answer freed = LetGo(wm_, c_, stop);
      if (freed != Answer::Given && !stop.stop_requested())
        std::fprintf(stderr, "once the window manager was let go, the X server %s\n", Told(freed));
      const testing::AssertionResult again = StopWithoutAGrab(wm_, c_, stop);
      if (!again && !stop.stop_requested()) {
        std::fprintf(stderr, "the window manager runs on, no longer held: %s\n", again.message());
        return;
      }
    }
  }

  void Disconnect() {
    xcb_disconnect(c_);
    c_ = nullptr;
  }

  pid_t wm_ = 0;
  xcb_connection_t* c_ = nullptr;
  std::atomic<int> lettings_{0};
  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::jthread watch_;
};

}  // namespace realime
