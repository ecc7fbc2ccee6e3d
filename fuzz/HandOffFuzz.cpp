// The message a second launch hands over: what is read is at most the limit of absolute
// paths, and encodes to a message that reads back as the same paths.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/SingleInstance.h"
#include "support/FuzzShell.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string message(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> documents;
  if (!fw::DecodeHandOff(message, documents)) return 0;
  fuzz::Check(documents.size() <= fw::kMaxHandOffDocuments, "more documents than a launch hands over");
  for (const std::string& path : documents)
    fuzz::Check(!path.empty() && path[0] == '/', "a relative path was taken");
  std::vector<std::string> back;
  fuzz::Check(fw::DecodeHandOff(fw::EncodeHandOff(documents), back) && back == documents,
              "the documents read back changed");
  return 0;
}
