#pragma once
// Which folders lie on a file system that may never answer: a network file system whose
// server went away, a FUSE file system (sshfs, the desktop's network folders) whose
// daemon hangs, an automount waiting for one of them. Whatever reaches such a folder may
// wait in the kernel where no signal reaches it, so the question is answered from the
// kernel's table of mounts alone, which touches none of them.
#include <optional>
#include <string>
#include <string_view>

namespace fw {

// This process's table of mounts as the kernel gives it (/proc/self/mountinfo); nothing
// when it cannot be read whole.
std::optional<std::string> ReadMountTable();

// Whether reaching `path` (absolute, its links resolved) passes through a mount of the
// table whose file system may not answer: its own or any folder's on the way, since a
// look-up on the way may ask that file system too.
bool ReachesFileSystemThatMayNotAnswer(std::string_view table, std::string_view path);

}  // namespace fw
