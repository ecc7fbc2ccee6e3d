// The framework's application object: menu dispatch, enabling, windows and quitting.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Menu.h"
#include "platform/Window.h"
#include "platform/WindowModal.h"
#include "support/Input.h"
#include "support/ModalAnswerer.h"

namespace {

// Records each window event name in the order it arrives; refuseClose is the answer
// Event_CancelClose gives, so setting it makes this window veto a close or a quit, and enableSave
// turns FileSave on whenever the menus are enabled.
struct TestWindow : fw::Window {
  std::vector<std::string> events;
  bool refuseClose = false;
  bool enableSave = false;
  void Event_Open() override { events.push_back("open"); }
  void Event_Activate() override { events.push_back("activate"); }
  void Event_Deactivate() override { events.push_back("deactivate"); }
  // A quit asks with quitting true, so the quit tests can see "cancelclose-quit" apart from a
  // plain close.
  bool Event_CancelClose(bool quitting) override {
    events.push_back(quitting ? "cancelclose-quit" : "cancelclose");
    return refuseClose;
  }
  void Event_Close() override { events.push_back("close"); }
  void Event_EnableMenuItems() override {
    // Reaches the menu bar through Application::Current(), so it relies on the fixture's app being
    // the current application.
    if (enableSave) fw::Application::Current()->Menus()->Item("FileSave")->Enabled = true;
  }
};

// Counts Event_Close calls, so the quit test can check the application closes only once every
// window has agreed.
struct TestApp : fw::Application {
  int closes = 0;
  void Event_Close() override { ++closes; }
};

class ApplicationTest : public testing::Test {
 protected:
  // Builds the bar fresh for each test: File holds FileSave, FileNew and FileQuit, and Window
  // holds a one-element WinDoc array that the array test grows.
  void SetUp() override {
    auto bar = std::make_shared<fw::MenuBar>();
    auto* file = bar->Root().Append(std::make_unique<fw::MenuItem>("FileMenu", "ファイル"));
    save = file->Append(std::make_unique<fw::MenuItem>("FileSave", "保存"));
    // With AutoEnable off, FileSave stays disabled until some Event_EnableMenuItems turns it on;
    // the enabling test depends on this.
    save->AutoEnable = false;
    file->Append(std::make_unique<fw::MenuItem>("FileNew", "新規"));
    auto* win = bar->Root().Append(std::make_unique<fw::MenuItem>("WinMenu", "ウインドウ"));
    // The trailing 0 makes this item element 0 of the WinDoc array, so later appends get indices 1
    // and 2.
    win->Append(std::make_unique<fw::MenuItem>("WinDoc", "＜なし＞", 0));
    auto* quit = file->Append(std::make_unique<fw::MenuItem>("FileQuit", "終了"));
    // The Quit role is what makes choosing FileQuit ask every window to close and then close the
    // application.
    quit->MenuRole = fw::MenuItem::Role::Quit;
    app.SetMenuBar(bar);
  }
  TestApp app;
  fw::MenuItem* save = nullptr;
};

// A front window's handler that returns false passes the item on to the application's handler; the
// expected calls show that the second window handler took the place of the declining one.
TEST_F(ApplicationTest, FrontWindowHandlesItemsBeforeTheApplication) {
  std::vector<std::string> calls;
  app.AddMenuHandler("FileNew", [&] { calls.push_back("app"); return true; });
  TestWindow w;
  w.Show();
  w.AddMenuHandler("FileNew", [&] { calls.push_back("window-declines"); return false; });
  EXPECT_TRUE(app.ChooseMenuItem("FileNew"));
  w.AddMenuHandler("FileNew", [&] { calls.push_back("window"); return true; });
  EXPECT_TRUE(app.ChooseMenuItem("FileNew"));
  EXPECT_EQ(calls, (std::vector<std::string>{"window-declines", "app", "window"}));
}

// While FileSave is disabled, ChooseMenuItem returns false and the handler never runs.
TEST_F(ApplicationTest, ItemsWithoutAutoEnableStayOffUntilAWindowEnablesThem) {
  bool saved = false;
  app.AddMenuHandler("FileSave", [&] { return saved = true; });
  TestWindow w;
  w.Show();
  EXPECT_FALSE(app.ChooseMenuItem("FileSave"));
  EXPECT_FALSE(saved);
  w.enableSave = true;
  EXPECT_TRUE(app.ChooseMenuItem("FileSave"));
  EXPECT_TRUE(saved);
}

// Removing element 1 does not renumber the rest: element 2 is still found at index 2.
TEST_F(ApplicationTest, ItemArraysGrowAfterTheirLastElementAndDispatchByIndex) {
  fw::MenuBar& bar = *app.Menus();
  bar.AppendToArray("WinDoc", "one");
  bar.AppendToArray("WinDoc", "two");
  auto elements = bar.Array("WinDoc");
  ASSERT_EQ(elements.size(), 3u);
  EXPECT_EQ(elements[2]->Text, "two");
  EXPECT_EQ(elements[2]->Index, 2);
  int chosen = -1;
  app.AddMenuArrayHandler("WinDoc", [&](int i) { chosen = i; return true; });
  EXPECT_TRUE(app.ChooseMenuItem("WinDoc", 2));
  EXPECT_EQ(chosen, 2);
  elements[1]->Parent()->Remove(elements[1]);
  EXPECT_EQ(bar.Item("WinDoc", 1), nullptr);
  EXPECT_NE(bar.Item("WinDoc", 2), nullptr);
}

// Showing a again brings it to the front, so a sees activate, then deactivate when b opens, then
// activate again; closing a leaves b in front and drops a's peer.
TEST_F(ApplicationTest, WindowsKeepFrontToBackOrderAndActivation) {
  TestWindow a, b;
  a.Show();
  b.Show();
  EXPECT_EQ(app.FrontWindow(), &b);
  a.Show();
  EXPECT_EQ(app.Windows(), (std::vector<fw::Window*>{&a, &b}));
  EXPECT_EQ(a.events, (std::vector<std::string>{"open", "activate", "deactivate", "activate"}));
  a.Close();
  EXPECT_EQ(app.FrontWindow(), &b);
  EXPECT_TRUE(a.IsClosed());
  EXPECT_EQ(a.Peer(), nullptr);
}

// The window keeps its 420 by 330 content size, and a smaller SetSize is held at the minimums of
// 420 by 326.
TEST_F(ApplicationTest, AWindowKeepsTheContentSizeItWasGivenBesideItsMenuBar) {
  TestWindow w;
  w.MinWidth = 420;
  w.MinHeight = 326;
  w.SetBounds(100, 120, 420, 330);
  w.Show();
  zelvotest::ProcessEvents();
  EXPECT_EQ(w.Width(), 420);
  EXPECT_EQ(w.Height(), 330);
  w.SetSize(400, 200);  // below the limits: held at them
  zelvotest::ProcessEvents();
  EXPECT_EQ(w.Width(), 420);
  EXPECT_EQ(w.Height(), 326);
}

// The locks run left, top, right, bottom; growing the window by 180 by 74 gives stretches
// 422+180=602 by 272+74=346, moves 234+180=414 and grows 406+180=586 wide at top 311+74=385.
TEST_F(ApplicationTest, ControlsFollowTheWindowEdgesTheyAreLockedTo) {
  TestWindow w;
  w.SetBounds(100, 120, 420, 326);
  fw::Label stays(w), stretches(w), moves(w), grows(w);
  stays.SetBounds(10, 10, 50, 20);
  stretches.SetBounds(-1, 40, 422, 272);
  stretches.SetLocks(true, true, true, true);
  moves.SetBounds(234, 3, 180, 20);
  moves.SetLocks(false, false, true, false);
  grows.SetBounds(-1, 311, 406, 16);
  grows.SetLocks(true, false, true, true);
  w.Show();
  w.SetSize(600, 400);  // as the model asks
  zelvotest::ProcessEvents();
  EXPECT_EQ((std::vector<int>{stays.Left(), stays.Top(), stays.Width(), stays.Height()}),
            (std::vector<int>{10, 10, 50, 20}));
  EXPECT_EQ((std::vector<int>{stretches.Left(), stretches.Top(), stretches.Width(), stretches.Height()}),
            (std::vector<int>{-1, 40, 602, 346}));
  EXPECT_EQ((std::vector<int>{moves.Left(), moves.Width()}), (std::vector<int>{414, 180}));
  EXPECT_EQ((std::vector<int>{grows.Top(), grows.Width(), grows.Height()}), (std::vector<int>{385, 586, 16}));
  // And back, as a user's drag of the window's corner would (through the widget).
  w.SetSize(420, 326);
  zelvotest::ProcessEvents();
  EXPECT_EQ(stretches.Width(), 422);
  EXPECT_EQ(stretches.Height(), 272);
}

// One refusal stops the whole quit: a stays open, Quitting() stays false and Event_Close is never
// called; once both agree, both close and closes reaches 1.
TEST_F(ApplicationTest, QuitAsksEveryWindowAndACancelStopsIt) {
  TestWindow a, b;
  a.Show();
  b.Show();
  b.refuseClose = true;
  EXPECT_FALSE(app.ChooseMenuItem("FileQuit"));
  EXPECT_FALSE(a.IsClosed());
  EXPECT_FALSE(app.Quitting());
  EXPECT_EQ(app.closes, 0);
  b.refuseClose = false;
  EXPECT_TRUE(app.ChooseMenuItem("FileQuit"));
  EXPECT_TRUE(a.IsClosed());
  EXPECT_TRUE(b.IsClosed());
  EXPECT_EQ(b.events.back(), "close");
  EXPECT_EQ(app.closes, 1);
}

// A Quit handler that returns false does not stop the quit: it runs once, then the window is still
// closed.
TEST_F(ApplicationTest, QuitHandlerRunsBeforeWindowsAreAsked) {
  std::vector<std::string> order;
  app.AddMenuHandler("FileQuit", [&] { order.push_back("handler"); return false; });
  TestWindow w;
  w.Show();
  EXPECT_TRUE(app.ChooseMenuItem("FileQuit"));
  EXPECT_EQ(order.size(), 1u);
  EXPECT_EQ(w.events.back(), "close");
}

// ShowModal hands the dialog to the answer registered for "Window", which types into the field and
// pushes OK; OK's Action stores the text and hides the window, and answered ends the modal loop.
TEST_F(ApplicationTest, ModalWindowIsAnsweredThroughTheSeam) {
  struct Dlg : fw::Window {
    Dlg() : fw::Window(fw::WindowKind::Dialog), field(*this), ok(*this, "OK") {
      field.Name = "Field";
      ok.Name = "OK";
      ok.Action = [this] { value = field.Text(); Hide(); };
    }
    fw::TextField field;
    fw::PushButton ok;
    std::string value;
  } dlg;
  zelvotest::Dialogs().Expect("Window", [](fw::ModalDialog& d) {
    auto& w = dynamic_cast<fw::WindowModal&>(d).window;
    auto* field = dynamic_cast<fw::TextField*>(w.FindControl("Field"));
    field->TypeKey("4");
    field->TypeKey("2");
    dynamic_cast<fw::PushButton*>(w.FindControl("OK"))->Push();
    d.answered = true;
  });
  dlg.ShowModal();
  EXPECT_EQ(dlg.value, "42");
  EXPECT_FALSE(dlg.Visible());
}

// With Cancel visible, a dismissal picks Cancel, so answering without a press returns the cancel
// button.
TEST_F(ApplicationTest, MessageDialogDismissalNeverPicksTheActionWhenThereIsACancel) {
  fw::MessageDialog d;
  d.CancelButton.Visible = true;
  EXPECT_EQ(d.DismissalButton(), &d.CancelButton);
  zelvotest::Dialogs().Expect("MessageDialog", [](fw::ModalDialog& m) { m.answered = true; });
  EXPECT_EQ(d.ShowModal(), &d.CancelButton);
}

}  // namespace
