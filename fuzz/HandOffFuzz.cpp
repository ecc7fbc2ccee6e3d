// The message a second launch hands over: what is read is at most the limit of absolute
// paths, and encodes to a message that reads back as the same paths; split for sending
// under any limit of bytes, its parts stay within it and read back, in order, as them.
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
  fuzz::Check(message.size() <= fw::kMaxHandOffBytes, "a message longer than the receiver takes was read");
  fuzz::Check(documents.size() <= fw::kMaxHandOffDocuments, "more documents than a launch hands over");
  for (const std::string& path : documents)
    fuzz::Check(!path.empty() && path[0] == '/', "a relative path was taken");
  std::vector<std::string> back;
  fuzz::Check(fw::DecodeHandOff(fw::EncodeHandOff(documents), back) && back == documents,
              "the documents read back changed");

  // The input's length picks a small limit, so that short inputs split into many parts.
  for (const size_t limit : {fw::kMaxHandOffBytes, size_t{16} + size % 64}) {
    std::vector<std::string> messages;
    if (!fw::SplitHandOff(documents, messages, limit)) {
      // Whatever was read as one message fits the receiver's own limit.
      fuzz::Check(limit != fw::kMaxHandOffBytes, "documents read from one message could not be split");
      continue;
    }
    std::vector<std::string> joined;
    for (const std::string& part : messages) {
      fuzz::Check(part.size() <= limit, "a part is longer than its limit");
      fuzz::Check(fw::DecodeHandOff(part, back), "a part does not read back");
      joined.insert(joined.end(), back.begin(), back.end());
    }
    fuzz::Check(joined == documents, "the parts do not read back as the documents");
  }
  return 0;
}
