#include "platform/Settle.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <vector>

#include "platform/Modal.h"
#include "platform/qt/Settled.h"

namespace fw {
namespace {

struct Waiting {
  std::vector<std::function<void()>> steps;
  bool posted = false;
  bool watching = false;
};

Waiting& Steps() {
  static Waiting waiting;
  return waiting;
}

void RunSettledSteps() {
  Waiting& w = Steps();
  w.posted = false;
  if (!Settled()) return;
  std::vector<std::function<void()>> steps;
  steps.swap(w.steps);
  for (auto& step : steps) step();
}

// The event loop comes back to its top without anyone saying so when a nested loop of
// Qt's own ends (a context menu's, a drag's): the dispatcher's going idle at the top
// level tells.
void WatchIdle() {
  Waiting& w = Steps();
  if (w.watching) return;
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  if (!dispatcher) return;
  w.watching = true;
  QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, [] {
    if (!Steps().steps.empty() && Settled()) SettleCheck();
  });
}

}  // namespace

// The program's own event loop is the outermost one; tests turn the loop without one.
bool Settled() { return !Modal::Running() && QThread::currentThread()->loopLevel() <= 1; }

void WhenSettled(std::function<void()> step) {
  Steps().steps.push_back(std::move(step));
  WatchIdle();
  SettleCheck();
}

void SettleCheck() {
  Waiting& w = Steps();
  if (w.posted || w.steps.empty() || !QCoreApplication::instance()) return;
  w.posted = true;
  // From the event loop: whoever ended a dialog is still beneath this call.
  QTimer::singleShot(0, QCoreApplication::instance(), RunSettledSteps);
}

namespace qt {
void DeleteWhenSettled(QObject* object) {
  if (!object) return;
  if (Settled()) {
    object->deleteLater();
    return;
  }
  // A deletion asked for inside a nested event loop would run in that loop, under the
  // code beneath it that may still use the object.
  WhenSettled([guard = QPointer<QObject>(object)] {
    if (guard) guard->deleteLater();
  });
}
}  // namespace qt

}  // namespace fw
