#pragma once
// The folders the program keeps its files in, after the desktop's conventions, and the
// making of private temporary folders and files.
#include <string>

#include "platform/FolderItem.h"

namespace fw {
namespace SpecialFolder {

FolderItem Preferences();         // $XDG_CONFIG_HOME, else ~/.config
FolderItem ApplicationSupport();  // $XDG_DATA_HOME, else ~/.local/share
FolderItem State();               // $XDG_STATE_HOME, else ~/.local/state
FolderItem Temporary();           // $TMPDIR, else /tmp
FolderItem Home();
FolderItem Documents();
FolderItem Desktop();

}  // namespace SpecialFolder

// A new folder only this user can enter, inside the temporary folder; invalid on failure.
FolderItem MakeTemporaryFolder(const std::string& prefix);
// A new empty file that did not exist before, inside the given folder (the temporary
// folder when none is given); invalid on failure.
FolderItem MakeTemporaryFile(const std::string& prefix, const FolderItem& folder = FolderItem());

}  // namespace fw
