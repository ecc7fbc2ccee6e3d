/*
 * Tests stored path records: gAlsPath_dc turns an existing folder into a record, and gAbsPath_dc
 * turns it back into a path ending in a slash, even after that folder or one above it was renamed.
 * Encode and Decode are checked byte for byte and against cut or overlong input. Missing items and
 * damaged records make gAbsPath_dc show a message and a file dialog, which the Dialogs answerer
 * scripts ahead of each call.
 */
#include "util/StoredPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/ModalAnswerer.h"

namespace fs = std::filesystem;
using zelvotest::Dialogs;

namespace {

// A fresh folder under the test's private temporary folder.
fs::path FreshFolder(const std::string& name) {
  fs::path p = fs::path(std::getenv("TMPDIR")) / name;
  // The folder is removed and recreated so each run starts from an empty one.
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}

}  // namespace

TEST(StoredPaths, RecordsRoundTripAndFollowARenamedFolder) {
  fs::path base = FreshFolder("stored-paths");
  fs::create_directories(base / "Docs");
  std::string record = gAlsPath_dc((base / "Docs").string());
  ASSERT_FALSE(record.empty());
  // A resolved record comes back with a trailing slash, unlike the plain path given to
  // gAlsPath_dc.
  EXPECT_EQ(gAbsPath_dc(record, false), (base / "Docs").string() + "/");

  fs::rename(base / "Docs", base / "書類");
  EXPECT_EQ(gAbsPath_dc(record, false), (base / "書類").string() + "/");

  // Two levels: the folder above was renamed as well.
  fs::rename(base / "書類", base / "x");
  fs::create_directories(base / "outer");
  fs::rename(base / "x", base / "outer" / "y");
  std::string deep = gAlsPath_dc((base / "outer" / "y").string());
  fs::rename(base / "outer", base / "outer2");
  EXPECT_EQ(gAbsPath_dc(deep, false), (base / "outer2" / "y").string() + "/");
}

TEST(StoredPaths, RecordBytesSurviveUnchanged) {
  // The path holds a null byte, a byte above 0x7F and 300 more bytes, and the device uses its top
  // bits, so the round trip must keep every byte and the full 64 bits.
  StoredPathRecord r{std::string("/a\0b\xFF", 5) + std::string(300, 'x'), 0xFFFFFFFF00000001ULL, 0x80};
  std::string bytes = EncodeStoredPath(r);
  auto back = DecodeStoredPath(bytes);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->path, r.path);
  EXPECT_EQ(back->device, r.device);
  EXPECT_EQ(back->inode, r.inode);
  // Lengths that do not fit the bytes are refused, never read past the end.
  for (size_t cut : {size_t{4}, size_t{6}, size_t{9}, size_t{20}, bytes.size() - 1}) EXPECT_FALSE(DecodeStoredPath(bytes.substr(0, cut))) << cut;
  std::string longer = bytes;
  longer[8] = '\x7F';  // a path length far past the end
  EXPECT_FALSE(DecodeStoredPath(longer));
}

TEST(StoredPaths, EmptyAndPlainPathsAndMissingItems) {
  EXPECT_EQ(gAlsPath_dc(""), "");
  EXPECT_EQ(gAbsPath_dc("", false), "");
  fs::path base = FreshFolder("stored-plain");
  EXPECT_EQ(gAlsPath_dc((base / "missing").string()), "");
  EXPECT_EQ(gAbsPath_dc(base.string(), false), base.string());  // a plain path as it is

  fs::create_directories(base / "gone");
  std::string record = gAlsPath_dc((base / "gone").string());
  fs::remove(base / "gone");
  std::string seen;
  // The message text is captured, then the folder dialog is answered with an empty choice, so
  // gAbsPath_dc gives up and returns an empty text.
  Dialogs().ExpectMsgBox(&seen);
  Dialogs().ExpectFile("FolderDialog", "");
  EXPECT_EQ(gAbsPath_dc(record, false), "");
  EXPECT_EQ(seen, "「" + (base / "gone").string() + "」が見つかりません。再指定して下さい。");

  Dialogs().ExpectMsgBox();
  // Answering with base this time makes the record resolve to the chosen folder.
  Dialogs().ExpectFile("FolderDialog", base.string());
  EXPECT_EQ(gAbsPath_dc(record, false), base.string() + "/");

  // A damaged record asks as well.
  Dialogs().ExpectMsgBox();
  Dialogs().ExpectFile("OpenDialog", "");
  EXPECT_EQ(gAbsPath_dc(record.substr(0, 12), true), "");
}

TEST(StoredPaths, OldRecordsStillNameTheirItem) {
  fs::path base = FreshFolder("stored-old");
  const std::string path = base.string();
  std::string old = std::string("\0\0\0\x02\0", 5) + std::string(1, static_cast<char>(0)) + "junk";
  old += std::string("\0\x02\0", 3) + static_cast<char>(path.size()) + path + std::string("\0\0", 2);
  EXPECT_EQ(gAbsPath_dc(old, false), path + "/");
}
