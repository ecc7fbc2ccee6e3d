#pragma once
// Notes of the temporary files that may outlive their writer (see AtomicFile), and the
// sweeps that remove the noted files which turned out leftovers.
//
// A note names one file for sure. It is named after the file's device and inode and
// holds the file's path and its birth time: a file made later at that name may get the
// inode back once the noted one is gone, but it was born later. Where the file system
// keeps no birth time (ext4 made with small inodes, many network shares) the note says
// so, and the file's name tells it with its device and inode: the writer ends the name in
// ten random letters and digits, which a file made later in its place bears only by
// design.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/FolderItem.h"

namespace fw {

// Temporary files that may outlive their writer are noted in `folder`, a small file
// each: one whose removal failed (its folder had turned read-only, say) and, while it is
// written, one of a write that a kill may end (AtomicFile::NoteUntilDone). An invalid
// folder, as before any call, notes nothing.
void KeepLeftoverNotesIn(const FolderItem& folder);

// Removes the noted temporary files that are leftovers now: each one still the very file
// noted, under a name of the writer's, a regular file of the user's that no live writer
// holds, reached without following any symbolic link. A note goes once its file is gone
// or another file stands at its name; otherwise it stays for a later try, however many,
// as long as its file may still be a leftover: one whose file system is not mounted now
// waits for it. A file on a file system that may not answer (see MountTable.h) is not
// reached: the next write to its target removes it. A note of an earlier version, which
// cannot tell its file, goes and leaves the file. Returns how many files went.
int RemoveNotedLeftovers();
// The same for a start, in a process of its own that the program neither waits for nor
// shares a descriptor with: whatever a noted folder does, the program ends when asked.
// None starts while an earlier start's still runs: one that waits for good on a folder
// that never answers would otherwise gain a twin with every start.
void StartRemovingNotedLeftovers();

// Called by every sweep for each note it tries, before the note's file is reached, in
// the process the sweep runs in: tests stall a sweep here. An empty hook does nothing.
using LeftoverNoteHook = std::function<void(const std::string& notePath)>;
void SetLeftoverNoteHook(LeftoverNoteHook hook);

// Which file a note names.
struct NotedIdentity {
  std::uint64_t device = 0, inode = 0;
  // Nanoseconds since the epoch; none where the file system keeps no birth time.
  std::optional<std::int64_t> born;
  friend bool operator==(const NotedIdentity&, const NotedIdentity&) = default;
};
// The identity of the file open at `fd`; nothing when it cannot be looked at.
std::optional<NotedIdentity> IdentityOf(int fd);

// Notes the temporary file at `path`; returns the note's path, "" when none was written.
std::string WriteLeftoverNote(const std::string& path, const NotedIdentity& file);
// The next write to a target: removes the file now at device and inode when a note names
// it and it is still a leftover. Whether it went.
bool RemoveNotedFile(std::uint64_t device, std::uint64_t inode);

}  // namespace fw
