/*
 * Writes, reads and resolves the stored path records. gAbsPath_dc accepts a plain existing path,
 * one of these records or an older alias record. Resolve tries the stored path first, then climbs
 * up to three ancestors and searches below each one for the same device and inode, all under one
 * shared entry budget. When that fails, AskAgain lets the user point at the item.
 */
#include "util/StoredPaths.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "platform/Dialogs.h"
#include "util/Encodings.h"
#include "util/FileNames.h"

namespace {

constexpr std::string_view kMagic = "ZLVA";
constexpr std::uint16_t kVersion = 1;
// Bounds the search for a moved item, so a damaged record never walks a whole disk.
constexpr int kSearchLevels = 3;
// Counts the directory entries visited over the whole Resolve call, across every level.
constexpr int kSearchEntries = 20000;

// Writes the most significant byte first: v = 0x0102 with bytes = 2 appends 0x01 and then 0x02.
void PutBE(std::string& out, std::uint64_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

bool GetBE(std::string_view in, size_t& pos, int bytes, std::uint64_t& v) {
  // Fails when fewer than `bytes` remain and leaves pos and v untouched; on success pos moves past
  // the bytes read.
  if (in.size() - pos < static_cast<size_t>(bytes)) return false;
  v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<unsigned char>(in[pos++]);
  return true;
}

struct Identity {
  std::uint64_t device, inode;
  bool folder;
};

// The platform glue: what stat says about a path. Stands in until the files layer
// offers device and inode.
std::optional<Identity> IdentityOf(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return std::nullopt;
  return Identity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino), S_ISDIR(st.st_mode)};
}

std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string AsLocation(std::string path, bool folder) {
  path = WithoutTrailingSlash(std::move(path));
  // Folders end in exactly one "/", files in none.
  if (folder && path.back() != '/') path.push_back('/');
  return path;
}

// Looks for the item with that device and inode below `folder`, `depth` levels down.
std::optional<std::string> FindByIdentity(const std::filesystem::path& folder, int depth, const StoredPathRecord& r,
                                          int& budget) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    // The budget is shared with every recursive call. Once it runs out, each level returns on its
    // next entry, so the whole search stops.
    if (--budget < 0) return std::nullopt;
    const std::string p = it->path().string();
    auto id = IdentityOf(p);
    if (!id) continue;
    // Only entries exactly depth levels down are compared; the folders above them are walked
    // through, and symbolic links to folders are not entered.
    if (depth == 1) {
      if (id->device == r.device && id->inode == r.inode) return p;
    } else if (id->folder && !it->is_symlink(ec)) {
      if (auto found = FindByIdentity(it->path(), depth - 1, r, budget)) return found;
    }
  }
  return std::nullopt;
}

std::optional<std::string> Resolve(const StoredPathRecord& r) {
  if (auto id = IdentityOf(r.path)) return AsLocation(r.path, id->folder);
  std::filesystem::path above = std::filesystem::path(r.path).parent_path();
  int budget = kSearchEntries;
  // Example: /a/b/c/f moved to /a/b/x/f. Depth 1 searches the entries of /a/b/c, and depth 2
  // searches two levels below /a/b, where /a/b/x/f is found.
  for (int depth = 1; depth <= kSearchLevels && !above.empty(); ++depth) {
    if (IdentityOf(above.string())) {
      if (auto found = FindByIdentity(above, depth, r, budget)) return AsLocation(*found, IdentityOf(*found)->folder);
    }
    // The root's parent is the root itself, so the climb ends there.
    if (above == above.root_path()) break;
    above = above.parent_path();
  }
  return std::nullopt;
}

std::string AskAgain(const std::string& name, bool pickFile) {
  fw::MsgBox("「" + name + "」が見つかりません。再指定して下さい。");
  std::string chosen = pickFile ? fw::GetOpenPath({}) : fw::GetFolderPath();
  if (chosen.empty()) return {};
  auto id = IdentityOf(chosen);
  return AsLocation(chosen, id && id->folder);
}

}  // namespace

std::string EncodeStoredPath(const StoredPathRecord& record) {
  std::string out(kMagic);
  PutBE(out, kVersion, 2);
  PutBE(out, record.path.size(), 4);
  out += record.path;
  PutBE(out, record.device, 8);
  PutBE(out, record.inode, 8);
  return out;
}

bool IsStoredPathRecord(std::string_view bytes) { return bytes.substr(0, kMagic.size()) == kMagic; }

std::optional<StoredPathRecord> DecodeStoredPath(std::string_view bytes) {
  if (!IsStoredPathRecord(bytes)) return std::nullopt;
  size_t pos = kMagic.size();
  std::uint64_t version, length;
  StoredPathRecord r;
  if (!GetBE(bytes, pos, 2, version) || version != kVersion) return std::nullopt;
  // The length is checked against what remains, so a damaged length cannot slice past the end.
  if (!GetBE(bytes, pos, 4, length) || length > bytes.size() - pos) return std::nullopt;
  r.path = std::string(bytes.substr(pos, length));
  pos += length;
  if (!GetBE(bytes, pos, 8, r.device) || !GetBE(bytes, pos, 8, r.inode) || pos != bytes.size()) return std::nullopt;
  return r;
}

std::string gAlsPath_dc(std::string_view path) {
  if (path.empty()) return {};
  std::string plain = WithoutTrailingSlash(std::string(path));
  auto id = IdentityOf(plain);
  // A relative path, or one that names nothing, gets no record.
  if (!id || plain.front() != '/') return {};
  return EncodeStoredPath({plain, id->device, id->inode});
}

std::string gAbsPath_dc(std::string_view record, bool pickFile) {
  if (record.empty()) return {};
  std::string text(record);
  // A plain path stored where a record was expected.
  if (text.front() == '/' && text.find('\0') == std::string::npos && IdentityOf(text)) return text;

  std::string name;
  // Bytes that carry our magic but do not decode are read as an older alias record, the same as
  // bytes without the magic.
  if (IsStoredPathRecord(record)) {
    if (auto r = DecodeStoredPath(record)) {
      if (auto found = Resolve(*r)) return *found;
      // The record could not be resolved, so its stored path becomes the name shown when the user
      // is asked.
      name = r->path;
    } else {
      name = gEncUTF8alt(gAbsPath_ex(text), "Shift_JIS");
    }
  } else {
    // A record of the older kind still names its item: take it when it is there.
    name = gEncUTF8alt(gAbsPath_ex(text), "Shift_JIS");
    // The older record's path is used only when it is absolute and free of NUL bytes, because stat
    // reads the path only up to the first NUL.
    if (!name.empty() && name.front() == '/' && name.find('\0') == std::string::npos) {
      if (auto id = IdentityOf(name)) return AsLocation(name, id->folder);
    }
  }
  return AskAgain(name, pickFile);
}
