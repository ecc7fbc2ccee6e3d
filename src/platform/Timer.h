#pragma once
// A timer that runs its Action on the event loop: once, repeatedly, or not at all.
#include <functional>
#include <memory>

namespace fw {

class TimerPeer;

class Timer {
 public:
  enum Modes { ModeOff = 0, ModeSingle = 1, ModeMultiple = 2 };

  Timer();
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  int Mode() const { return mode_; }
  // Any mode but off (re)starts the countdown from a full period. A single timer goes
  // back to off when it fires, so setting it to single again arms it once more.
  void SetMode(int mode);
  int Period() const { return period_; }  // milliseconds
  void SetPeriod(int milliseconds);
  // Starts the countdown again from a full period; nothing happens while off.
  void Reset();

  // Runs on the event loop. It may change the timer's mode or period, or destroy it.
  std::function<void()> Action;

 private:
  friend class TimerPeer;
  void Fired();
  void Restart();

  std::unique_ptr<TimerPeer> peer_;
  int mode_ = ModeOff;
  int period_ = 1000;
};

}  // namespace fw
