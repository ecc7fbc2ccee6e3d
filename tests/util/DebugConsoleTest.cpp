// The debug console: created off screen when asked, keeping the newest lines, saving
// them between the two marker lines.
#include "util/DebugConsole.h"

#include <gtest/gtest.h>

#include "platform/BinaryStream.h"
#include "platform/FolderItem.h"
#include "platform/SpecialFolder.h"
#include "support/ModalAnswerer.h"

namespace {

using zelvotest::Dialogs;

// Answers the next save dialog with a path in a new temporary folder, after checking the suggested
// name. It then runs the console's save action, checks the creator and returns the file's bytes,
// or "<unreadable>" if the file cannot be opened.
std::string SavedLog() {
  const std::string path = fw::MakeTemporaryFolder("console").Child("記録書類").AbsolutePath();
  Dialogs().Expect("SaveDialog", [path](fw::ModalDialog& d) {
    auto& f = dynamic_cast<fw::FileDialog&>(d);
    EXPECT_EQ(f.SuggestedName, "記録書類");
    f.Result = path;
    d.answered = true;
  });
  gDebugConsole->LogSavePB_Action();
  fw::FolderItem file(path);
  EXPECT_EQ(file.MacCreator(), "YoED");
  auto stream = fw::BinaryStream::Open(file);
  return stream ? stream->Data() : "<unreadable>";
}

TEST(DebugConsoleTest, LinesAreKeptAndSavedBetweenTheMarkers) {
  if (gDebugConsole) gDebugConsole->Close();
  // TRACE without a console creates none.
  TRACE("nothing");
  EXPECT_EQ(gDebugConsole, nullptr);

  // With gDCRelease set, RUNTRACE creates the console. The flag is cleared again so later tests
  // start without it.
  gDCRelease = true;
  RUNTRACE("a\tb");
  gDCRelease = false;
  ASSERT_NE(gDebugConsole, nullptr);
  // The console is created at top −300, off screen, and printing keeps it there.
  EXPECT_EQ(gDebugConsole->Top(), -300);
  print("");
  EXPECT_EQ(gDebugConsole->Top(), -300);
  EXPECT_EQ(gDebugConsole->StatLB.ListIndex(), 1);
  // The saved text is a start marker, one line per entry, then an end marker, each ended by a
  // newline; the empty print gives the blank line.
  EXPECT_EQ(SavedLog(), "--- ログ開始 ---\na\tb\n\n--- ログ終了 ---\n");

  // A cancelled save writes nothing; closing starts the next console empty.
  Dialogs().ExpectFile("SaveDialog", "");
  gDebugConsole->LogSavePB_Action();
  gDebugConsole->Close();
  EXPECT_EQ(gDebugConsole, nullptr);
  print("x");
  // After Close, print makes a new console that is not off screen and holds only the new line.
  EXPECT_NE(gDebugConsole->Top(), -300);
  EXPECT_EQ(gDebugConsole->StatLB.ListCount(), 1);
  gDebugConsole->Close();
}

TEST(DebugConsoleTest, OnlyTheNewestLinesAreKept) {
  // Five lines beyond kMaxLines push out the oldest five, so the first kept cell is "5".
  for (size_t i = 0; i < StatListBox::kMaxLines + 5; ++i) RUNTRACE(std::to_string(i));
  const StatListBox& list = gDebugConsole->StatLB;
  EXPECT_EQ(static_cast<size_t>(list.ListCount()), StatListBox::kMaxLines);
  EXPECT_EQ(list.Cell(0), "5");
  EXPECT_EQ(list.Cell(list.ListCount() - 1), std::to_string(StatListBox::kMaxLines + 4));
  gDebugConsole->Close();
}

}  // namespace
