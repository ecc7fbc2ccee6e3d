// What a second launch hands over: a message read is at most the limit of absolute
// paths, and encodes to a message that reads back as the same paths; the bytes of a
// connection, however they are cut as they arrive, read as the same hand-off within its
// bounds; split for sending under any limits of bytes, the documents go in hand-offs
// that stay within them and read back, in order, as them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/HandOffMessage.h"
#include "support/FuzzShell.h"

namespace {

// The connection's bytes as the running program reads them, in pieces of `piece` bytes.
fw::HandOffReader::State ReadInPieces(const std::string& bytes, size_t piece, std::vector<std::string>& documents) {
  fw::HandOffReader reader;
  for (size_t at = 0; at < bytes.size() && reader.Current() == fw::HandOffReader::State::Reading; at += piece)
    reader.Add(bytes.data() + at, std::min(piece, bytes.size() - at));
  documents = reader.Documents();
  return reader.Current();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  // The same bytes read whole and a few at a time.
  std::vector<std::string> whole, pieces;
  const auto state = ReadInPieces(bytes, bytes.size() + 1, whole);
  fuzz::Check(ReadInPieces(bytes, 1 + size % 7, pieces) == state && pieces == whole,
              "the hand-off read depends on how its bytes arrived");
  for (const std::string& path : whole) fuzz::Check(!path.empty() && path[0] == '/', "a relative path was taken");
  if (state == fw::HandOffReader::State::Foreign) fuzz::Check(whole.empty(), "a foreign hand-off kept documents");

  std::vector<std::string> documents;
  size_t following = 0;
  std::string startupId;
  uint32_t launchTime = 0;
  if (!fw::DecodeHandOff(bytes, documents, &following, &startupId, &launchTime)) return 0;
  fuzz::Check(bytes.size() <= fw::kMaxHandOffBytes, "a message longer than the receiver takes was read");
  fuzz::Check(documents.size() <= fw::kMaxHandOffDocuments, "more documents than a launch hands over");
  for (const std::string& path : documents)
    fuzz::Check(!path.empty() && path[0] == '/', "a relative path was taken");
  std::vector<std::string> back;
  size_t followingBack = 0;
  std::string idBack;
  uint32_t timeBack = 0;
  fuzz::Check(fw::DecodeHandOff(fw::EncodeHandOff(documents, following, startupId, launchTime), back, &followingBack,
                                &idBack, &timeBack) &&
                  back == documents && followingBack == following && idBack == startupId && timeBack == launchTime,
              "the documents read back changed");

  // The input's length picks small limits, so that short inputs split into many
  // messages and hand-offs.
  const size_t small = size_t{16} + size % 64;
  for (const auto& [limit, total] : {std::pair{fw::kMaxHandOffBytes, fw::kMaxHandOffTotalBytes},
                                     std::pair{small, fw::kMaxHandOffTotalBytes},
                                     std::pair{small, small + size % 200}}) {
    std::vector<std::vector<std::string>> handOffs;
    if (!fw::SplitHandOff(documents, handOffs, limit, total, startupId, launchTime)) {
      // Whatever was read as one message fits the receiver's own limits.
      fuzz::Check(limit != fw::kMaxHandOffBytes, "documents read from one message could not be split");
      continue;
    }
    std::vector<std::string> joined;
    for (const auto& messages : handOffs) {
      std::string connection;
      for (const std::string& part : messages) {
        fuzz::Check(part.size() <= limit, "a part is longer than its limit");
        connection += part;
      }
      fuzz::Check(connection.size() <= total, "a hand-off is longer than its limit");
      fuzz::Check(ReadInPieces(connection, 1 + size % 5000, back) == fw::HandOffReader::State::Whole,
                  "a hand-off does not read back");
      joined.insert(joined.end(), back.begin(), back.end());
    }
    fuzz::Check(joined == documents, "the hand-offs do not read back as the documents");
  }
  return 0;
}
