#pragma once
// A named kind of file for the open and save dialogs: extensions separated by ";"
// (with or without the leading dot), and the Mac type and creator it stands for.
#include <string>
#include <vector>

namespace fw {

struct FileType {
  std::string Name;
  std::string Extensions;  // ".zlv;.txt"
  std::string MacType;
  std::string MacCreator;

  std::vector<std::string> ExtensionList() const;  // lower case, without dots
  // Whether an open dialog filtered by this type offers the file: its Mac type matches,
  // or its name ends in one of the extensions; the type "????" offers every file.
  bool Accepts(const std::string& path) const;
};

}  // namespace fw
