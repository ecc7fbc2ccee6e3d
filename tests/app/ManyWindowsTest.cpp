// A long session of documents opened and closed: a closed window keeps its Window-menu
// slot and lets go of its pictures and of everything that grows with its document.
#include <malloc.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/ShellFixture.h"
#include "controls/CanvasHeader.h"
#include "controls/ListBoxEx.h"
#include "platform/ListBox.h"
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

// A large document opened and closed over and over: each closed window held some 12
// bytes a row of it (the rows' heights and their positions), 12 MB at a million rows.
TEST_F(ManyWindowsTest, ClosedWindowsLetGoOfWhatGrowsWithTheirRows) {
#ifndef ZELVO_ASAN
  constexpr int kRows = 200000, kColumns = 3;
#else
  constexpr int kRows = 20000, kColumns = 3;  // the heap is not measured there
#endif
  app->ChooseMenuItem("FileNew");
  ListWin& made = Doc(app->pWcnt - 1);
  ListBoxEx& g = *made.ListBox1;
  for (int c = 0; c < kColumns; ++c) {
    const std::string t = gUsep2;
    const std::string settings = "100" + t + "0" + t + "0" + t + "false" + t + "0" + t + "0" + t + "0" + t +
                                 "false" + t + "false" + t + "false" + t + "0" + t + "列" + std::to_string(c);
    if (c == 0) g.AddColumn0(settings, "");
    else g.AddColumn(settings, "");
  }
  made.head->Column = true;
  fw::ListRows rows;
  rows.Reserve(kRows);
  g.myRowHeight.assign(kRows, g.DefaultRowHeight());
  std::string text;
  std::vector<uint32_t> ends(kColumns);
  for (int r = 0; r < kRows; ++r) {
    text.clear();
    for (int c = 0; c < kColumns; ++c) {
      text += std::to_string(r * 7 + c);
      ends[c] = static_cast<uint32_t>(text.size());
    }
    rows.Append(text, ends.data(), kColumns);
    // Rows of their own height place the rows by a sum of the heights.
    if (r % 1000 == 0) {
      rows.SetHeight(r, 30);
      g.myRowHeight[r] = 30;
    }
  }
  g.SetRows(std::move(rows));
  made.SetDone();
  const std::string path = Folder() + "/large.zlv";
  zelvotest::Dialogs().ExpectFile("SaveDialog", path);
  app->ChooseMenuItem("FileSaveAs");
  app->ChooseMenuItem("FileClose");
  zelvotest::FlushDeletedWidgets();

  auto openAndClose = [&] {
    zelvotest::Dialogs().ExpectFile("OpenDialog", path);
    app->ChooseMenuItem("FileOpen");
    ListWin& w = Doc(app->pWcnt - 1);
    ASSERT_EQ(w.ListBox1->ListCount(), kRows);
    w.ListBox1->SetScrollPosition(kRows - 1);  // a look at the end
    app->ChooseMenuItem("FileClose");
    zelvotest::FlushDeletedWidgets();
  };
  openAndClose();
  malloc_trim(0);
  const long heap = HeapInUseKb();
  for (int i = 0; i < 3; ++i) openAndClose();
  malloc_trim(0);
#ifndef ZELVO_ASAN
  EXPECT_LT(HeapInUseKb() - heap, 1024);
#else
  (void)heap;
#endif
  for (const auto& window : gIwinS) {
    if (window && window->IsClosed()) {
      EXPECT_EQ(window->ListBox1->ListCount(), 0);
      EXPECT_EQ(window->ListBox1->myRowHeight.capacity(), 0u);
    }
  }
}

}  // namespace
