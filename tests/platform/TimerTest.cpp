#include <gtest/gtest.h>

#include <QTest>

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

  // Reset restarts a long countdown, so the timer cannot fire before a full period.
  fired = 0;
  timer.SetPeriod(1000);
  timer.SetMode(fw::Timer::ModeSingle);
  QTest::qWait(500);
  timer.Reset();
  QTest::qWait(500);
  EXPECT_EQ(fired, 0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return fired == 1; }, 3000));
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
