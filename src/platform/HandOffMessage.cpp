#include "platform/HandOffMessage.h"

#include <algorithm>
#include <cstring>

namespace fw {

namespace {

constexpr char kMagic[] = "zelvo-open-4";
// The fields before the documents: the magic, the counts, the start-up id and the
// launch's time.
constexpr size_t kHeadFields = 5;
constexpr size_t kTimeDigits = 10;
// The digits of a message's count of documents and of the messages that follow it.
constexpr size_t kCountDigits = 4;
constexpr size_t kMaxFollowing = 9999;

bool Absolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

bool ReadNumber(const std::string& digits, size_t& number) {
  if (digits.empty() || digits.size() > kCountDigits || digits.find_first_not_of("0123456789") != std::string::npos)
    return false;
  number = std::stoul(digits);
  return true;
}

}  // namespace

std::string EncodeHandOff(const std::vector<std::string>& documents, size_t following,
                          const std::string& startupId, uint32_t launchTime) {
  // NUL ends every field: it is the one byte no path can hold. The count after the
  // magic tells a whole message from one whose sender died halfway.
  std::string message = kMagic;
  message += '\0';
  message += std::to_string(documents.size());
  message += '\0';
  message += std::to_string(following);
  message += '\0';
  if (startupId.size() <= kMaxStartupIdBytes && startupId.find('\0') == std::string::npos) message += startupId;
  message += '\0';
  message += std::to_string(launchTime);
  message += '\0';
  for (const auto& d : documents) {
    message += d;
    message += '\0';
  }
  return message;
}

bool DecodeHandOff(const std::string& message, std::vector<std::string>& documents, size_t* following,
                   std::string* startupId, uint32_t* launchTime) {
  documents.clear();
  if (message.size() > kMaxHandOffBytes) return false;
  std::vector<std::string> fields;
  size_t start = 0;
  while (start < message.size()) {
    size_t end = message.find('\0', start);
    if (end == std::string::npos) return false;  // cut short
    if (fields.size() > kMaxHandOffDocuments + kHeadFields) return false;
    fields.push_back(message.substr(start, end - start));
    start = end + 1;
  }
  size_t count = 0, after = 0;
  if (fields.size() < kHeadFields || fields[0] != kMagic || !ReadNumber(fields[1], count) ||
      !ReadNumber(fields[2], after) || fields[3].size() > kMaxStartupIdBytes || fields[4].empty() ||
      fields[4].size() > kTimeDigits || fields[4].find_first_not_of("0123456789") != std::string::npos ||
      std::stoull(fields[4]) > UINT32_MAX)
    return false;
  if (count != fields.size() - kHeadFields || count > kMaxHandOffDocuments) return false;
  // The running program has another current folder: a relative name would be read
  // against it and name some other file.
  if (!std::all_of(fields.begin() + kHeadFields, fields.end(), Absolute)) return false;
  documents.assign(fields.begin() + kHeadFields, fields.end());
  if (following) *following = after;
  if (startupId) *startupId = fields[3];
  if (launchTime) *launchTime = static_cast<uint32_t>(std::stoull(fields[4]));
  return true;
}

HandOffReader::State HandOffReader::Fail() {
  part_.clear();
  part_.shrink_to_fit();
  documents_.clear();
  documents_.shrink_to_fit();
  return state_ = State::Foreign;
}

HandOffReader::State HandOffReader::Add(const char* data, size_t size) {
  if (state_ != State::Reading) return state_;
  if (size > kMaxHandOffTotalBytes - total_) return Fail();
  total_ += size;
  part_.append(data, size);
  for (;;) {
    // Each byte is looked at once here: a message that comes a few bytes at a time
    // costs no more than one that comes whole.
    while (needed_ == 0 || fields_ < needed_) {
      const void* end = std::memchr(part_.data() + scanned_, '\0', part_.size() - scanned_);
      if (!end) {
        scanned_ = part_.size();
        break;
      }
      scanned_ = static_cast<size_t>(static_cast<const char*>(end) - part_.data()) + 1;
      if (++fields_ < 3 || needed_ != 0) continue;
      // The head: the magic, the count of documents and of the messages that follow.
      const size_t magic = part_.find('\0');
      const size_t count = part_.find('\0', magic + 1);
      size_t documents = 0, following = 0;
      if (part_.compare(0, magic, kMagic) != 0 || magic != sizeof kMagic - 1 ||
          !ReadNumber(part_.substr(magic + 1, count - magic - 1), documents) ||
          !ReadNumber(part_.substr(count + 1, scanned_ - count - 2), following) ||
          documents > kMaxHandOffDocuments)
        return Fail();
      // Each message counts one less to come than the one before it.
      if (!first_ && following + 1 != following_) return Fail();
      needed_ = kHeadFields + documents;
    }
    if (needed_ == 0 || fields_ < needed_) return part_.size() > kMaxHandOffBytes ? Fail() : state_;
    std::vector<std::string> documents;
    size_t following = 0;
    std::string startupId;
    uint32_t launchTime = 0;
    if (!DecodeHandOff(part_.substr(0, scanned_), documents, &following, &startupId, &launchTime)) return Fail();
    if (first_) {
      startupId_ = startupId;
      launchTime_ = launchTime;
    }
    documents_.insert(documents_.end(), documents.begin(), documents.end());
    first_ = false;
    following_ = following;
    part_.erase(0, scanned_);
    scanned_ = fields_ = needed_ = 0;
    if (following_ == 0) {
      part_.clear();
      return state_ = State::Whole;
    }
  }
}

bool SplitHandOff(const std::vector<std::string>& documents, std::vector<std::vector<std::string>>& handOffs,
                  size_t maxBytes, size_t maxTotalBytes, const std::string& startupId, uint32_t launchTime) {
  handOffs.clear();
  const std::string id = startupId.size() <= kMaxStartupIdBytes ? startupId : "";
  // What every message spends besides its paths: the magic, at most four digits of each
  // count, the start-up id, the time's digits, and their ends.
  const size_t frame = sizeof kMagic + 2 * (kCountDigits + 1) + id.size() + 1 + kTimeDigits + 1;
  if (frame > maxBytes || frame > maxTotalBytes) return false;
  // The documents of each message, then the messages of each hand-off.
  std::vector<std::vector<std::string>> parts(1);
  std::vector<size_t> partBytes(1, frame);
  for (const std::string& d : documents) {
    const size_t need = d.size() + 1;
    if (frame + need > maxBytes || frame + need > maxTotalBytes) return false;
    if (parts.back().size() == kMaxHandOffDocuments || partBytes.back() + need > maxBytes) {
      parts.emplace_back();
      partBytes.push_back(frame);
    }
    parts.back().push_back(d);
    partBytes.back() += need;
  }
  std::vector<size_t> firsts;  // the first part of each hand-off
  size_t bytes = 0;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (firsts.empty() || bytes + partBytes[i] > maxTotalBytes || i - firsts.back() > kMaxFollowing) {
      firsts.push_back(i);
      bytes = 0;
    }
    bytes += partBytes[i];
  }
  firsts.push_back(parts.size());
  for (size_t h = 0; h + 1 < firsts.size(); ++h) {
    std::vector<std::string>& messages = handOffs.emplace_back();
    for (size_t i = firsts[h]; i < firsts[h + 1]; ++i) messages.push_back(EncodeHandOff(parts[i], firsts[h + 1] - i - 1, id, launchTime));
  }
  return true;
}

}  // namespace fw
