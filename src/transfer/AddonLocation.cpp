/*
 * Finds add-ons and reads their information lines. AddonInfoField and AddonFirstLine cut text,
 * LocateAddon walks down from the application-support folder to the named add-on, and
 * AddonRunFolder owns a temporary folder that it deletes with its contents on destruction.
 */
#include "transfer/AddonLocation.h"

#include "platform/SpecialFolder.h"

AddonTimeouts& gAddonTimeouts() {
  static AddonTimeouts timeouts;
  return timeouts;
}

fw::FolderItem AddonFolder() {
  return fw::SpecialFolder::ApplicationSupport().Child("Zelvo").Child("Add-On");
}

std::string AddonInfoField(const std::string& line, int n) {
  size_t start = 0;
  // Skips n-1 commas: for "a,b,c" and n 2, start lands after the first comma and the result is
  // "b". When n is 1 or less, the text before the first comma comes back.
  for (int field = 1; field < n; ++field) {
    const size_t comma = line.find(',', start);
    if (comma == std::string::npos) return {};
    start = comma + 1;
  }
  const size_t end = line.find(',', start);
  return line.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string AddonFirstLine(const std::string& output) {
  // Trying CR LF before LF keeps the CR of a CR LF ending out of the line.
  for (const char* end : {"\r\n", "\n", "\r"}) {
    const size_t at = output.find(end);
    if (at != std::string::npos) return output.substr(0, at);
  }
  return output;
}

std::string AddonFallbackLine(const std::string& name) { return name + ",unknown,import,Shift-JIS"; }

AddonProgram LocateAddon(const std::string& name, bool levelSuffixes) {
  const std::string missing = "アドオン・プログラムを取得できませんでした。";
  AddonProgram found;
  fw::FolderItem item = fw::SpecialFolder::ApplicationSupport();
  struct Level {
    std::string child;  // "" for the data folder itself
    const char* suffix;
  };
  // Each level goes one folder deeper, so the first missing one names itself: a missing Zelvo
  // folder gives the message plus "Zlv".
  for (const Level& level : {Level{"", "AS"}, Level{"Zelvo", "Zlv"}, Level{"Add-On", "Add"}, Level{name, "v"}}) {
    if (!level.child.empty()) item = item.Child(level.child);
    if (!item.IsValid() || !item.Exists()) {
      found.message = missing + (levelSuffixes ? level.suffix : "");
      return found;
    }
  }
  // A folder X stands for the program X inside it.
  if (item.Directory()) {
    item = item.Child(name);
    if (!item.IsValid() || !item.Exists()) {
      found.message = "アドオン・ソフトウェアを取得できませんでした。";
      return found;
    }
  }
  found.program = item;
  return found;
}

std::string AddonCodeText(int code) { return "code = " + std::to_string(code); }

AddonRunFolder::AddonRunFolder() : folder_(fw::MakeTemporaryFolder("zelvo-addon-")) {}

AddonRunFolder::~AddonRunFolder() {
  if (folder_.IsValid()) fw::DeleteTree(folder_);
}
