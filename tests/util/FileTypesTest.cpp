/*
 * Checks the file type table: lookup by name ignoring case, each type's codes and extensions, and
 * stamping a created file with a type's codes. Each test calls Initialize first, because every
 * check reads the table it fills.
 */
#include "util/FileTypes.h"

#include <gtest/gtest.h>

#include "platform/ScratchFolder.h"

namespace {

TEST(FileTypesTest, TheTableIsFoundByNameIgnoringCase) {
  FileTypes::Initialize();
  struct Case {
    const char* name;
    const fw::FileType* expected;
  } cases[] = {
      {"prefFile", &FileTypes::pPrefFile}, {"LIST", &FileTypes::pList},
      {"anyfile", &FileTypes::pAnyFile},   {"textFile", &FileTypes::pTextFile},
      {"csv", nullptr},                    {"", nullptr},
  };
  // Unknown and empty names must give a null pointer rather than some fallback type.
  for (const auto& c : cases) EXPECT_EQ(FileTypes::Find(c.name), c.expected) << c.name;
  EXPECT_EQ(FileTypes::pList.MacType, "Zelv");
  EXPECT_EQ(FileTypes::pList.MacCreator, "vJq5");
  EXPECT_EQ(FileTypes::pTextFile.ExtensionList(),
            (std::vector<std::string>{"asc", "ascii", "text", "txt", "csv"}));
}

class FileTypesFileTest : public zelvotest::ScratchFolder {};

TEST_F(FileTypesFileTest, ACreatedFileGetsTheTypesCodes) {
  FileTypes::Initialize();
  fw::FolderItem pref = MakeFile("pref");
  EXPECT_TRUE(FileTypes::SetFileType(pref, *FileTypes::Find("prefFile")));
  EXPECT_EQ(pref.MacType(), "pref");
  EXPECT_EQ(pref.MacCreator(), "vJq5");
  // Accepts is given a full path; a.zlv passes while the pref file just stamped does not.
  EXPECT_TRUE(FileTypes::pList.Accepts(MakeFile("a.zlv").AbsolutePath()));
  EXPECT_FALSE(FileTypes::pList.Accepts(pref.AbsolutePath()));
}

}  // namespace
