/*
 * Checks how fw::ChordCode maps Qt keys and modifiers to chord numbers. Also checks that
 * fw::Keyboard, once tracking, reports the chord, the shift state, a contextual click and the
 * input script as the application receives events.
 */
#include <gtest/gtest.h>

#include <Qt>

#include "platform/KeyCodes.h"

TEST(KeyCodes, ChordsOfTheDefaultNavigationKeys) {
  // Each expected chord is a key code plus a fixed amount per modifier. Backtab counts as a
  // shifted Tab with or without Shift, the keypad gives codes different from the main keys, and a
  // modifier key alone gives -1.
  struct { int key; int mods; int32_t chord; } cases[] = {
      {Qt::Key_Home, fw::kQtCtrl, 1024 + 115},
      {Qt::Key_Home, fw::kQtCtrl | fw::kQtAlt, 1024 + 2048 + 115},
      {Qt::Key_End, fw::kQtCtrl | fw::kQtAlt, 1024 + 2048 + 119},
      {Qt::Key_End, fw::kQtCtrl, 1024 + 119},
      {Qt::Key_Return, fw::kQtShift, 4096 + 36},
      {Qt::Key_Return, 0, 36},
      {Qt::Key_Backtab, fw::kQtShift, 4096 + 48},
      {Qt::Key_Backtab, 0, 4096 + 48},
      {Qt::Key_Tab, 0, 48},
      {Qt::Key_Z, fw::kQtMeta | fw::kQtShift, 512 + 4096 + 6},
      {Qt::Key_C, fw::kQtCtrl, 1024 + 8},
      {Qt::Key_Exclam, fw::kQtShift, 4096 + 18},
      {Qt::Key_Enter, fw::kQtKeypad, 76},
      {Qt::Key_5, fw::kQtKeypad, 87},
      {Qt::Key_5, 0, 23},
      {Qt::Key_F1, fw::kQtAlt, 2048 + 122},
      {Qt::Key_Shift, fw::kQtShift, -1},
      {Qt::Key_Control, fw::kQtCtrl, -1},
  };
  for (auto c : cases) EXPECT_EQ(fw::ChordCode(c.key, c.mods), c.chord) << std::hex << c.key;
}

#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

TEST(KeyCodes, TrackingFollowsTheKeysAndClicksTheApplicationReceives) {
  fw::Keyboard::Track();
  fw::Keyboard::Track();  // a second call installs nothing more
  QLineEdit field;
  field.show();

  // Starts at -2 so that a textEdited handler that never ran cannot pass for the released value
  // -1.
  int32_t seen = -2;
  bool shiftSeen = false;
  QObject::connect(&field, &QLineEdit::textEdited, [&] { seen = fw::Keyboard::CurrentChord(); });
  QTest::keyClick(&field, Qt::Key_A, Qt::ShiftModifier);
  EXPECT_EQ(seen, 4096 + 0);
  EXPECT_EQ(fw::Keyboard::CurrentChord(), -1);  // released

  // The shift state is sampled while the button is held, and again after a release without Shift.
  QTest::mousePress(&field, Qt::LeftButton, Qt::ShiftModifier, QPoint(3, 3));
  shiftSeen = fw::Keyboard::AsyncShiftKey();
  QTest::mouseRelease(&field, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
  EXPECT_TRUE(shiftSeen);
  EXPECT_FALSE(fw::Keyboard::AsyncShiftKey());
  EXPECT_FALSE(fw::Keyboard::IsContextualClick());
  QTest::mousePress(&field, Qt::RightButton, Qt::NoModifier, QPoint(3, 3));
  EXPECT_TRUE(fw::Keyboard::IsContextualClick());
  QTest::mouseRelease(&field, Qt::RightButton, Qt::NoModifier, QPoint(3, 3));

  // Composition through an input method: the script is not Roman while a preedit text
  // is shown, and the committed text lands in the field.
  QInputMethodEvent compose(QStringLiteral("にほん"), {});
  // Preedit text alone makes KeyScript non-zero. The later commit, which has no preedit, sets it
  // back to zero.
  QCoreApplication::sendEvent(&field, &compose);
  EXPECT_NE(fw::Keyboard::KeyScript(), 0);
  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("日本"));
  QCoreApplication::sendEvent(&field, &commit);
  EXPECT_EQ(fw::Keyboard::KeyScript(), 0);
  EXPECT_NE(field.text().toStdString().find("日本"), std::string::npos);
}
