#pragma once
// The kinds of file the program opens and creates. Built once at start-up, before the
// application object exists; the open dialogs filter with these entries, and a file
// created as one of them gets its Mac type and creator.
#include <string>
#include <vector>

#include "platform/FileType.h"

namespace fw {
class FolderItem;
}

namespace FileTypes {

extern fw::FileType pPrefFile;  // the binary files in the preferences folder
extern fw::FileType pList;      // list documents
extern fw::FileType pAnyFile;   // any file
extern fw::FileType pTextFile;  // text to import

void Initialize();
// The entry of that name, ignoring letter case ("prefFile" finds "PrefFile"); nullptr
// when there is none.
const fw::FileType* Find(const std::string& name);
// Gives a newly created file the entry's Mac type and creator.
bool SetFileType(fw::FolderItem& file, const fw::FileType& type);

}  // namespace FileTypes
