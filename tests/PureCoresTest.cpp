// The cores that know nothing of windows stay that way: the readers and writers of
// stored documents, the pagination, the sort order, the delimited-text rules, the
// export writer and the operation log are plain code over plain data, tested without a
// window and usable by the benchmarks and fuzzers. This reads their include lines, and
// those of every project header they reach, and fails on any window, control or
// application header.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each pure unit as its path under src/ without extension: its header and its source,
// whichever exist.
const char* const kPureUnits[] = {
    "storage/ListDocument",
    "storage/ListDocumentReader",
    "storage/ListDocumentWriter",
    "storage/CellText",
    "storage/StoredNumber",
    "print/Pagination",
    "document/SortOrder",
    "transfer/ImportRules",
    "util/CsvFields",
    "transfer/ExportWriter",
    "history/UndoLog",
    "history/UndoRecords",
    "document/TextHistory",
    "document/HighlightBlock",
    "document/CellFocus",
};

// The platform layer's windows, controls, menus, dialogs and drawing.
const std::set<std::string> kPlatformGui = {
    "Application.h", "Canvas.h",      "ColorPicker.h",  "Control.h",   "Controls.h",  "Cursor.h",
    "Dialogs.h",     "Drag.h",        "Graphics.h",     "ListBox.h",   "Menu.h",      "MenuHandlers.h",
    "Modal.h",       "Picture.h",     "Printing.h",     "RangeControl.h", "ScrollBar.h", "Slider.h",
    "TabPanel.h",    "Toolbar.h",     "Window.h",       "WindowModal.h",
};

// Whether an include names a window, control or application header.
bool IsGuiInclude(const std::string& path, bool angled) {
  if (angled) return path.rfind("Q", 0) == 0 || path.rfind("qt", 0) == 0;
  const fs::path p(path);
  const std::string folder = p.has_parent_path() ? p.begin()->string() : "";
  const std::string name = p.filename().string();
  if (folder == "app" || folder == "controls") return true;
  if (path.rfind("platform/qt/", 0) == 0) return true;
  if (folder == "platform" && kPlatformGui.count(name)) return true;
  // The document window, the objects it owns and every dialog.
  return name.rfind("ListWin", 0) == 0 || name.find("Dlg") != std::string::npos;
}

struct Include {
  std::string path;
  bool angled;
};

std::vector<Include> IncludesOf(const fs::path& file) {
  static const std::regex line(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<Include> includes;
  std::ifstream in(file);
  std::string text;
  std::smatch m;
  while (std::getline(in, text))
    if (std::regex_search(text, m, line)) includes.push_back({m[2].str(), m[1].str() == "<"});
  return includes;
}

// The window-side includes a file reaches through the project's own headers, each with
// the chain of files that leads to it.
void FindGuiIncludes(const fs::path& src, const std::string& file, const std::string& chain,
                     std::set<std::string>& seen, std::vector<std::string>& found) {
  if (!seen.insert(file).second) return;
  for (const Include& inc : IncludesOf(src / file)) {
    if (IsGuiInclude(inc.path, inc.angled)) {
      found.push_back(chain + " -> " + inc.path);
    } else if (!inc.angled && fs::exists(src / inc.path)) {
      FindGuiIncludes(src, inc.path, chain + " -> " + inc.path, seen, found);
    }
  }
}

TEST(PureCoresTest, IncludeNoWindowControlOrApplicationHeader) {
  const fs::path src = fs::path(ZELVO_SOURCE_DIR) / "src";
  ASSERT_TRUE(fs::is_directory(src)) << src;
  for (const std::string unit : kPureUnits) {
    int files = 0;
    for (const char* ext : {".h", ".cpp"}) {
      const std::string file = unit + ext;
      if (!fs::exists(src / file)) continue;
      ++files;
      std::set<std::string> seen;
      std::vector<std::string> found;
      FindGuiIncludes(src, file, file, seen, found);
      for (const std::string& f : found) ADD_FAILURE() << f;
    }
    EXPECT_GT(files, 0) << unit << " is gone: the table names files that no longer exist";
  }
}

// A check that found nothing anywhere would pass as well: the window's own files show
// that it sees the window side.
TEST(PureCoresTest, TheCheckSeesTheWindowSide) {
  const fs::path src = fs::path(ZELVO_SOURCE_DIR) / "src";
  for (const char* file : {"history/ListWinReplay.cpp", "transfer/GridExportSource.h"}) {
    std::set<std::string> seen;
    std::vector<std::string> found;
    FindGuiIncludes(src, file, file, seen, found);
    EXPECT_FALSE(found.empty()) << file;
  }
}

}  // namespace
