// What a launch sends the running program, and the reading of it as its bytes arrive:
// what is not a whole hand-off of ours reads as nothing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>

#include "platform/HandOffMessage.h"
#include "platform/SingleInstance.h"
#include "platform/SingleInstanceFixture.h"
#include "support/UnixSockets.h"

namespace {

using namespace zelvotest::singleinstance;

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

}  // namespace
