#include "platform/Timer.h"

#include <QTimer>

#include <algorithm>

#include "platform/qt/Settled.h"

namespace fw {

class TimerPeer {
 public:
  explicit TimerPeer(Timer& owner) : timer(new QTimer) {
    QObject::connect(timer, &QTimer::timeout, [&owner] { owner.Fired(); });
  }
  // The action may destroy the timer from inside the QTimer's own signal, or from a
  // dialog it showed, so the QTimer is let go later, by the event loop, instead of at once.
  ~TimerPeer() {
    timer->stop();
    QObject::disconnect(timer, nullptr, nullptr, nullptr);
    qt::DeleteWhenSettled(timer);
  }
  QTimer* timer;
};

Timer::Timer() : peer_(std::make_unique<TimerPeer>(*this)) {}
Timer::~Timer() = default;

void Timer::SetMode(int mode) {
  mode_ = (mode == ModeSingle || mode == ModeMultiple) ? mode : ModeOff;
  Restart();
}

void Timer::SetPeriod(int milliseconds) {
  period_ = std::max(0, milliseconds);
  if (mode_ != ModeOff) Restart();
}

void Timer::Reset() {
  if (mode_ != ModeOff) Restart();
}

void Timer::Restart() {
  QTimer& t = *peer_->timer;
  t.stop();
  if (mode_ == ModeOff) return;
  t.setSingleShot(mode_ == ModeSingle);
  t.start(period_);
}

void Timer::Fired() {
  if (mode_ == ModeSingle) {
    mode_ = ModeOff;
    peer_->timer->stop();
  }
  // A copy, because the action may destroy this timer along with its window.
  if (auto action = Action) action();
}

}  // namespace fw
