#include "platform/HandOffMessage.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

namespace fw {

namespace {

// Every form's magic is the family's name and its version; a magic of the family that
// names no form read here is a later build's.
constexpr std::string_view kFamily = "zelvo-open-";
constexpr size_t kVersionDigits = 4;
constexpr char kCurrentMagic[] = "zelvo-open-4";
constexpr char kPreviousMagic[] = "zelvo-open-3";
static_assert(sizeof kCurrentMagic == sizeof kPreviousMagic);
// The fields before the documents: the magic and the counts, then in the current form
// the start-up id and the launch's time.
constexpr size_t kCurrentHeadFields = 5;
constexpr size_t kPreviousHeadFields = 3;
constexpr size_t kTimeDigits = 10;
// The digits of a message's count of documents and of the messages that follow it.
constexpr size_t kCountDigits = 4;
constexpr size_t kMaxFollowing = 9999;

const char* Magic(HandOffForm form) { return form == HandOffForm::Current ? kCurrentMagic : kPreviousMagic; }

size_t HeadFields(HandOffForm form) {
  return form == HandOffForm::Current ? kCurrentHeadFields : kPreviousHeadFields;
}

std::optional<HandOffForm> FormOf(std::string_view magic) {
  for (const HandOffForm form : kHandOffForms)
    if (magic == Magic(form)) return form;
  return std::nullopt;
}

bool OfTheFamily(std::string_view magic) {
  if (!magic.starts_with(kFamily)) return false;
  const std::string_view version = magic.substr(kFamily.size());
  return !version.empty() && version.size() <= kVersionDigits &&
         version.find_first_not_of("0123456789") == std::string_view::npos;
}

bool Absolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

// A number as the sender writes it: its digits, no sign, no leading zero.
bool ReadNumber(std::string_view digits, size_t maxDigits, uint64_t& number) {
  if (digits.empty() || digits.size() > maxDigits || digits.find_first_not_of("0123456789") != std::string_view::npos ||
      (digits.size() > 1 && digits.front() == '0'))
    return false;
  number = std::stoull(std::string(digits));
  return true;
}

}  // namespace

std::string StartupIdSent(const std::string& startupId) {
  return startupId.size() <= kMaxStartupIdBytes && startupId.find('\0') == std::string::npos ? startupId : "";
}

std::string EncodeHandOff(const std::vector<std::string>& documents, size_t following,
                          const std::string& startupId, uint32_t launchTime, HandOffForm form) {
  // NUL ends every field: it is the one byte no path can hold. The count after the
  // magic tells a whole message from one whose sender died halfway.
  std::string message = Magic(form);
  message += '\0';
  message += std::to_string(documents.size());
  message += '\0';
  message += std::to_string(following);
  message += '\0';
  if (form == HandOffForm::Current) {
    message += StartupIdSent(startupId);
    message += '\0';
    message += std::to_string(launchTime);
    message += '\0';
  }
  for (const auto& d : documents) {
    message += d;
    message += '\0';
  }
  return message;
}

bool DecodeHandOff(const std::string& message, std::vector<std::string>& documents, size_t* following,
                   std::string* startupId, uint32_t* launchTime, HandOffForm* form) {
  documents.clear();
  if (message.size() > kMaxHandOffBytes) return false;
  std::vector<std::string> fields;
  size_t start = 0;
  while (start < message.size()) {
    size_t end = message.find('\0', start);
    if (end == std::string::npos) return false;  // cut short
    if (fields.size() > kMaxHandOffDocuments + kCurrentHeadFields) return false;
    fields.push_back(message.substr(start, end - start));
    start = end + 1;
  }
  const std::optional<HandOffForm> read = fields.empty() ? std::nullopt : FormOf(fields[0]);
  if (!read) return false;
  const bool current = *read == HandOffForm::Current;
  const size_t head = HeadFields(*read);
  uint64_t count = 0, after = 0, time = 0;
  if (fields.size() < head || !ReadNumber(fields[1], kCountDigits, count) ||
      !ReadNumber(fields[2], kCountDigits, after))
    return false;
  if (current && (fields[3].size() > kMaxStartupIdBytes || !ReadNumber(fields[4], kTimeDigits, time) ||
                  time > UINT32_MAX))
    return false;
  if (count != fields.size() - head || count > kMaxHandOffDocuments) return false;
  // The running program has another current folder: a relative name would be read
  // against it and name some other file.
  if (!std::all_of(fields.begin() + static_cast<std::ptrdiff_t>(head), fields.end(), Absolute)) return false;
  documents.assign(fields.begin() + static_cast<std::ptrdiff_t>(head), fields.end());
  if (following) *following = after;
  if (startupId) *startupId = current ? fields[3] : "";
  if (launchTime) *launchTime = static_cast<uint32_t>(time);
  if (form) *form = *read;
  return true;
}

HandOffReader::State HandOffReader::Fail(State state) {
  part_.clear();
  part_.shrink_to_fit();
  documents_.clear();
  documents_.shrink_to_fit();
  startupId_.clear();
  launchTime_ = 0;
  return state_ = state;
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
      if (++fields_ == 1) {
        // The magic, told as soon as it is whole, so that the sender of a form not read
        // here hears so before it sends the rest.
        const std::string_view magic(part_.data(), scanned_ - 1);
        const std::optional<HandOffForm> form = FormOf(magic);
        if (!form) return Fail(first_ && OfTheFamily(magic) ? State::OtherForm : State::Foreign);
        // A sender writes every message of a hand-off in one form.
        if (!first_ && *form != form_) return Fail();
        form_ = *form;
        continue;
      }
      if (fields_ < 3 || needed_ != 0) continue;
      // The rest of the head: the count of documents and of the messages that follow.
      const std::string_view head(part_.data(), scanned_ - 1);
      const size_t count = head.find('\0') + 1;
      const size_t after = head.find('\0', count) + 1;
      uint64_t documents = 0, following = 0;
      if (!ReadNumber(head.substr(count, after - 1 - count), kCountDigits, documents) ||
          !ReadNumber(head.substr(after), kCountDigits, following) || documents > kMaxHandOffDocuments)
        return Fail();
      // Each message counts one less to come than the one before it.
      if (!first_ && following + 1 != following_) return Fail();
      needed_ = HeadFields(form_) + documents;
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
                  size_t maxBytes, size_t maxTotalBytes, const std::string& startupId, uint32_t launchTime,
                  HandOffForm form) {
  handOffs.clear();
  const std::string id = StartupIdSent(startupId);
  // What every message spends besides its paths: the magic, at most four digits of each
  // count, the start-up id and the time's digits where the form has them, and their ends.
  const size_t frame = sizeof kCurrentMagic + 2 * (kCountDigits + 1) +
                       (form == HandOffForm::Current ? id.size() + 1 + kTimeDigits + 1 : 0);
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
    for (size_t i = firsts[h]; i < firsts[h + 1]; ++i) messages.push_back(EncodeHandOff(parts[i], firsts[h + 1] - i - 1, id, launchTime, form));
  }
  return true;
}

}  // namespace fw
