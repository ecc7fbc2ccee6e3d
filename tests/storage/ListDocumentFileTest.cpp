#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/ScratchFolder.h"
#include "storage/DocumentBytes.h"
#include "storage/ListDocumentReader.h"
#include "storage/ListDocumentWriter.h"
#include "storage/WindowPosition.h"
#include "support/FileSizeLimit.h"

using namespace storagetest;

namespace {

class ListDocumentFile : public zelvotest::ScratchFolder {
 protected:
  size_t EntryCount() { return dir.Items().size(); }
};

TEST_F(ListDocumentFile, SavingReplacesTheRealFileBehindALinkWhole) {
  fw::FolderItem real = MakeFile("real.zlv", std::string(100000, 'o'));  // longer than the new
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
  for (int i = 0; i < 4; ++i) big.AppendCell(std::string(1 << 20, 'x'));  // several chunks

  // A file-size limit makes a write fail part-way, as a full disk does.
  const fw::FileResult full = [&] {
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
  chmod(dir.AbsolutePath().c_str(), 0700);
  EXPECT_FALSE(denied);
  EXPECT_FALSE(denied.message.empty());
  EXPECT_EQ(Contents(refused), before);
}

TEST_F(ListDocumentFile, WindowPositionIsKeptBesideTheData) {
  fw::FolderItem file = MakeFile("doc.zlv", SmallDocumentBytes());
  EXPECT_EQ(ReadWindowBounds(file), std::nullopt);
  EXPECT_EQ(ReadScrollPosition(file), std::nullopt);

  ASSERT_TRUE(WriteWindowPosition(file, {100, 80, 600, 400, true}, {40, 1500}));
  EXPECT_EQ(file.Resource("WPos", 128), "100\t80\t600\t400\t1");
  EXPECT_EQ(file.Resource("WPos", 129), "40\t1500");
  EXPECT_EQ(ReadWindowBounds(file), (WindowBounds{100, 80, 600, 400, true}));
  EXPECT_EQ(ReadScrollPosition(file), (ScrollPosition{40, 1500}));
  EXPECT_EQ(Contents(file), SmallDocumentBytes()) << "the data is not touched";
}

}  // namespace
