#pragma once
// What writes leave behind, and what must stay. Writes that a kill ends half-way, as
// the user's kill of a print or a crash does: the work runs in a child process, which
// is killed where the work calls `die`. Whatever the work left stays, held by nobody.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/FolderItem.h"

namespace zelvotest {

// `die` carries a word back before the kill; the word comes back, empty when none came.
using Die = std::function<void(const std::string& word)>;
inline std::string KilledWhile(const std::function<void(const Die& die)>& work) {
  int ends[2];
  if (pipe(ends) != 0) return "";
  const pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    work([&](const std::string& word) {
      (void)!write(ends[1], word.data(), word.size());
      raise(SIGKILL);
    });
    raise(SIGKILL);
  }
  close(ends[1]);
  std::string word(PATH_MAX, '\0');
  const ssize_t n = child < 0 ? -1 : read(ends[0], word.data(), word.size());
  close(ends[0]);
  if (child > 0) waitpid(child, nullptr, 0);
  word.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return word;
}

// A noted write killed after its first bytes. Returns its temporary file's path.
inline std::string KilledWriter(const fw::FolderItem& target, std::string_view bytes) {
  return KilledWhile([&](const Die& die) {
    fw::AtomicFile file(target);
    file.NoteUntilDone();
    die(file.Open() && file.Write(bytes) ? file.TemporaryPath() : "");
  });
}

// The user's own files beside a file `name`, named as the writer's temporary files are
// or nearly: a copy of the file, an empty file, notes, one of another naming. A write
// that takes any of them for its own leftover loses the user's data.
struct UsersFile {
  std::string name, bytes;
};
inline std::vector<UsersFile> LookAlikes(const std::string& name, const std::string& copy) {
  const std::string base = "." + name + ".";
  return {{base + "backup2024", copy}, {base + "emptyfile0", ""}, {base + "notes12345", "notes"}, {base + "short", copy}};
}

// The path that the note of `file` in `notes` names, empty when none does. A note is
// named after its file's device and inode.
inline std::string NotedPath(const fw::FolderItem& notes, const std::string& file) {
  struct stat st;
  if (stat(file.c_str(), &st) != 0) return "";
  const std::string note = notes.Child(std::to_string(st.st_dev) + "." + std::to_string(st.st_ino)).AbsolutePath();
  std::string text(PATH_MAX, '\0');
  const int fd = open(note.c_str(), O_RDONLY | O_CLOEXEC);
  const ssize_t n = fd < 0 ? -1 : read(fd, text.data(), text.size());
  if (fd >= 0) close(fd);
  text.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return text.substr(0, text.find('\0'));
}

}  // namespace zelvotest
