// What a second launch hands over: a message read is at most the limit of absolute
// paths and writes back, in the form it came in, as the very bytes read, and the running
// program reads the same from it; what a launch puts in a message, in either form, comes
// out as it was put in; the bytes of a connection, however they are cut as they arrive,
// read as the same hand-off within its bounds; split for sending under any limits of
// bytes, in either form, the documents go in hand-offs that stay within them and read
// back, in order, as them, with the launch's start-up id and time where the form has them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/HandOffMessage.h"
#include "support/FuzzShell.h"

namespace {

// What a launch hands over, or what the running program read of it.
struct Launch {
  std::vector<std::string> documents;
  std::string startupId;
  uint32_t launchTime = 0;
  bool operator==(const Launch&) const = default;
};

// The connection's bytes as the running program reads them, in pieces of `piece` bytes.
fw::HandOffReader::State ReadInPieces(const std::string& bytes, size_t piece, Launch& read) {
  fw::HandOffReader reader;
  for (size_t at = 0; at < bytes.size() && reader.Current() == fw::HandOffReader::State::Reading; at += piece)
    reader.Add(bytes.data() + at, std::min(piece, bytes.size() - at));
  read = {reader.Documents(), reader.StartupId(), reader.LaunchTime()};
  return reader.Current();
}

// A launch made of the input's bytes, whatever they are: the time of the first four,
// the start-up id up to the next NUL (at most one byte past what a launch sends), and
// as documents the absolute names of the fields after it.
Launch MadeOf(const std::string& bytes) {
  Launch launch;
  if (bytes.size() >= sizeof launch.launchTime) std::memcpy(&launch.launchTime, bytes.data(), sizeof launch.launchTime);
  size_t at = std::min(bytes.size(), sizeof launch.launchTime);
  const size_t idEnd = std::min({bytes.find('\0', at), bytes.size(), at + fw::kMaxStartupIdBytes + 1});
  launch.startupId = bytes.substr(at, idEnd - at);
  for (at = idEnd + 1; at <= bytes.size() && launch.documents.size() < fw::kMaxHandOffDocuments;) {
    const size_t end = std::min(bytes.find('\0', at), bytes.size());
    launch.documents.push_back("/" + bytes.substr(at, end - at));
    at = end + 1;
  }
  return launch;
}

// What a message in the form carries of the launch: a start-up id longer than a launch
// sends is left out, and the previous form has neither id nor time.
Launch Carried(const Launch& launch, fw::HandOffForm form) {
  if (form != fw::HandOffForm::Current) return {launch.documents, "", 0};
  return {launch.documents, launch.startupId.size() <= fw::kMaxStartupIdBytes ? launch.startupId : "",
          launch.launchTime};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  // The same bytes read whole and a few at a time.
  Launch whole, pieces;
  const auto state = ReadInPieces(bytes, bytes.size() + 1, whole);
  fuzz::Check(ReadInPieces(bytes, 1 + size % 7, pieces) == state && pieces == whole,
              "the hand-off read depends on how its bytes arrived");
  for (const std::string& path : whole.documents)
    fuzz::Check(!path.empty() && path[0] == '/', "a relative path was taken");
  if (state == fw::HandOffReader::State::Foreign || state == fw::HandOffReader::State::OtherForm)
    fuzz::Check(whole == Launch{}, "a hand-off not read kept what it said");

  // A message read writes back as the bytes it was read from, and the running program
  // reads the same launch from them.
  Launch read;
  size_t following = 0;
  fw::HandOffForm form = fw::HandOffForm::Current;
  if (fw::DecodeHandOff(bytes, read.documents, &following, &read.startupId, &read.launchTime, &form)) {
    fuzz::Check(bytes.size() <= fw::kMaxHandOffBytes, "a message longer than the receiver takes was read");
    fuzz::Check(read.documents.size() <= fw::kMaxHandOffDocuments, "more documents than a launch hands over");
    for (const std::string& path : read.documents)
      fuzz::Check(!path.empty() && path[0] == '/', "a relative path was taken");
    fuzz::Check(fw::EncodeHandOff(read.documents, following, read.startupId, read.launchTime, form) == bytes,
                "what was read does not write back as the bytes it was read from");
    fuzz::Check(state == (following == 0 ? fw::HandOffReader::State::Whole : fw::HandOffReader::State::Reading) &&
                    whole.documents == read.documents,
                "the running program read the message otherwise");
    if (following == 0) fuzz::Check(whole == read, "the running program read another start-up id or time");
  }

  // What a launch puts in a message comes out as it was put in, in either form, and so
  // does what it puts in the hand-offs it splits its documents into. The input's length
  // picks small limits, so that short inputs split into many messages and hand-offs.
  const Launch launch = MadeOf(bytes);
  const size_t small = size_t{16} + size % 64;
  for (const fw::HandOffForm put : fw::kHandOffForms) {
    const Launch carried = Carried(launch, put);
    const std::string message = fw::EncodeHandOff(launch.documents, size % 3, launch.startupId, launch.launchTime, put);
    if (message.size() <= fw::kMaxHandOffBytes) {
      Launch back;
      size_t followingBack = 0;
      fw::HandOffForm formBack = fw::HandOffForm::Current;
      fuzz::Check(fw::DecodeHandOff(message, back.documents, &followingBack, &back.startupId, &back.launchTime,
                                    &formBack) &&
                      back == carried && followingBack == size % 3 && formBack == put,
                  "what was put in a message came out otherwise");
    }
    for (const auto& [limit, total] : {std::pair{fw::kMaxHandOffBytes, fw::kMaxHandOffTotalBytes},
                                       std::pair{small, fw::kMaxHandOffTotalBytes},
                                       std::pair{small, small + size % 200}}) {
      std::vector<std::vector<std::string>> handOffs;
      if (!fw::SplitHandOff(launch.documents, handOffs, limit, total, launch.startupId, launch.launchTime, put)) {
        // No document of a launch is near the receiver's own limits.
        fuzz::Check(limit != fw::kMaxHandOffBytes, "a launch's documents could not be split");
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
        Launch back;
        fuzz::Check(ReadInPieces(connection, 1 + size % 5000, back) == fw::HandOffReader::State::Whole,
                    "a hand-off does not read back");
        fuzz::Check(back.startupId == carried.startupId && back.launchTime == carried.launchTime,
                    "a hand-off lost the launch's start-up id or time");
        joined.insert(joined.end(), back.documents.begin(), back.documents.end());
      }
      fuzz::Check(joined == launch.documents, "the hand-offs do not read back as the documents");
    }
  }
  return 0;
}
