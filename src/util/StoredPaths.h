#pragma once
// Folder locations kept in the preferences file as records that find the item again
// after it was moved or renamed: our own record of a magic, a version, the UTF-8 path,
// and the device and inode of the item. In memory a location is an absolute path; a
// folder's path ends with "/".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The record for the item at `path`, or "" when the path is empty or names nothing.
std::string gAlsPath_dc(std::string_view path);
// The path the record leads to: by its path, then by device and inode under the
// folders above it, else the user is asked to point at the item again (a file when
// `pickFile`, else a folder). "" when the record is empty or the user cancels. A plain
// path stored where a record was expected is returned as it is when it exists.
std::string gAbsPath_dc(std::string_view record, bool pickFile);

// The parts of a record, for the writer and reader above and their tests.
struct StoredPathRecord {
  std::string path;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
};
std::string EncodeStoredPath(const StoredPathRecord& record);
// Nothing when the bytes are not our record or their lengths do not fit.
std::optional<StoredPathRecord> DecodeStoredPath(std::string_view bytes);
// True when the bytes start like our record (even a damaged one).
bool IsStoredPathRecord(std::string_view bytes);
