#pragma once
// A private folder for one test's files, removed with everything in it afterwards.
#include <string>

#include <gtest/gtest.h>

#include "platform/FolderItem.h"
#include "platform/SpecialFolder.h"

namespace zelvotest {

class ScratchFolder : public testing::Test {
 protected:
  void SetUp() override {
    dir = fw::MakeTemporaryFolder("files-test-");
    ASSERT_TRUE(dir.Directory());
  }
  void TearDown() override { fw::DeleteTree(dir); }

  // Makes a file (name relative to the folder) with the given bytes and returns it.
  fw::FolderItem MakeFile(const std::string& name, const std::string& bytes = "");
  static std::string Contents(const fw::FolderItem& file);

  fw::FolderItem dir;
};

}  // namespace zelvotest
