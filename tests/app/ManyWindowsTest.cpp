// A long session of documents opened and closed: a closed window keeps its Window-menu
// slot and lets go of its pictures.
#include <malloc.h>

#include <cstdio>

#include "app/ShellFixture.h"
#include "controls/CanvasHeader.h"
#include "platform/Picture.h"
#include "platform/Toolbar.h"
#include "support/Input.h"
#include "support/ModalAnswerer.h"
#include "util/Globals.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZELVO_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ZELVO_ASAN 1
#endif

namespace {

using ManyWindowsTest = zelvotest::ShellTest;

long ResidentKb() {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  long kb = -1;
  char line[256];
  while (f && std::fgets(line, sizeof line, f))
    if (std::sscanf(line, "VmRSS: %ld", &kb) == 1) break;
  if (f) std::fclose(f);
  return kb;
}

long HeapInUseKb() {
  const struct mallinfo2 m = mallinfo2();
  return static_cast<long>((m.uordblks + m.hblkhd) / 1024);
}

TEST_F(ManyWindowsTest, ClosedWindowsLetGoOfTheirPictures) {
  auto openAndClose = [&](int count) {
    for (int i = 0; i < count; ++i) {
      app->ChooseMenuItem("FileNew");
      app->ChooseMenuItem("TableAddCol");
      zelvotest::Dialogs().ExpectMessage(0);  // 保存しない
      app->ChooseMenuItem("FileClose");
      // The event loop runs between a user's commands: the closed window's widgets go.
      zelvotest::FlushDeletedWidgets();
    }
  };
  // The first windows fill the caches every window shares.
  openAndClose(20);
  const long heap = HeapInUseKb(), resident = ResidentKb();
  openAndClose(200);

  size_t closed = 0;
  for (const auto& window : gIwinS) {
    if (!window || !window->IsClosed()) continue;
    ++closed;
    EXPECT_EQ(window->head->OffScn, nullptr);
    for (int i = 0; i < window->Toolbar11->Count(); ++i) EXPECT_EQ(window->Toolbar11->Item(i)->Icon, nullptr);
  }
  EXPECT_EQ(closed, 220u);
  // Each closed window held about 200 KB of pictures: 200 of them came to 40 MB.
#ifndef ZELVO_ASAN  // the sanitizer holds freed memory back and keeps its own heap
  EXPECT_LT(HeapInUseKb() - heap, 10 * 1024);
  EXPECT_LT(ResidentKb() - resident, 24 * 1024);
#else
  (void)heap, (void)resident;
#endif
}

}  // namespace
