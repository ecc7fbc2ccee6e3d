// Every shortcut of the menus, and the assigned navigation keys, pressed with real keys
// while the input method (ibus with anthy, in hiragana mode) is on and composes nothing.
// Each must act as it does with the input method off, and leave the input method as it
// was: the next letter still composes. Keys go out through xdotool while the event loop
// keeps running, and every step waits for what the user would see next.
#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "app/App.h"
#include "app/FindWin.h"
#include "ime/RealImeScene.h"
#include "history/DocumentState.h"
#include "platform/Dialogs.h"
#include "platform/KeyCodes.h"
#include "platform/Printing.h"
#include "platform/qt/Peers.h"
#include "support/RealDisplay.h"

namespace {

constexpr int kStepMs = zelvotest::kRealStepMs;
using zelvotest::Dialogs;
using zelvotest::Xdotool;

using realime::Keyboard;
using realime::RealImeScene;

struct Case {
  const char* name;
  const char* chord;  // as xdotool names it
  Keyboard at;
  // Sets the scene after the keyboard is there: a selection, the dialogs the item will
  // ask, a key assignment.
  std::function<void(RealImeScene&)> before;
  // What the user sees once the key has acted.
  std::function<bool(RealImeScene&)> acted;
  // The window keeps the keyboard afterwards, so the next letter types into it.
  bool keepsKeyboard = true;
  // The key changes nothing the user sees: `acted` holds before it too, and is read once
  // the keys after it are in.
  bool changesNothing = false;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class RealImeShortcut : public RealImeScene, public ::testing::WithParamInterface<Case> {};

TEST_P(RealImeShortcut, ActsWithTheInputMethodOn) {
  const Case& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(SetScene(c.at));
  windowsBefore = app->pWcnt;
  if (c.before) {
    ASSERT_NO_FATAL_FAILURE(c.before(*this));
  }
  ASSERT_NE(c.acted(*this), !c.changesNothing) << "before the key";

  zelvotest::InputTrail trail;
  // What the user sees, and where the keys went, for a key that did not act as it should.
  auto seen = [&] {
    return (W().IsClosed() ? std::string("the window closed") : zelvotest::GridSeen(W())) + "; " +
           zelvotest::KeyboardState() + "; " + trail.Text();
  };
  ASSERT_TRUE(Xdotool({"key", c.chord}));
  if (!c.changesNothing) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return c.acted(*this); }, kStepMs)) << c.chord << " did nothing: " << seen();
  }
  if (c.keepsKeyboard) {
    EXPECT_EQ(NextLetterComposes(), "") << seen();
  }
  if (c.changesNothing) {
    EXPECT_TRUE(c.acted(*this)) << c.chord << " changed what it should leave: " << seen();
  }
  EXPECT_EQ(Dialogs().Pending(), 0u) << "the item's dialog never came";
}

// A dialog the item asks, answered at once: nothing is saved, printed or opened.
void Cancels(const char* kind) {
  Dialogs().Expect(kind, [](fw::ModalDialog& d) {
    if (auto* print = dynamic_cast<fw::PrintDialog*>(&d)) return print->Cancel();
    if (auto* setup = dynamic_cast<fw::PageSetupDialog*>(&d)) return setup->Cancel();
    d.answered = true;
  });
}

bool Asked(RealImeScene&) { return Dialogs().Pending() == 0; }

const Case kMenuShortcuts[] = {
    {"AddColumnInCell", "ctrl+j", Keyboard::InCell, nullptr,
     [](RealImeScene& t) { return t.Grid().ColumnCount() == 4; }},
    {"AddColumnInGrid", "ctrl+j", Keyboard::InGrid, nullptr,
     [](RealImeScene& t) { return t.Grid().ColumnCount() == 4; }},
    {"AddRowInCell", "ctrl+h", Keyboard::InCell, nullptr, [](RealImeScene& t) { return t.Grid().ListCount() == 4; }},
    {"AddRowInGrid", "ctrl+h", Keyboard::InGrid, nullptr, [](RealImeScene& t) { return t.Grid().ListCount() == 4; }},
    {"Undo", "ctrl+z", Keyboard::InGrid, [](RealImeScene& t) { t.ChooseItem("TableAddRow"); },
     [](RealImeScene& t) { return t.Grid().ListCount() == 3; }},
    {"Redo", "ctrl+shift+z", Keyboard::InGrid,
     [](RealImeScene& t) {
       t.ChooseItem("TableAddRow");
       t.ChooseItem("EditUndo");
     },
     [](RealImeScene& t) { return t.Grid().ListCount() == 4; }},
    {"Copy", "ctrl+c", Keyboard::InCell, [](RealImeScene&) { RealImeScene::SelectEditedText(); },
     [](RealImeScene&) { return QApplication::clipboard()->text() == "1,1"; }},
    {"Cut", "ctrl+x", Keyboard::InCell, [](RealImeScene&) { RealImeScene::SelectEditedText(); },
     [](RealImeScene& t) { return t.Grid().ActiveCell() && t.Grid().ActiveCell()->Text().empty(); }},
    {"PasteInCell", "ctrl+v", Keyboard::InCell, [](RealImeScene&) { QApplication::clipboard()->setText("貼"); },
     [](RealImeScene& t) { return t.Grid().ActiveCell() && t.Grid().ActiveCell()->Text().find("貼") != std::string::npos; }},
    {"FreePasteInCell", "ctrl+alt+v", Keyboard::InCell,
     [](RealImeScene&) { QApplication::clipboard()->setText("p\tq\rr\r"); },
     [](RealImeScene& t) { return t.Grid().Cell(2, 1) == "r" && t.Grid().Cell(1, 2) == "q"; }},
};

