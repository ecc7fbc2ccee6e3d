#pragma once
// A launch of the program's documents, made where the user launched them: this
// program's own start, or a later `zelvo` that handed its documents over. The desktop
// decides where a window comes up by the time of the user's action that asked for it,
// not by the latest key typed here: a window a launch shows takes the keyboard only
// when the user launched it after their last key or click in the program. One the user
// typed past stands just below the window they type in and asks for attention, so that
// what is typed goes on where it was typed, in sight.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace fw {

class Launch {
 public:
  // Its time is the one in the start-up id where the launcher gave one
  // (DESKTOP_STARTUP_ID) and it lies in the past of the display server's clock, else
  // `began` (when the launching process started, on that clock), else the display
  // server's time now, as it comes in. The id is kept byte for byte; one that is not
  // UTF-8 is taken for none.
  explicit Launch(std::string startupId = "", uint32_t began = 0);
  // Ends the launcher's start-up sequence (its busy feedback) once the launch's
  // documents are shown and on screen, or at once when none opens.
  ~Launch();
  // Ends it now, once: a window of the launch is on screen (a message about one of its
  // documents, say) while the rest is still to come.
  void End();
  Launch(const Launch&) = delete;
  Launch& operator=(const Launch&) = delete;

  const std::string& StartupId() const { return startupId_; }
  // On the display server's clock; 0 where there is none.
  uint32_t Time() const { return time_; }

  // The start-up id this process was launched with, as the launcher wrote it; call
  // first thing in main, before the toolkit starts: it would take the id too, and end
  // the sequence itself as its first window shows. The environment keeps neither it
  // nor Wayland's activation token, so that the programs this one starts are taken for
  // no launch. "" when none.
  static void TakeStartupId();
  static const std::string& OwnStartupId();
  // Once the toolkit runs: the first window the program shows, the one that holds the
  // menus, answers the program's own launch, as the toolkit's first window did; the
  // launch's documents answer it too as they open.
  static void OwnStartupIdToFirstWindow();
  // The running program took this process's documents with its start-up id: it ends
  // the sequence once their window is on screen, and this process must not end it
  // sooner.
  static void OwnStartupIdHandedOver();
  // As the program ends: ends the sequences still waiting for their windows, and the
  // program's own unless a launch here ended it or the running program took it.
  static void EndStartupsLeft();
  // When this process began, as the kernel recorded it, on the display server's clock:
  // the moment of the user's launch, however long the program took to start. 0 where
  // there is no display server.
  static uint32_t Began();
  // Runs `then` from the event loop once the program has taken in every key and click
  // the display server sent it so far, though some may still wait for their turn: a
  // launch is placed by all the user typed before it came in.
  static void AfterInputSoFar(std::function<void()> then);

 private:
  std::string startupId_;
  uint32_t time_ = 0;
  bool ended_ = false;
};

// While one lives, the windows shown come up for that launch.
class ShownForALaunch {
 public:
  explicit ShownForALaunch(std::shared_ptr<Launch> launch);
  ~ShownForALaunch();
  ShownForALaunch(const ShownForALaunch&) = delete;
  ShownForALaunch& operator=(const ShownForALaunch&) = delete;
  // The launch windows shown now come up for; null for the user's own doing here.
  static const std::shared_ptr<Launch>& Current();

 private:
  std::shared_ptr<Launch> previous_;
};

}  // namespace fw
