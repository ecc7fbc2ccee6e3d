#pragma once
// Reading a file the user named or the program stored the path of. Only regular files
// are read: a FIFO, a device or a socket under a document's name would block the
// program for good or never end, so it is refused at once like a file that is absent.
#include <cstdint>
#include <limits>
#include <string>

#include "platform/AtomicFile.h"

namespace fw {

// Opens without blocking on special files and refuses anything but a regular file
// (ENODEV, "ファイルを開けません"). Reads at most `limit` bytes from the start; `fileSize`
// gets the whole file's size.
FileResult ReadRegularFile(const std::string& path, std::string& bytes,
                           size_t limit = std::numeric_limits<size_t>::max(),
                           std::uint64_t* fileSize = nullptr);

// Opens a regular file for reading as above; -1 with errno set otherwise. The
// descriptor is blocking again once it is known to be a regular file.
int OpenRegularFile(const std::string& path);

}  // namespace fw