INSTANTIATE_TEST_SUITE_P(RealMenus, RealImeShortcut, ::testing::ValuesIn(kMenuShortcuts),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// The items that open, keep, print, find or leave the document: a suite of their own,
// which runs beside the others.
const Case kFileAndWindowShortcuts[] = {
    {"New", "ctrl+n", Keyboard::InGrid, nullptr, [](RealImeScene& t) { return t.Shell().pWcnt == t.windowsBefore + 1; },
     false},
    {"Open", "ctrl+o", Keyboard::InGrid, [](RealImeScene&) { Dialogs().ExpectFile("OpenDialog", ""); }, Asked},
    {"Close", "ctrl+w", Keyboard::InGrid, nullptr, [](RealImeScene& t) { return t.W().IsClosed(); }, false},
    {"Save", "ctrl+s", Keyboard::InGrid,
     [](RealImeScene& t) { Dialogs().ExpectFile("SaveDialog", t.Saved("s.zlv")); },
     [](RealImeScene& t) { return std::filesystem::exists(t.Saved("s.zlv")); }},
    {"SaveAs", "ctrl+shift+s", Keyboard::InCell,
     [](RealImeScene& t) { Dialogs().ExpectFile("SaveDialog", t.Saved("a.zlv")); },
     [](RealImeScene& t) { return std::filesystem::exists(t.Saved("a.zlv")); }},
    {"PageSetup", "ctrl+shift+p", Keyboard::InGrid, [](RealImeScene&) { Cancels("PageSetup"); }, Asked},
    {"Print", "ctrl+p", Keyboard::InGrid, [](RealImeScene&) { Cancels("PrintDialog"); }, Asked},
    {"Quit", "ctrl+q", Keyboard::InGrid, nullptr, [](RealImeScene& t) { return t.Shell().QuitDone(); }, false},
    {"Find", "ctrl+f", Keyboard::InCell, [](RealImeScene& t) { t.findShown_ = true; },
     [](RealImeScene&) { return QApplication::activeWindow() == fw::qt::WidgetOf(FindWin()); }, false},
    {"FindNext", "ctrl+g", Keyboard::InGrid,
     [](RealImeScene& t) {
       // A search for a comma, which every cell holds, has opened the first cell; the
       // next step of the search opens the one after it.
       FindWin().EditField1.SetText(",");
       FindWin().PushButton1_Action();
       ASSERT_TRUE(t.EditingAt(0, 0));
       ASSERT_TRUE(zelvotest::KeyboardIn(QApplication::focusWidget()));
     },
     [](RealImeScene& t) { return t.EditingAt(0, 1); }},
    {"Minimize", "ctrl+m", Keyboard::InCell, nullptr, [](RealImeScene& t) { return t.W().Minimized(); }, false},
};

INSTANTIATE_TEST_SUITE_P(RealFileAndWindowMenus, RealImeShortcut, ::testing::ValuesIn(kFileAndWindowShortcuts),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// The assigned keys move the edit from cell (1,1) of the three by three grid, and the
// control characters that no item has type nothing and move nothing.
bool Untouched(RealImeScene& t) {
  return t.EditingAt(1, 1) && t.Grid().ActiveCell()->Text() == "1,1" && t.Grid().ColumnCount() == 3 &&
         t.Grid().ListCount() == 3;
}

const Case kAssignedKeys[] = {
    {"Down", "Return", Keyboard::InCell, nullptr, [](RealImeScene& t) { return t.EditingAt(2, 1); }},
    {"Up", "shift+Return", Keyboard::InCell, nullptr, [](RealImeScene& t) { return t.EditingAt(0, 1); }},
    {"Right", "Tab", Keyboard::InCell, nullptr, [](RealImeScene& t) { return t.EditingAt(1, 2); }},
    {"Left", "shift+Tab", Keyboard::InCell, nullptr, [](RealImeScene& t) { return t.EditingAt(1, 0); }},
    {"First", "ctrl+Home", Keyboard::InCell, nullptr, [](RealImeScene& t) { return t.EditingAt(0, 0); }},
    {"Last", "ctrl+End", Keyboard::InCell, nullptr, [](RealImeScene& t) { return t.EditingAt(2, 2); }},
    {"FirstRowRight", "ctrl+alt+Home", Keyboard::InCell, nullptr, [](RealImeScene& t) { return t.EditingAt(0, 2); }},
    {"LastRowLeft", "ctrl+alt+End", Keyboard::InCell, nullptr, [](RealImeScene& t) { return t.EditingAt(2, 0); }},
    {"CtrlI", "ctrl+i", Keyboard::InCell, nullptr, Untouched, true, true},
    {"CtrlBracket", "ctrl+bracketleft", Keyboard::InCell, nullptr, Untouched, true, true},
    // A chord the user gave a move that anthy also binds (it cycles its input modes).
    {"ReassignedRight", "ctrl+comma", Keyboard::InCell,
     [](RealImeScene&) { gKeyCode[7] = fw::ChordCode(Qt::Key_Comma, fw::kQtCtrl); },
     [](RealImeScene& t) { return t.EditingAt(1, 2); }},
};

INSTANTIATE_TEST_SUITE_P(RealKeys, RealImeShortcut, ::testing::ValuesIn(kAssignedKeys),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
