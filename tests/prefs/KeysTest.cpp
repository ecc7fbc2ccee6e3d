// Reading the chord held on the keyboard, the key names and the texts of chords, and
// the file "shortcut" with its odd counts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QTest>

#include <set>
#include <vector>

#include "app/ShellFixture.h"
#include "platform/AtomicFile.h"
#include "platform/BinaryStream.h"
#include "platform/KeyCodes.h"
#include "prefs/GetKeyCode.h"
#include "support/ModalAnswerer.h"
#include "util/Globals.h"

namespace {

// Holds exactly these virtual key codes for as long as it lives.
class HeldKeys {
 public:
  explicit HeldKeys(std::set<int32_t> codes) {
    fw::Keyboard::SetKeyStateHook([codes](int32_t code) { return codes.count(code) > 0; });
  }
  ~HeldKeys() { fw::Keyboard::SetKeyStateHook(nullptr); }
};

TEST(Keys, TheChordHeldCountsExactlyOneOrdinaryKey) {
  const struct { std::set<int32_t> held; int32_t chord; } cases[] = {
      {{}, -1},
      {{56}, -1},                  // Shift alone
      {{56, 36}, 4096 + 36},       // Shift + Return
      {{0, 1}, -1},                // A and S
      {{55, 56, 0, 1}, -1},        // with modifiers too
      {{57, 36}, 36},              // Caps Lock adds nothing
      {{63, 96}, 96},              // nor does fn
      {{59, 58, 115}, 3187},       // Control + Option + Home
      {{55, 56, 0}, 512 + 4096},   // Command + Shift + A
      {{60, 36}, 4096 + 36},       // the right Shift is a Shift
      {{54, 62, 61, 119}, 512 + 1024 + 2048 + 119},
      {{56, 60, 48}, 4096 + 48},   // both Shift keys are one Shift
      {{62}, -1},                  // a right-hand modifier alone
      {{126}, 126},
  };
  for (const auto& c : cases) {
    HeldKeys held(c.held);
    EXPECT_EQ(gGetKeyCode(), c.chord) << c.chord;
    for (int32_t code : c.held) EXPECT_TRUE(gCheckKeyDown(code)) << code;
  }
}

TEST(Keys, ChordTextsAndKeyNames) {
  const struct { int32_t chord; const char* text; } cases[] = {
      {3187, "Ctrl + Alt + Home"},
      {4132, "Shift + Return"},
      {2048 + 4096 + 14, "Alt + Shift + E"},
      {512 + 125, "Super + ↓"},
      {36, "Return"},
      {4608, "Super + Shift + A"},
      {512 + 10, "Super + "},
      {10, ""},
      {1024 + 2048 + 4096 + 512 + 121, "Super + Ctrl + Alt + Shift + Page down"},
      {93, "\\"},
      {102, "英数"},
      {104, "かな"},
      {123, "←"},
      {76, "Enter(TenKey)"},
      {24, "^"},
      {33, "@"},
      // Named as this desktop's keyboards label them, not by another system's legends.
      {51, "Backspace"},
      {117, "Delete"},
      {1024 + 114, "Ctrl + Insert"},
  };
  for (const auto& c : cases) EXPECT_EQ(gKeyCodeText(c.chord), c.text) << c.chord;
  for (int32_t code : {-1, 127, 255, 10, 54, 63}) EXPECT_EQ(gGetKeyName(code), "") << code;
  int named = 0;
  for (int32_t code = 0; code <= 126; ++code) named += !gGetKeyName(code).empty();
  EXPECT_EQ(named, 100);
}

TEST(Keys, TheKeyboardFollowsPressesAndReleases) {
  fw::Keyboard::Track();
  QLineEdit field;
  field.show();
  QTest::keyPress(&field, Qt::Key_A);
  QTest::keyPress(&field, Qt::Key_S);
  EXPECT_TRUE(gCheckKeyDown(0));
  EXPECT_TRUE(gCheckKeyDown(1));
  EXPECT_EQ(gGetKeyCode(), -1);
  // A repeat's release lets go of nothing.
  QKeyEvent repeat(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a", true);
  QApplication::sendEvent(&field, &repeat);
  EXPECT_TRUE(gCheckKeyDown(0));
  QTest::keyRelease(&field, Qt::Key_A);
  EXPECT_EQ(gGetKeyCode(), 1);
  // Tab while the letter is still down is no chord of its own.
  QTest::keyPress(&field, Qt::Key_Tab);
  EXPECT_EQ(gGetKeyCode(), -1);
  QTest::keyRelease(&field, Qt::Key_Tab);
  QTest::keyRelease(&field, Qt::Key_S);
  EXPECT_EQ(gGetKeyCode(), -1);

  QTest::keyPress(&field, Qt::Key_Shift, Qt::ShiftModifier);
  EXPECT_TRUE(gCheckKeyDown(56));
  EXPECT_EQ(gGetKeyCode(), -1);
  QTest::keyPress(&field, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(gGetKeyCode(), 4096 + 48);
  QTest::keyRelease(&field, Qt::Key_Backtab, Qt::ShiftModifier);
  QTest::keyRelease(&field, Qt::Key_Shift, Qt::NoModifier);
  EXPECT_FALSE(gCheckKeyDown(56));

  QTest::keyPress(&field, Qt::Key_End, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_EQ(gGetKeyCode(), 3191);
  // Leaving the program forgets every key.
  QEvent leave(QEvent::ApplicationDeactivate);
  QApplication::sendEvent(qApp, &leave);
  EXPECT_FALSE(gCheckKeyDown(119));
  EXPECT_EQ(gGetKeyCode(), -1);
}

using ShortCutFileTest = zelvotest::ShellTest;

std::string Int32(int32_t v) {
  fw::BinaryStream s;
  s.WriteInt32(v);
  return s.Data();
}

TEST_F(ShortCutFileTest, OddCountsAndCutFilesKeepTheDefaultsOfWhatIsMissing) {
  const std::array<int32_t, 8> defaults = {1139, 3187, 3191, 1143, 4132, 36, 4144, 48};
  std::string twelve = "\x04scut" + Int32(12);
  for (int i = 0; i < 12; ++i) twelve += Int32(100 + i);
  const struct { const char* what; std::string bytes; std::vector<int32_t> read; } cases[] = {
      {"three chords", "\x04scut" + Int32(3) + Int32(7) + Int32(8) + Int32(9), {7, 8, 9}},
      {"other header", "\x07shorts!" + Int32(1) + Int32(7), {7}},
      {"a count beyond the table", twelve, {100, 101, 102, 103, 104, 105, 106, 107}},
      {"more announced than held", "\x04scut" + Int32(0x7fffffff) + Int32(7) + Int32(8), {7, 8}},
      {"a negative count", "\x04scut" + Int32(-2) + Int32(7), {}},
      {"a chord cut short", "\x04scut" + Int32(2) + Int32(7) + std::string("\0\0", 2), {7}},
  };
  const fw::FolderItem file(PrefFolder() + "/shortcut");
  for (const auto& c : cases) {
    ASSERT_TRUE(fw::AtomicFile::WriteFile(file, c.bytes).ok);
    app->InitShortCut();
    app->OpenShortCut();
    for (size_t i = 0; i < 8; ++i)
      EXPECT_EQ(gKeyCode[i], i < c.read.size() ? c.read[i] : defaults[i]) << c.what << i;
  }

  // A cut file of every length never takes a chord that was not there.
  std::string whole = "\x04scut" + Int32(8);
  for (int i = 0; i < 8; ++i) whole += Int32(500 + i);
  for (size_t length = 0; length <= whole.size(); ++length) {
    ASSERT_TRUE(fw::AtomicFile::WriteFile(file, whole.substr(0, length)).ok);
    app->InitShortCut();
    app->OpenShortCut();
    const int whole4 = length < 9 ? 0 : static_cast<int>((length - 9) / 4);
    for (int i = 0; i < 8; ++i) ASSERT_EQ(gKeyCode[i], i < whole4 ? 500 + i : defaults[i]) << length;
  }
}

}  // namespace
