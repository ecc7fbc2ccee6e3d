#include <gtest/gtest.h>

#include <QTest>

#include <chrono>
#include <memory>

#include "platform/Timer.h"

TEST(Timer, SingleFiresOnceThenIsOffUntilArmedAgain) {
  fw::Timer timer;
  int fired = 0;
  timer.Action = [&] { ++fired; };
  timer.SetPeriod(10);
  EXPECT_EQ(timer.Mode(), fw::Timer::ModeOff);
  QTest::qWait(40);
  EXPECT_EQ(fired, 0) << "a new timer is off";

  timer.SetMode(fw::Timer::ModeSingle);
  EXPECT_TRUE(QTest::qWaitFor([&] { return fired == 1; }, 2000));
  QTest::qWait(50);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(timer.Mode(), fw::Timer::ModeOff);

  timer.SetMode(fw::Timer::ModeSingle);
  EXPECT_TRUE(QTest::qWaitFor([&] { return fired == 2; }, 2000));
}

TEST(Timer, MultipleRepeatsUntilTurnedOffAndResetPostpones) {
  fw::Timer timer;
  int fired = 0;
  timer.Action = [&] { if (++fired == 3) timer.SetMode(fw::Timer::ModeOff); };
  timer.SetPeriod(5);
  timer.SetMode(fw::Timer::ModeMultiple);
  EXPECT_TRUE(QTest::qWaitFor([&] { return fired == 3; }, 2000));
  QTest::qWait(40);
  EXPECT_EQ(fired, 3);

  // Reset restarts a long countdown: without it the timer would fire 1.5 s after the
  // reset, with it not before a full period. Only the lower bound is checked, since a
  // busy machine may fire it late.
  fired = 0;
  std::chrono::steady_clock::time_point firedAt;
  timer.Action = [&] {
    ++fired;
    firedAt = std::chrono::steady_clock::now();
  };
  timer.SetPeriod(2000);
  timer.SetMode(fw::Timer::ModeSingle);
  QTest::qWait(500);
  ASSERT_EQ(fired, 0);
  const auto reset = std::chrono::steady_clock::now();
  timer.Reset();
  EXPECT_TRUE(QTest::qWaitFor([&] { return fired == 1; }, 20000));
  // Qt may fire a coarse timer up to 5% early, reckoned in whole milliseconds, so the
  // bound leaves room below that and still lies well past the unpostponed 1.5 s.
  EXPECT_GE(firedAt - reset, std::chrono::milliseconds(1800));
}

TEST(Timer, AnActionMayDestroyItsOwnTimer) {
  auto timer = std::make_unique<fw::Timer>();
  int fired = 0;
  timer->Action = [&] { ++fired; timer.reset(); };
  timer->SetPeriod(5);
  timer->SetMode(fw::Timer::ModeMultiple);
  EXPECT_TRUE(QTest::qWaitFor([&] { return timer == nullptr; }, 2000));
  QTest::qWait(30);
  EXPECT_EQ(fired, 1);
}
