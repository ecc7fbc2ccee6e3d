#pragma once
// File names and the Mac attributes of files: splitting a name into body and
// extension, adding the list-document extension when the preferences ask for it, the
// creator and type of a saved document, and whether a file is a list document.
#include <string>

namespace fw {
class FolderItem;
}

// The name without a final "txt" extension; any other name unchanged.
std::string gExtractBody(const std::string& name);
// Splits at the last "."; a last field that is empty or all digits is no extension.
void gExtractBodyAndExtn(const std::string& name, std::string& body, std::string& extension);
// The name with "." and extension added when gPref(45) asks for it and it has none.
std::string gFileAddExt(const std::string& name, const std::string& extension);
// The same rule applied to a file on disk. A name already taken is never replaced: the
// file then stays as it is. True when the file was renamed; file then names it anew,
// so the caller can follow the document to its new name.
bool gFileAddExtF(fw::FolderItem& file, const std::string& extension);
// Gives the file the list creator and the Mac type, keeping its creation and
// modification dates. A file system that refuses leaves the file as it was.
void gFileAddCT(fw::FolderItem& file, const std::string& macType);
// Whether the file opens as a list document: by creator and type, else by the "zlv"
// extension.
bool gFileMatch(const fw::FolderItem& file, const std::string& creator, const std::string& macType);
// The absolute path stored in an alias record, or the record itself when none is found.
std::string gAbsPath_ex(const std::string& record);
