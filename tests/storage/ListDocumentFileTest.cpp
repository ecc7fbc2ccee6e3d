/*
 * Saving, loading and window-position records of list documents, tried on real files in a scratch
 * folder of the fixture. Each test makes its files with MakeFile, saves with SaveListDocument and
 * compares bytes from Contents with SmallDocumentBytes from DocumentBytes.h. EntryCount shows
 * whether a save left anything beside the files the test made. The leftover test sends leftover
 * notes to a folder of its own and sets them back to an empty FolderItem when it ends.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ScratchFolder.h"
#include "storage/DocumentBytes.h"
#include "storage/ListDocumentReader.h"
#include "storage/ListDocumentWriter.h"
#include "storage/WindowPosition.h"
#include "support/FileSizeLimit.h"
#include "support/Leftovers.h"

using namespace storagetest;

namespace {

class ListDocumentFile : public zelvotest::ScratchFolder {
 protected:
  // Counts every entry in the scratch folder, links and temporary files included, so a count above
  // what the test made itself means a save left something behind.
  size_t EntryCount() { return dir.Items().size(); }
};

TEST_F(ListDocumentFile, SavingReplacesTheRealFileBehindALinkWhole) {
  // At 100,000 bytes the old file is longer than SmallDocumentBytes, so any of its bytes still in
  // place after the save would show in the comparison below.
  fw::FolderItem real = MakeFile("real.zlv", std::string(100000, 'o'));  // longer than the new
  // 0604 is not a mode a new file gets by default, so finding it after the save shows the real
  // file kept its mode.
  chmod(real.AbsolutePath().c_str(), 0604);
  fw::FolderItem link = dir.Child("link.zlv");
  ASSERT_EQ(symlink("real.zlv", link.AbsolutePath().c_str()), 0);

  ASSERT_TRUE(SaveListDocument(link, SmallDocument()));
  EXPECT_EQ(Contents(real), SmallDocumentBytes());
  struct stat st;
  ASSERT_EQ(lstat(link.AbsolutePath().c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  ASSERT_EQ(stat(real.AbsolutePath().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0604u);
  // Two entries, the real file and the link: no temporary file is left and the link was not
  // replaced by a regular file.
  EXPECT_EQ(EntryCount(), 2u);

  const ListDocumentRead read = LoadListDocument(link.AbsolutePath());
  ASSERT_TRUE(read);
  EXPECT_EQ(Cells(read.document), Cells(SmallDocument()));
}

TEST_F(ListDocumentFile, AFailedSaveLeavesTheOldFileByteForByte) {
  const std::string old = SmallDocumentBytes();
  fw::FolderItem target = MakeFile("doc.zlv", old);
  ListDocument big = SmallDocument();
  big.cellText.clear();
  big.cellEnds.clear();
  // Four cells of 1 MiB each are 4 MiB of text against the 1 MiB limit below, so the save fails
  // well after it began.
  for (int i = 0; i < 4; ++i) big.AppendCell(std::string(1 << 20, 'x'));  // several chunks

  // A file-size limit makes a write fail part-way, as a full disk does.
  const fw::FileResult full = [&] {
    // The limit object exists only inside the lambda, so the checks below run without it.
    zelvotest::FileSizeLimit limit(1 << 20);
    return SaveListDocument(target, big);
  }();
  EXPECT_FALSE(full);
  EXPECT_FALSE(full.message.empty());
  EXPECT_EQ(Contents(target), old);
  EXPECT_EQ(EntryCount(), 1u) << "no temporary file is left behind";

  // A folder that refuses new files: a read-only one, or for root, which writes
  // anywhere, a file of /proc.
  fw::FolderItem refused = target;
  if (geteuid() == 0) {
    refused = fw::FolderItem("/proc/version");
  } else {
    chmod(dir.AbsolutePath().c_str(), 0500);
  }
  const std::string before = Contents(refused);
  const fw::FileResult denied = SaveListDocument(refused, SmallDocument());
  // For root the folder's mode was never changed, and this only sets it to 0700.
  chmod(dir.AbsolutePath().c_str(), 0700);
  EXPECT_FALSE(denied);
  EXPECT_FALSE(denied.message.empty());
  EXPECT_EQ(Contents(refused), before);
}

// A save killed half-way leaves its temporary file beside the document, noted while it
// was written: the next save of the document takes it away, and so does the next start.
TEST_F(ListDocumentFile, WhatAKilledSaveLeftGoesWithTheNextSaveOrStart) {
  const fw::FolderItem notes = dir.Child("notes");
  // The notes go to a folder the test owns, so NotedPath can find the note and the check at the
  // loop's end can see the folder emptied.
  fw::KeepLeftoverNotesIn(notes);
  const fw::FolderItem target = MakeFile("list.zlv", SmallDocumentBytes());
  const ListDocument doc = SmallDocument();
  const struct {
    const char* name;
    std::function<void()> next;
  } cases[] = {
      {"the next save", [&] { EXPECT_TRUE(SaveListDocument(target, doc)); }},
      {"the next start", [] { EXPECT_EQ(fw::RemoveNotedLeftovers(), 1); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zelvotest::KilledWhile([&](const zelvotest::Die& die) {
      // The row callback gives row 0's cells and dies when asked for row 1. Cells are taken as row
      // times ColumnCount plus column: with two columns, row 1 column 0 would be cell 2, "false".
      SaveListDocument(
          target, doc, doc.RowCount(),
          [&](size_t row, std::string_view* cells) {
            if (row == 1) die("");
            for (size_t col = 0; col < doc.ColumnCount(); ++col) cells[col] = doc.Cell(row * doc.ColumnCount() + col);
          },
          [&](size_t row) { return doc.rowHeights[row]; });
    });
    std::vector<std::string> left;
    for (const fw::FolderItem& item : dir.Items())
      if (item.Name().rfind(".list.zlv.", 0) == 0) left.push_back(item.AbsolutePath());
    ASSERT_EQ(left.size(), 1u);
    // The note holds the temporary file's canonical absolute path.
    EXPECT_EQ(zelvotest::NotedPath(notes, left[0]), std::filesystem::canonical(left[0]).string());

    // Each case kills a fresh save first, so "the next start" must remove exactly one noted
    // leftover.
    c.next();
    EXPECT_FALSE(fw::FolderItem(left[0]).Exists());
    // The killed save never reached the document: it still holds what MakeFile wrote.
    EXPECT_EQ(Contents(target), SmallDocumentBytes());
    EXPECT_TRUE(notes.Items().empty());
  }
  fw::KeepLeftoverNotesIn(fw::FolderItem());
}

TEST_F(ListDocumentFile, WindowPositionIsKeptBesideTheData) {
  fw::FolderItem file = MakeFile("doc.zlv", SmallDocumentBytes());
  EXPECT_EQ(ReadWindowBounds(file), std::nullopt);
  EXPECT_EQ(ReadScrollPosition(file), std::nullopt);

  // Bounds 100, 80, 600 by 400 with true, and scroll 40 and 1500, become two tab-separated texts
  // in resources WPos 128 and 129, true written as 1.
  ASSERT_TRUE(WriteWindowPosition(file, {100, 80, 600, 400, true}, {40, 1500}));
  EXPECT_EQ(file.Resource("WPos", 128), "100\t80\t600\t400\t1");
  EXPECT_EQ(file.Resource("WPos", 129), "40\t1500");
  EXPECT_EQ(ReadWindowBounds(file), (WindowBounds{100, 80, 600, 400, true}));
  EXPECT_EQ(ReadScrollPosition(file), (ScrollPosition{40, 1500}));
  EXPECT_EQ(Contents(file), SmallDocumentBytes()) << "the data is not touched";
}

}  // namespace
