#include "platform/FileType.h"

#include <gtest/gtest.h>

#include "platform/ScratchFolder.h"

namespace {

class FileTypeTest : public zelvotest::ScratchFolder {};

TEST_F(FileTypeTest, AcceptsByMacTypeOrExtension) {
  fw::FileType list{"List", ".zlv", "Zelv", "vJq5"};
  fw::FileType text{"textFile", ".asc;.ascii;.text;.txt;.csv", "TEXT", "****"};
  fw::FileType any{"anyFile", "", "????", "????"};
  // Only this file exists. The other paths are never created, so an extension match needs no file
  // on disk.
  fw::FolderItem typed = MakeFile("no extension");
  ASSERT_TRUE(typed.SetMacType("Zelv"));
  struct Case {
    const fw::FileType& type;
    std::string path;
    bool accepted;
  } cases[] = {
      {list, dir.Child("a.zlv").AbsolutePath(), true},
      {list, dir.Child("A.ZLV").AbsolutePath(), true},
      {list, typed.AbsolutePath(), true},
      {list, dir.Child("a.zlv.bak").AbsolutePath(), false},
      {list, dir.Child("zlv").AbsolutePath(), false},
      {text, dir.Child("x.CSV").AbsolutePath(), true},
      {text, dir.Child("x.text").AbsolutePath(), true},
      {text, typed.AbsolutePath(), false},
      {any, typed.AbsolutePath(), true},
      {any, dir.Child("whatever").AbsolutePath(), true},
  };
  for (const auto& c : cases) EXPECT_EQ(c.type.Accepts(c.path), c.accepted) << c.type.Name << " " << c.path;
}

}  // namespace
