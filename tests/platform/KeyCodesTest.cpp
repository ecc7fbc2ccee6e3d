#include <gtest/gtest.h>

#include <Qt>

#include "platform/KeyCodes.h"

TEST(KeyCodes, ChordsOfTheDefaultNavigationKeys) {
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
