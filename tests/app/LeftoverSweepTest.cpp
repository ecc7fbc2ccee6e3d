// The start's sweep of what killed prints and saves left runs aside: a noted file whose
// folder does not answer, on a network file system say, keeps no window waiting.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "app/DefaultWindow.h"
#include "app/ShellFixture.h"
#include "platform/AtomicFile.h"
#include "platform/FolderItem.h"
#include "support/ModalAnswerer.h"

namespace {

using namespace std::chrono_literals;

class LeftoverSweepTest : public zelvotest::ShellTest {
 protected:
  void TearDown() override {
    fw::SetLeftoverNoteHook(nullptr);
    ShellTest::TearDown();
  }
};

// A sweep that stops at its first note until the test lets it go, or for long enough
// that a start waiting for it shows.
struct StalledSweep {
  std::mutex lock;
  std::condition_variable changed;
  bool entered = false, released = false, left = false;
};

TEST_F(LeftoverSweepTest, TheFirstWindowComesUpWhileTheSweepCannotFinish) {
  // A print still going on keeps its note through every sweep.
  fw::AtomicFile going(fw::FolderItem(Folder() + "/out.pdf"));
  going.NoteUntilDone();
  ASSERT_TRUE(going.Open());
  auto sweep = std::make_shared<StalledSweep>();
  fw::SetLeftoverNoteHook([sweep](const std::string&) {
    std::unique_lock<std::mutex> held(sweep->lock);
    sweep->entered = true;
    sweep->changed.notify_all();
    sweep->changed.wait_for(held, 10s, [&] { return sweep->released; });
    sweep->left = true;
    sweep->changed.notify_all();
  });

  zelvotest::Dialogs().ExpectMsgBox();  // no quit has written the preferences yet
  Restart();
  std::unique_lock<std::mutex> held(sweep->lock);
  EXPECT_TRUE(sweep->changed.wait_for(held, 10s, [&] { return sweep->entered; })) << "no sweep started";
  EXPECT_FALSE(sweep->left) << "the start waited for the sweep";
  EXPECT_TRUE(app->DefaultWindow()->Visible());

  sweep->released = true;
  sweep->changed.notify_all();
  EXPECT_TRUE(sweep->changed.wait_for(held, 10s, [&] { return sweep->left; }));
}

}  // namespace
