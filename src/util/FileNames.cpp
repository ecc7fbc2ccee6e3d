/*
 * Splits file names into body and extension, and adds an extension when gPref[45] is nonzero. It
 * also sets and tests Mac creator and type codes, and pulls a path out of an alias record.
 */
#include "util/FileNames.h"

#include "platform/FolderItem.h"
#include "platform/Strings.h"
#include "util/Convert.h"
#include "util/Globals.h"

std::string gExtractBody(const std::string& name) {
  size_t dot = name.rfind('.');
  std::string last = dot == std::string::npos ? name : name.substr(dot + 1);
  // For example, "memo.TXT" gives "memo", "a.csv" stays whole, and a name that is just "txt" gives
  // the empty text.
  if (!fw::EqualText(last, "txt")) return name;
  return dot == std::string::npos ? "" : name.substr(0, dot);
}

void gExtractBodyAndExtn(const std::string& name, std::string& body, std::string& extension) {
  size_t dot = name.rfind('.');
  // An extension of digits only, or nothing after the last dot, counts as none, so "v.2" and
  // "name." stay whole as the body.
  if (dot == std::string::npos || gChkNumber(name.substr(dot + 1))) {
    body = name;
    extension.clear();
    return;
  }
  body = name.substr(0, dot);
  extension = name.substr(dot + 1);
}

std::string gFileAddExt(const std::string& name, const std::string& extension) {
  if (gPref[45] == 0) return name;
  std::string body, existing;
  gExtractBodyAndExtn(name, body, existing);
  return existing.empty() ? name + "." + extension : name;
}

bool gFileAddExtF(fw::FolderItem& file, const std::string& extension) {
  if (gPref[45] == 0) return false;
  std::string body, existing;
  gExtractBodyAndExtn(file.Name(), body, existing);
  if (!existing.empty()) return false;
  return file.Rename(file.Name() + "." + extension);
}

void gFileAddCT(fw::FolderItem& file, const std::string& macType) {
  if (fw::EqualText(file.MacCreator(), gListCre) && fw::EqualText(file.MacType(), macType)) return;
  // The dates are read before the codes change and written back afterwards, so they keep their old
  // values.
  auto created = file.CreationDate();
  auto modified = file.ModificationDate();
  file.SetMacCreator(gListCre);
  file.SetMacType(macType);
  if (created) file.SetCreationDate(*created);
  if (modified) file.SetModificationDate(*modified);
}

bool gFileMatch(const fw::FolderItem& file, const std::string& creator, const std::string& macType) {
  if (fw::EqualText(file.MacCreator(), creator) && fw::EqualText(file.MacType(), macType)) return true;
  std::string body, extension;
  gExtractBodyAndExtn(file.Name(), body, extension);
  // If the codes do not match, any name with the extension "zlv" matches, whatever creator and
  // type were asked for.
  return fw::EqualText(extension, "zlv");
}

std::string gAbsPath_ex(const std::string& record) {
  // The absolute-path item of an alias record: tag 2, then a 16-bit length below 256.
  for (size_t i = 0; i + 2 < record.size(); ++i) {
    if (record[i] != '\0' || record[i + 1] != '\x02' || record[i + 2] != '\0') continue;
    size_t length = i + 3 < record.size() ? static_cast<unsigned char>(record[i + 3]) : 0;
    // A zero length is skipped and the search goes on. A length that runs past the record's end
    // gives only what remains, and without any match the whole record comes back.
    if (length != 0) return record.substr(i + 4, length);
  }
  return record;
}
