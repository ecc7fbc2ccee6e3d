#pragma once
// The folder where one document window keeps the snapshot files of its operation log:
// the text history of an edited cell, all cells, all columns and rows. Records carry
// the absolute path of their file, so names only have to be unique, never parsed.
//
// The folder lies in the temporary folder, is made private to the user, and holds only
// this window's files, so closing one window never touches another's snapshots even
// when both were opened within the same second. The window holds a lock on it for as
// long as it keeps it, which no run's start-up takes for a leftover's.
#include <string>

#include "platform/FolderItem.h"
#include "platform/FolderLock.h"
#include "platform/System.h"

// The messages of the snapshot code, shown in a plain message box; an operation whose
// snapshot could not be written is not made.
extern const char* const kTempFolderFailed;     // "Can not Create Temp Folder."
extern const char* const kTempFileFailed;       // "Can not Create Temp File."
extern const char* const kTempStreamFailed;     // "Can not Create Temp Stream."
extern const char* const kTempFileOpenFailed;   // "Can not Open Temp File."
extern const char* const kTempStreamOpenFailed; // "Can not Open Temp Stream."

// Fourteen digits of local date and time, "yyyyMMddhhmmss": the start of every name
// here, so a folder and its files sort and read in the order they were made.
std::string UndoStamp(const fw::Date& when);

class UndoFolder {
 public:
  UndoFolder() = default;
  UndoFolder(const UndoFolder&) = delete;
  UndoFolder& operator=(const UndoFolder&) = delete;
  // A window that goes away without being closed leaves nothing behind either.
  ~UndoFolder() { Remove(); }

  // Makes the window's folder; when it cannot, says so (unless told to keep quiet) and
  // the window works without one.
  bool Create(bool tell = true);
  bool Exists() const;
  // The folder was made and is no longer there: something removed it behind our back.
  bool Vanished() const { return folder_.IsValid() && !Exists(); }
  const fw::FolderItem& Item() const { return folder_; }

  // A new, empty file in the folder that no other snapshot shares; invalid after
  // telling the user why there is none, or after putting the reason in `failure` for
  // the caller to tell.
  fw::FolderItem NewSnapshot(std::string* failure = nullptr) const;

  // The file a record names; invalid after telling the user when the path names none.
  static fw::FolderItem SnapshotAt(const std::string& path);

  // Deletes the folder with everything in it. Quietly does nothing when there is none.
  void Remove();

  // Whether a live window keeps the folder, whatever its name says of the run.
  static bool Held(const fw::FolderItem& folder) { return fw::FolderLock::IsHeld(folder); }

 private:
  fw::FolderItem folder_;
  fw::FolderLock lock_;  // held while this window keeps the folder
};
