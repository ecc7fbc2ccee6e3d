// The recent-files list "recent": what is read is a bounded list of documents that
// exist, and it is written and read back as the same list.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/App.h"
#include "platform/AtomicFile.h"
#include "platform/FolderItem.h"
#include "platform/SpecialFolder.h"
#include "support/FuzzShell.h"
#include "util/Globals.h"

namespace {

// Gathers the paths of the app's recent entries in list order, so that two readings of the file
// compare as plain lists.
std::vector<std::string> Paths(const class App& app) {
  std::vector<std::string> paths;
  for (const RecentEntry& entry : app.pRecentDict) paths.push_back(entry.Path);
  return paths;
}

}  // namespace

// Starts offscreen and sets up the shell once, before the first input is run.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::StartOffscreen(argc, argv);
  fuzz::Shell();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  class App& app = fuzz::Shell();
  fw::FolderItem file = fw::SpecialFolder::Preferences().Child(gPrefName).Child("recent");
  // The input is written as the recent file itself, so OpenRecent reads exactly these bytes.
  if (!fw::AtomicFile::WriteFile(file, std::string(reinterpret_cast<const char*>(data), size)).ok)
    fuzz::Fail("cannot write the recent file");
  // Emptying the list first makes what OpenRecent leaves come only from the file, not from an
  // earlier input.
  app.pRecentDict.clear();
  app.OpenRecent();
  const std::vector<std::string> read = Paths(app);
  fuzz::Check(read.size() <= 100, "the list is not bounded");
  for (const std::string& path : read) {
    fw::FolderItem item(path);
    fuzz::Check(item.Exists() && !item.Directory(), "a missing document was listed");
  }
  // The list is saved, emptied and read again; it must come back as the same paths in the same
  // order.
  app.SaveRecent();
  app.pRecentDict.clear();
  app.OpenRecent();
  fuzz::Check(Paths(app) == read, "the list reads back changed");
  return 0;
}
