/*
 * Tests the file name helpers: splitting a name into body and extension, removing ".txt", adding
 * an extension when gPref[45] asks, renaming a file to add one, setting creator and type, matching
 * list documents, and reading a path out of a record. AddExtensionPref sets gPref[45] for one
 * scope and restores it when destroyed. FileNamesFileTest builds on the scratch folder, whose
 * MakeFile and Contents create and read files in dir, and calls InitVal after setup.
 */
#include "util/FileNames.h"

#include <gtest/gtest.h>

#include "platform/FolderItem.h"
#include "platform/ScratchFolder.h"
#include "util/Globals.h"

namespace {

// Sets gPref(45) for one test and restores it.
class AddExtensionPref {
 public:
  // Nested guards restore in reverse order. In the loop below, the inner guard's 1 is undone
  // before the outer guard sets 0.
  explicit AddExtensionPref(int32_t value) : saved_(gPref[45]) { gPref[45] = value; }
  ~AddExtensionPref() { gPref[45] = saved_; }

 private:
  int32_t saved_;
};

TEST(FileNamesTest, SplitsNamesIntoBodyAndExtension) {
  struct Case {
    const char* name;
    const char* body;
    const char* extension;
  } cases[] = {
      {"Budget.zlv", "Budget", "zlv"},
      {"a.b.txt", "a.b", "txt"},
      {"Sales 2.5", "Sales 2.5", ""},
      {"Report.2024", "Report.2024", ""},
      {"memo.", "memo.", ""},
      {".profile", "", "profile"},
      {"plain", "plain", ""},
      {"", "", ""},
      {"表.ZLV", "表", "ZLV"},
  };
  for (const auto& c : cases) {
    // The outputs start as "stale", so an output the call failed to assign would show.
    std::string body = "stale", extension = "stale";
    // A trailing dot, or "5" and "2024" after the last dot, leaves the whole name as the body.
    // ".profile" gives an empty body, and the extension keeps its letter case.
    gExtractBodyAndExtn(c.name, body, extension);
    EXPECT_EQ(body, c.body) << c.name;
    EXPECT_EQ(extension, c.extension) << c.name;
  }
}

TEST(FileNamesTest, ExtractBodyRemovesOnlyTxt) {
  struct Case {
    const char* name;
    const char* body;
  } cases[] = {
      {"data.txt", "data"}, {"a.b.txt", "a.b"}, {"data.csv", "data.csv"},
      {"txt", ""},          {"DATA.TXT", "DATA"}, {"txt.csv", "txt.csv"},
  };
  // Only ".txt" in any case is removed, and "txt" alone gives an empty body.
  for (const auto& c : cases) EXPECT_EQ(gExtractBody(c.name), c.body) << c.name;
}

TEST(FileNamesTest, AddsTheExtensionWhenThePreferencesAsk) {
  struct Case {
    const char* name;
    const char* withPref;
  } cases[] = {
      {"Budget", "Budget.zlv"},
      {"Report.2024", "Report.2024.zlv"},
      {"memo.txt", "memo.txt"},
      {"memo.", "memo..zlv"},
  };
  for (const auto& c : cases) {
    {
      AddExtensionPref pref(1);
      // With pref 1 the extension is added, except to "memo.txt" here, and "memo." gets a second
      // dot. With pref 0 the name comes back unchanged.
      EXPECT_EQ(gFileAddExt(c.name, "zlv"), c.withPref) << c.name;
    }
    AddExtensionPref pref(0);
    EXPECT_EQ(gFileAddExt(c.name, "zlv"), c.name) << c.name;
  }
}

class FileNamesFileTest : public zelvotest::ScratchFolder {
 protected:
  void SetUp() override {
    ScratchFolder::SetUp();
    InitVal();
  }
};

TEST_F(FileNamesFileTest, AddExtFRenamesButNeverReplaces) {
  AddExtensionPref pref(1);
  fw::FolderItem doc = MakeFile("Budget", "new");
  // The file is renamed in place and doc now refers to the new name.
  EXPECT_TRUE(gFileAddExtF(doc, "zlv"));
  EXPECT_EQ(doc.Name(), "Budget.zlv") << "the caller learns the new name";
  EXPECT_EQ(Contents(doc), "new");
  EXPECT_FALSE(dir.Child("Budget").Exists());

  // This file only has to survive every call below.
  fw::FolderItem other = MakeFile("Budget.zlv.keep");
  fw::FolderItem withExt = MakeFile("memo.txt");
  EXPECT_FALSE(gFileAddExtF(withExt, "zlv"));
  EXPECT_EQ(withExt.Name(), "memo.txt");

  fw::FolderItem second = MakeFile("Budget", "second");
  // A taken target leaves both files and their contents as they were.
  EXPECT_FALSE(gFileAddExtF(second, "zlv")) << "Budget.zlv is taken";
  EXPECT_EQ(second.Name(), "Budget");
  EXPECT_EQ(Contents(second), "second");
  EXPECT_EQ(Contents(doc), "new");

  AddExtensionPref off(0);
  EXPECT_FALSE(gFileAddExtF(second, "zlv"));
  EXPECT_TRUE(second.Exists());
  EXPECT_TRUE(other.Exists());
}

TEST_F(FileNamesFileTest, AddCTSetsCreatorAndTypeKeepingDates) {
  fw::FolderItem doc = MakeFile("doc");
  // Fixed creation and modification times are set; the added microseconds show that sub-second
  // precision survives.
  auto created = fw::FileTime(std::chrono::seconds(946684800));
  auto modified = fw::FileTime(std::chrono::seconds(1234567890)) + std::chrono::microseconds(7);
  ASSERT_TRUE(doc.SetCreationDate(created));
  ASSERT_TRUE(doc.SetModificationDate(modified));
  gFileAddCT(doc, "Zelv");
  // The creator becomes "vJq5" while the type is the one passed in.
  EXPECT_EQ(doc.MacCreator(), "vJq5");
  EXPECT_EQ(doc.MacType(), "Zelv");
  EXPECT_EQ(doc.CreationDate(), created);
  EXPECT_EQ(doc.ModificationDate(), modified);

  // Already right: nothing is touched, not even the stored creation date.
  ASSERT_TRUE(doc.SetCreationDate(created + std::chrono::hours(1)));
  gFileAddCT(doc, "Zelv");
  EXPECT_EQ(doc.CreationDate(), created + std::chrono::hours(1));
}

TEST_F(FileNamesFileTest, MatchesListDocumentsByCreatorAndTypeOrExtension) {
  struct Case {
    const char* name;
    const char* creator;
    const char* type;
    bool match;
  } cases[] = {
      {"x.zlv", "", "", true},
      {"x.ZLV", "ttxt", "TEXT", true},
      {"anything", "vJq5", "Zelv", true},
      {"x.zlv.bak", "vJq5", "TEXT", false},
      {"x.2", "ttxt", "Zelv", false},
      {"x", "", "", false},
  };
  for (const auto& c : cases) {
    fw::FolderItem f = MakeFile(c.name);
    f.SetMacCreator(c.creator);
    f.SetMacType(c.type);
    EXPECT_EQ(gFileMatch(f, "vJq5", "Zelv"), c.match) << c.name;
    f.Delete();
  }
}

TEST(FileNamesTest, AbsPathFindsTheFirstPathItem) {
  using std::string;
  struct Case {
    const char* what;
    string record;
    string expected;
  } cases[] = {
      {"path item", string("\x01\x02\x00\x02\x00\x05/a/bcXX", 12), "/a/bc"},
      {"length 0 keeps scanning", string("\x00\x02\x00\x00\x02\x00\x03xyz", 10), "xyz"},
      {"first occurrence wins", string("\x00\x02\x00\x01" "A" "\x00\x02\x00\x01" "B", 10), "A"},
      {"cut short", string("\x00\x02\x00\x09" "ab", 6), "ab"},
      {"pattern at the very end", string("zz\x00\x02\x00", 5), string("zz\x00\x02\x00", 5)},
      {"no pattern", "plain", "plain"},
      {"empty", "", ""},
  };
  // A record that lacks the searched pattern, or has it only at its very end, comes back whole;
  // otherwise the first path item is returned, cut short if the record ends early.
  for (const auto& c : cases) EXPECT_EQ(gAbsPath_ex(c.record), c.expected) << c.what;
}

}  // namespace
