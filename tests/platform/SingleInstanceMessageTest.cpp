// What a launch sends the running program, and the reading of it as its bytes arrive:
// what is not a whole hand-off of ours reads as nothing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/HandOffMessage.h"
#include "platform/SingleInstance.h"
#include "platform/SingleInstanceFixture.h"
#include "support/UnixSockets.h"

namespace {

using namespace zelvotest::singleinstance;
using namespace std::string_literals;

TEST(SingleInstanceTest, ALeftoverSocketIsReplacedAndForeignMessagesReadAsNothing) {
  // A program that died left its socket behind: bound, nobody listening.
  const std::string path = SocketPath("leftover.socket");
  const int fd = zelvotest::BoundSocket(path);
  ASSERT_GE(fd, 0);
  close(fd);
  fw::SingleInstance next(path);
  EXPECT_EQ(next.HandOff({"/a"}), HandOffResult::NoneRunning);
  EXPECT_TRUE(next.Listen([](const std::vector<std::string>&) {}));
  EXPECT_EQ(Launch(path, {"/a"}), HandOffResult::Taken);

  std::vector<std::string> documents;
  EXPECT_TRUE(fw::DecodeHandOff(fw::EncodeHandOff({"/a", "/b c"}), documents));
  EXPECT_EQ(documents, (std::vector<std::string>{"/a", "/b c"}));
  const std::string whole = fw::EncodeHandOff({"/a", "/b"});
  std::vector<std::string> many(1001, "/x.zlv");
  for (const std::string& foreign :
       {std::string("GET / HTTP/1.0\r\n"), std::string("zelvo-open-1"), std::string("other\0/a\0", 9),
        std::string(), std::string("zelvo-open-1\0/a\0", 16), std::string("zelvo-open-2\0001\0/a\0", 18),
        whole.substr(0, whole.size() - 3),                  // the sender died after "/a"
        fw::EncodeHandOff({"/a", "relative.zlv"}),          // read against our folder
        fw::EncodeHandOff({"/a", ""}), fw::EncodeHandOff(many)}) {
    EXPECT_FALSE(fw::DecodeHandOff(foreign, documents)) << foreign.substr(0, 40);
    EXPECT_TRUE(documents.empty());
  }
  many.pop_back();
  EXPECT_TRUE(fw::DecodeHandOff(fw::EncodeHandOff(many), documents));
  EXPECT_EQ(documents.size(), 1000u);
}

TEST(SingleInstanceTest, AHandOffIsWholeOnlyOnceEveryMessageOfItCame) {
  const std::string first = fw::EncodeHandOff({"/a.zlv", "/b c.zlv"}, 2);
  const std::string second = fw::EncodeHandOff({"/d.zlv"}, 1);
  const std::string last = fw::EncodeHandOff({"/e.zlv"}, 0);
  // A peer that keeps sending full messages, each one less to come, past the bytes a
  // hand-off may have.
  const std::vector<std::string> full(900, "/" + std::string(999, 'x'));
  std::string endless;
  for (size_t following = 9999; endless.size() <= fw::kMaxHandOffTotalBytes; --following)
    endless += fw::EncodeHandOff(full, following);
  // One field of a message that never ends.
  const std::string unending = fw::EncodeHandOff({"/x"}, 0).substr(0, 18) + std::string(fw::kMaxHandOffBytes, 'x');
  using State = fw::HandOffReader::State;
  const struct {
    const char* what;
    std::string bytes;
    State state;
    std::vector<std::string> documents;
  } cases[] = {
      {"whole", first + second + last, State::Whole, {"/a.zlv", "/b c.zlv", "/d.zlv", "/e.zlv"}},
      {"what follows the last is not read", last + first, State::Whole, {"/e.zlv"}},
      {"the last has not come", first + second, State::Reading, {"/a.zlv", "/b c.zlv", "/d.zlv"}},
      {"one left out", first + last, State::Foreign, {}},
      {"one twice", first + second + second, State::Foreign, {}},
      {"a relative name", first + fw::EncodeHandOff({"d.zlv"}, 1) + last, State::Foreign, {}},
      {"not ours", "GET / HTTP/1.0\r\n\r\n" + last, State::Foreign, {}},
      {"past the bytes of a hand-off", endless, State::Foreign, {}},
      {"past the bytes of a message", unending, State::Foreign, {}},
  };
  for (const auto& c : cases) {
    // However the bytes arrive.
    for (const size_t piece : {c.bytes.size(), size_t{1}, size_t{4096}}) {
      if (piece == 1 && c.bytes.size() > 100000) continue;
      fw::HandOffReader reader;
      for (size_t at = 0; at < c.bytes.size() && reader.Current() == State::Reading; at += piece)
        reader.Add(c.bytes.data() + at, std::min(piece, c.bytes.size() - at));
      EXPECT_EQ(reader.Current(), c.state) << c.what << ", " << piece;
      EXPECT_EQ(reader.Documents(), c.documents) << c.what << ", " << piece;
    }
  }
}

// A message of either form reads, the build before's as one without start-up id or
// time, and what was read writes back as the very bytes that came; a number spelt
// otherwise than a sender writes it reads as nothing.
TEST(SingleInstanceTest, AMessageOfEitherFormReadsAndWritesBackAsTheSameBytes) {
  const struct {
    const char* what;
    std::string bytes;
    fw::HandOffForm form;
    std::vector<std::string> documents;
    size_t following;
    std::string startupId;
    uint32_t launchTime;
  } cases[] = {
      {"this build's", "zelvo-open-4\0" "2\0" "0\0" "launcher-7_TIME99\0" "4000000000\0" "/a.zlv\0" "/b c.zlv\0"s,
       fw::HandOffForm::Current, {"/a.zlv", "/b c.zlv"}, 0, "launcher-7_TIME99", 4000000000u},
      {"this build's, without id or time", "zelvo-open-4\0" "0\0" "12\0" "\0" "0\0"s, fw::HandOffForm::Current, {},
       12, "", 0},
      {"this build's, with the longest id a launch keeps",
       "zelvo-open-4\0" "1\0" "0\0"s + std::string(4096, 'i') + "\0" "5\0" "/a.zlv\0"s, fw::HandOffForm::Current,
       {"/a.zlv"}, 0, std::string(4096, 'i'), 5},
      {"the build before's", "zelvo-open-3\0" "1\0" "3\0" "/a.zlv\0"s, fw::HandOffForm::Previous, {"/a.zlv"}, 3, "",
       0},
  };
  for (const auto& c : cases) {
    std::vector<std::string> documents;
    size_t following = 99;
    std::string startupId = "stale";
    uint32_t launchTime = 1;
    fw::HandOffForm form = fw::HandOffForm::Previous;
    EXPECT_TRUE(fw::DecodeHandOff(c.bytes, documents, &following, &startupId, &launchTime, &form)) << c.what;
    EXPECT_EQ(documents, c.documents) << c.what;
    EXPECT_EQ(following, c.following) << c.what;
    EXPECT_EQ(startupId, c.startupId) << c.what;
    EXPECT_EQ(launchTime, c.launchTime) << c.what;
    EXPECT_EQ(form, c.form) << c.what;
    EXPECT_EQ(fw::EncodeHandOff(documents, following, startupId, launchTime, form), c.bytes) << c.what;
  }
  for (const std::string& unread : {
           "zelvo-open-4\0" "01\0" "0\0" "\0" "0\0" "/a\0"s,  // the count
           "zelvo-open-4\0" "1\0" "00\0" "\0" "0\0" "/a\0"s,  // the messages to follow
           "zelvo-open-4\0" "1\0" "0\0" "\0" "07\0" "/a\0"s,  // the time
           "zelvo-open-4\0" "1\0" "0\0" "\0" "\0" "/a\0"s,    // no time
           "zelvo-open-3\0" "1\0" "0\0" "\0" "0\0" "/a\0"s,   // the build before's with an id and a time
           "zelvo-open-3\0" "+1\0" "0\0" "/a\0"s,
           "zelvo-open-4\0" "1\0" "0\0"s + std::string(4097, 'i') + "\0" "5\0" "/a\0"s,  // an id no launch keeps
       }) {
    std::vector<std::string> documents;
    EXPECT_FALSE(fw::DecodeHandOff(unread, documents)) << unread.substr(0, 24);
  }
}

// The running program reads a hand-off in either form; one in a later build's form it
// tells as soon as the magic is whole, before the rest comes; a hand-off whose messages
// change form midway is not ours.
TEST(SingleInstanceTest, AHandOffReadsInEitherFormAndALaterFormIsToldByItsMagic) {
  using State = fw::HandOffReader::State;
  const std::string current = fw::EncodeHandOff({"/a.zlv"}, 1, "id-1", 77);
  const std::string currentLast = fw::EncodeHandOff({"/b.zlv"}, 0, "id-1", 77);
  const std::string previous = "zelvo-open-3\0" "1\0" "1\0" "/a.zlv\0"s;
  const std::string previousLast = "zelvo-open-3\0" "1\0" "0\0" "/b.zlv\0"s;
  const struct {
    const char* what;
    std::string bytes;
    State state;
    std::vector<std::string> documents;
    std::string startupId;
    uint32_t launchTime;
  } cases[] = {
      {"this build's", current + currentLast, State::Whole, {"/a.zlv", "/b.zlv"}, "id-1", 77},
      {"the build before's", previous + previousLast, State::Whole, {"/a.zlv", "/b.zlv"}, "", 0},
      {"a later build's magic", "zelvo-open-5\0"s, State::OtherForm, {}, "", 0},
      {"a later build's magic, not yet whole", "zelvo-open-5"s, State::Reading, {}, "", 0},
      {"a later build's message", "zelvo-open-10\0" "1\0" "0\0" "/c.zlv\0"s, State::OtherForm, {}, "", 0},
      {"this build's, then the build before's", current + previousLast, State::Foreign, {}, "", 0},
      {"the build before's, then this build's", previous + currentLast, State::Foreign, {}, "", 0},
      {"a later build's second message", current + "zelvo-open-5\0"s, State::Foreign, {}, "", 0},
      {"not a version", "zelvo-open-x\0" "1\0" "0\0" "/c.zlv\0"s, State::Foreign, {}, "", 0},
      {"no version", "zelvo-open-\0" "1\0" "0\0" "/c.zlv\0"s, State::Foreign, {}, "", 0},
  };
  for (const auto& c : cases) {
    for (const size_t piece : {c.bytes.size(), size_t{1}}) {
      fw::HandOffReader reader;
      for (size_t at = 0; at < c.bytes.size() && reader.Current() == State::Reading; at += piece)
        reader.Add(c.bytes.data() + at, std::min(piece, c.bytes.size() - at));
      EXPECT_EQ(reader.Current(), c.state) << c.what << ", " << piece;
      EXPECT_EQ(reader.Documents(), c.documents) << c.what << ", " << piece;
      EXPECT_EQ(reader.StartupId(), c.startupId) << c.what << ", " << piece;
      EXPECT_EQ(reader.LaunchTime(), c.launchTime) << c.what << ", " << piece;
    }
  }
}

}  // namespace
