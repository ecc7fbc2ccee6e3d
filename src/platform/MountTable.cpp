#include "platform/MountTable.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace fw {

namespace {

// Far above the table of any machine: a container host with thousands of mounts writes
// a few megabytes.
constexpr size_t kLargestTable = size_t{16} << 20;

bool MayNotAnswer(std::string_view type) {
  // FUSE under any name: fuse, fuseblk, fuse.sshfs, fuse.gvfsd-fuse, ...
  if (type.substr(0, 4) == "fuse") return true;
  static constexpr std::string_view kRemote[] = {
      "nfs",   "nfs4", "cifs",  "smb3",      "smbfs", "ncpfs", "9p",      "afs",     "ceph",    "coda",  "davfs",
      "gfs2",  "ocfs2", "glusterfs", "lustre", "orangefs", "beegfs", "gpfs", "virtiofs", "vboxsf", "autofs"};
  return std::find(std::begin(kRemote), std::end(kRemote), type) != std::end(kRemote);
}

// The table writes a space, a tab, a line feed and a backslash in a mount point as an
// octal escape.
std::string Unescaped(std::string_view field) {
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    const auto octal = [&](size_t at) { return field[at] >= '0' && field[at] <= '7'; };
    if (field[i] == '\\' && i + 3 < field.size() && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
      out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
      i += 3;
    } else {
      out += field[i];
    }
  }
  return out;
}

bool Within(std::string_view path, std::string_view folder) {
  if (folder == "/") return true;
  return path.substr(0, folder.size()) == folder && (path.size() == folder.size() || path[folder.size()] == '/');
}

}  // namespace

std::optional<std::string> ReadMountTable() {
  const int fd = open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string table;
  char chunk[65536];
  ssize_t n;
  while ((n = read(fd, chunk, sizeof chunk)) != 0) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || table.size() + static_cast<size_t>(n) > kLargestTable) {
      close(fd);
      return std::nullopt;
    }
    table.append(chunk, static_cast<size_t>(n));
  }
  close(fd);
  return table;
}

// A line: id, parent's id, device, root, mount point, options, optional fields, "-",
// file system type, source, the file system's options; one space between fields.
bool ReachesFileSystemThatMayNotAnswer(std::string_view table, std::string_view path) {
  while (!table.empty()) {
    const size_t end = std::min(table.find('\n'), table.size());
    std::string_view line = table.substr(0, end);
    table.remove_prefix(std::min(end + 1, table.size()));
    std::string_view fields[5];
    size_t count = 0;
    while (count < 5 && !line.empty()) {
      const size_t space = std::min(line.find(' '), line.size());
      fields[count++] = line.substr(0, space);
      line.remove_prefix(std::min(space + 1, line.size()));
    }
    const size_t dash = line.find(" - ");
    if (count < 5 || dash == std::string_view::npos) continue;
    std::string_view type = line.substr(dash + 3);
    type = type.substr(0, type.find(' '));
    if (MayNotAnswer(type) && Within(path, Unescaped(fields[4]))) return true;
  }
  return false;
}

}  // namespace fw
