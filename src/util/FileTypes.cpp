/*
 * The four file-kind entries that Initialize fills, a case-blind lookup over them, and a helper
 * that stamps a file with one entry's Mac type and creator.
 */
#include "util/FileTypes.h"

#include "platform/FolderItem.h"
#include "platform/Strings.h"

namespace FileTypes {

fw::FileType pPrefFile;
fw::FileType pList;
fw::FileType pAnyFile;
fw::FileType pTextFile;

void Initialize() {
  pPrefFile = {"PrefFile", "", "pref", "vJq5"};
  pList = {"List", ".zlv", "Zelv", "vJq5"};
  pAnyFile = {"anyFile", "", "????", "????"};
  pTextFile = {"textFile", ".asc;.ascii;.text;.txt;.csv", "TEXT", "****"};
}

const fw::FileType* Find(const std::string& name) {
  for (const fw::FileType* type : {&pPrefFile, &pList, &pAnyFile, &pTextFile})
    if (!type->Name.empty() && fw::EqualText(type->Name, name)) return type;
  return nullptr;
}

bool SetFileType(fw::FolderItem& file, const fw::FileType& type) {
  // Both setters run even when the type is refused, so the creator is still tried; the result is
  // true only when both succeed.
  bool typed = file.SetMacType(type.MacType);
  return file.SetMacCreator(type.MacCreator) && typed;
}

}  // namespace FileTypes
