#include "history/UndoFolder.h"

#include <cstdio>

#include "history/UndoLeftovers.h"
#include "platform/Dialogs.h"
#include "platform/SpecialFolder.h"

const char* const kTempFolderFailed = "Can not Create Temp Folder.";
const char* const kTempFileFailed = "Can not Create Temp File.";
const char* const kTempStreamFailed = "Can not Create Temp Stream.";
const char* const kTempFileOpenFailed = "Can not Open Temp File.";
const char* const kTempStreamOpenFailed = "Can not Open Temp Stream.";

std::string UndoStamp(const fw::Date& when) {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d%02d", when.Year, when.Month, when.Day,
                when.Hour, when.Minute, when.Second);
  return stamp;
}

bool UndoFolder::Create(bool tell) {
  lock_.Release();
  // The run and the stamp keep the folder recognisable; the random tail keeps it ours alone.
  folder_ = fw::MakeTemporaryFolder(UndoFolderPrefix() + UndoStamp(fw::Date::Now()) + "-");
  if (!Exists()) {
    folder_ = fw::FolderItem();
    if (tell) fw::MsgBox(kTempFolderFailed);
    return false;
  }
  // The name tells which run made the folder, and a run that reads as ended may still be
  // going (seen from another time namespace its start reads otherwise): the lock, which
  // the system lets go with the process, tells for certain. A file system without locks
  // leaves the name alone to tell.
  lock_.Take(folder_);
  return true;
}

bool UndoFolder::Exists() const { return folder_.IsValid() && folder_.Directory(); }

fw::FolderItem UndoFolder::NewSnapshot(std::string* failure) const {
  auto fail = [failure](const char* message) {
    if (failure) *failure = message;
    else fw::MsgBox(message);
    return fw::FolderItem();
  };
  if (!Exists()) return fail(kTempFileFailed);
  fw::FolderItem file = fw::MakeTemporaryFile(UndoStamp(fw::Date::Now()) + "-", folder_);
  if (!file.IsValid()) return fail(kTempStreamFailed);
  return file;
}

fw::FolderItem UndoFolder::SnapshotAt(const std::string& path) {
  fw::FolderItem file = path.empty() ? fw::FolderItem() : fw::FolderItem(path);
  if (!file.IsValid()) fw::MsgBox(kTempFileOpenFailed);
  return file;
}

void UndoFolder::Remove() {
  if (!folder_.IsValid()) return;
  fw::DeleteTree(folder_);
  folder_ = fw::FolderItem();
  lock_.Release();
}
