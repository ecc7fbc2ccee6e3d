#include "prefs/PrefFolder.h"

#include "platform/AtomicFile.h"
#include "platform/Dialogs.h"
#include "platform/SpecialFolder.h"
#include "util/FileTypes.h"
#include "util/Globals.h"

fw::FolderItem PrefFolder() { return fw::SpecialFolder::Preferences().Child(gPrefName); }

void ShowPrefFileNotSaved(const std::string& name, const std::string& reason) {
  fw::MsgBox("「" + name + "」を保存できませんでした。" + (reason.empty() ? "" : "\n" + reason));
}

bool SavePrefFolderFile(const std::string& name, std::string_view bytes) {
  fw::FolderItem file = PrefFolder().Child(name);
  const fw::FileResult written = fw::AtomicFile::WriteFile(file, bytes);
  if (!written) {
    ShowPrefFileNotSaved(name, written.message);
    return false;
  }
  // The replacement is a new file: type and creator go on after it is in place. A file
  // system without extended attributes keeps the file without them.
  FileTypes::SetFileType(file, FileTypes::pPrefFile);
  return true;
}
