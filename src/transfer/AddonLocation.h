#pragma once
// Add-on programs: where they live, how one is run, and what its information line says.
// An add-on is started with an argument vector, never through a shell; the protocol the
// add-ons see (arguments, standard streams, exit code) is unchanged.
#include <cstdint>
#include <string>

#include "platform/FolderItem.h"

// How long add-ons may take, in milliseconds; tests shorten them.
struct AddonTimeouts {
  int32_t queryMs = 10000;          // the information query at start-up
  int32_t importMs = 30 * 60 * 1000;  // an import run; the user may cancel it sooner
};
AddonTimeouts& gAddonTimeouts();

// The add-on folder, $XDG_DATA_HOME/Zelvo/Add-On. Zelvo never creates it.
fw::FolderItem AddonFolder();

// Field n (from 1) of an information line: the text between the (n-1)-th and the n-th
// comma; "" when the line has fewer fields.
std::string AddonInfoField(const std::string& line, int n);
// The line of an information query's output: the text before the first CR LF, else
// before the first LF, else before the first CR; output without a line break whole.
std::string AddonFirstLine(const std::string& output);
// The line standing for an add-on whose query failed.
std::string AddonFallbackLine(const std::string& name);

// An add-on found by its menu caption, or the message saying which level is missing.
struct AddonProgram {
  fw::FolderItem program;
  std::string message;  // "" when found
};
// `levelSuffixes` gives the import's messages, which name the missing level.
AddonProgram LocateAddon(const std::string& name, bool levelSuffixes);

// Exit codes the way add-on authors know them from a shell.
std::string AddonCodeText(int code);

// A private folder for one run's temporary files, removed with everything in it on
// every way out.
class AddonRunFolder {
 public:
  AddonRunFolder();
  ~AddonRunFolder();
  AddonRunFolder(const AddonRunFolder&) = delete;
  AddonRunFolder& operator=(const AddonRunFolder&) = delete;
  const fw::FolderItem& Folder() const { return folder_; }

 private:
  fw::FolderItem folder_;
};
