#include "platform/MountTable.h"

#include <gtest/gtest.h>

namespace {

// A machine's table: the disk, a tmpfs, sshfs in the home folder, an NFS share with a
// disk mounted inside it, a Windows share whose name has a space, an NTFS disk through
// FUSE, an automount point, and optional fields before the separator.
constexpr char kTable[] =
    "27 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw\n"
    "30 27 0:27 / /tmp rw,nosuid,nodev shared:5 - tmpfs tmpfs rw\n"
    "41 27 0:41 / /home/u/remote rw,nosuid,nodev,relatime shared:20 - fuse.sshfs u@host: rw,user_id=1000\n"
    "42 27 0:42 / /mnt/nfs rw,relatime shared:21 master:3 - nfs4 host:/export rw,vers=4.2\n"
    "43 42 8:17 / /mnt/nfs/usb rw,relatime shared:22 - ext4 /dev/sdb1 rw\n"
    "44 27 0:44 / /media/u/My\\040Share rw,relatime - cifs //host/share rw\n"
    "45 27 8:33 / /media/u/Windows rw,relatime - fuseblk /dev/sdc1 rw\n"
    "46 27 0:46 / /net rw,relatime - autofs -hosts rw\n"
    "this line is not one of the kernel's\n";

TEST(MountTableTest, AFolderIsReachedThroughAFileSystemThatMayNotAnswerOnlyWhenOneLiesOnItsWay) {
  const struct {
    const char* path;
    bool mayNotAnswer;
  } cases[] = {
      {"/home/u/Documents/.out.pdf.AbCdEfGhIj", false},
      {"/tmp/.out.pdf.AbCdEfGhIj", false},
      {"/home/u/remote/.out.pdf.AbCdEfGhIj", true},
      {"/home/u/remote/a/b/.out.pdf.AbCdEfGhIj", true},
      {"/home/u/remote2/.out.pdf.AbCdEfGhIj", false},  // beside the mount, not in it
      {"/mnt/nfs/usb/.out.pdf.AbCdEfGhIj", true},      // a local disk, reached through NFS
      {"/media/u/My Share/.out.pdf.AbCdEfGhIj", true},
      {"/media/u/My/.out.pdf.AbCdEfGhIj", false},
      {"/media/u/Windows/.out.pdf.AbCdEfGhIj", true},
      {"/net/host/.out.pdf.AbCdEfGhIj", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(fw::ReachesFileSystemThatMayNotAnswer(kTable, c.path), c.mayNotAnswer) << c.path;
  EXPECT_FALSE(fw::ReachesFileSystemThatMayNotAnswer("", "/home/u/.out.pdf.AbCdEfGhIj"));
}

}  // namespace
