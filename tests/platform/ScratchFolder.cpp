/*
 * Gives fixture tests a way to write a file of given bytes under the scratch folder and read any
 * file back whole, both in binary mode.
 */
#include "platform/ScratchFolder.h"

#include <fstream>
#include <iterator>

namespace zelvotest {

fw::FolderItem ScratchFolder::MakeFile(const std::string& name, const std::string& bytes) {
  fw::FolderItem file(dir.AbsolutePath() + "/" + name);  // name may hold sub-folders
  // The temporary stream closes at the end of this statement, so the bytes are on disk before the
  // file is returned.
  std::ofstream(file.AbsolutePath(), std::ios::binary) << bytes;
  return file;
}

std::string ScratchFolder::Contents(const fw::FolderItem& file) {
  std::ifstream in(file.AbsolutePath(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace zelvotest
