// The launcher's start-up id: taken from the environment as the launcher wrote it, kept
// byte for byte, and sent back in the message that ends its sequence, quoted as the
// format asks and cut into the pieces the X server carries.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/Launch.h"
#include "platform/qt/StartupNotification.h"

namespace {

// Builds exactly the given number of bytes by repeating piece and cutting the tail; the counts
// used here all end on whole characters.
std::string Repeated(const std::string& piece, size_t bytes) {
  std::string text;
  while (text.size() < bytes) text += piece;
  return text.substr(0, bytes);
}

// Quotes appear only around an id holding a space, quote, backslash or tab. Inside them a quote or
// backslash gets a backslash before it, while a tab stays as it is. Slashes and UTF-8 bytes go
// unquoted.
TEST(StartupNotification, TheEndOfASequenceSaysTheIdQuotedWhereItMustInPiecesOf20Bytes) {
  // "remove: ID=" is 11 bytes; with 201 bytes of id and the NUL that makes 213, hence 11 pieces of
  // 20.
  const std::string id201 = Repeated("x", 195) + "_TIME0";
  const struct {
    const char* what;
    std::string id;
    std::string message;  // without its closing NUL
    size_t pieces;
  } cases[] = {
      {"a launcher's usual id", "gnome-shell/zelvo/123-0-host_TIME42", "remove: ID=gnome-shell/zelvo/123-0-host_TIME42",
       3},
      {"a space", "with space_TIME0", "remove: ID=\"with space_TIME0\"", 2},
      {"a quote", "with\"quote_TIME0", "remove: ID=\"with\\\"quote_TIME0\"", 2},
      {"a backslash", "back\\slash_TIME0", "remove: ID=\"back\\\\slash_TIME0\"", 2},
      {"a tab", "tab\there_TIME0", "remove: ID=\"tab\there_TIME0\"", 2},
      {"Japanese, as UTF-8", "資料-1_TIME0", "remove: ID=資料-1_TIME0", 2},
      {"20 bytes with the NUL", "ab_TIME0", "remove: ID=ab_TIME0", 1},
      {"21 bytes with the NUL", "abc_TIME0", "remove: ID=abc_TIME0", 2},
      {"40 bytes with the NUL", Repeated("y", 22) + "_TIME0", "remove: ID=" + Repeated("y", 22) + "_TIME0", 2},
      {"41 bytes with the NUL", Repeated("y", 23) + "_TIME0", "remove: ID=" + Repeated("y", 23) + "_TIME0", 3},
      {"an escape across two pieces", "a b cde\"_TIME0", "remove: ID=\"a b cde\\\"_TIME0\"", 2},
      {"201 bytes", id201, "remove: ID=" + id201, 11},
  };
  for (const auto& c : cases) {
    // The NUL counts toward the pieces: "ab_TIME0" gives 11 + 8 + 1 = 20 bytes in one piece, while
    // "abc_TIME0" gives 21 and so needs two.
    const std::vector<std::string> pieces = fw::qt::StartupEndPieces(c.id);
    ASSERT_EQ(pieces.size(), c.pieces) << c.what;
    std::string sent;
    for (const std::string& piece : pieces) {
      EXPECT_EQ(piece.size(), 20u) << c.what;
      sent += piece;
    }
    std::string expected = c.message;
    // The last piece is padded with NULs, so the expected bytes are the message followed by zeros
    // up to the next multiple of 20.
    expected.resize(pieces.size() * 20, '\0');
    EXPECT_EQ(sent, expected) << c.what;
    // The byte right after the message is always a NUL, even when it lands on a piece's last byte,
    // as in the 20- and 40-byte cases.
    EXPECT_EQ(sent[c.message.size()], '\0') << c.what;
  }
}

TEST(StartupNotification, ALaunchKeepsItsStartupIdByteForByteWhenItIsUtf8) {
  const std::string kept[] = {"with space_TIME0", "with\"quote_TIME0", "back\\slash_TIME0", "資料-1_TIME0",
                              Repeated("資料", 198) + "_TIME0"};
  // Valid UTF-8 comes back unchanged, with its quotes, spaces and backslashes, and even at 204
  // bytes.
  for (const std::string& id : kept) EXPECT_EQ(fw::Launch(id).StartupId(), id);
  // Cut, overlong, a surrogate: no launcher's id.
  const std::string dropped[] = {"\xe8\xb3_TIME0", "\xc0\xaf_TIME0", "\xed\xa0\x80_TIME0", "\xff_TIME0"};
  // Any invalid UTF-8 empties the whole id rather than repairing it.
  for (const std::string& id : dropped) EXPECT_EQ(fw::Launch(id).StartupId(), "") << id;
}

// The program's own launch, read from the environment it was started with.
class TakeStartupId : public testing::Test {
 protected:
  // Records which of the two variables were set, and to what, before the test changes them.
  void SetUp() override {
    for (auto& [name, value] : saved_)
      if (const char* v = std::getenv(name)) value = v;
  }
  void TearDown() override {
    Restore();
    // TakeStartupId runs on the restored environment so the id the program holds again comes from
    // it; because the take clears both variables, Restore runs a second time.
    fw::Launch::TakeStartupId();
    Restore();
  }
  void Restore() {
    for (const auto& [name, value] : saved_)
      if (value) setenv(name, value->c_str(), 1);
      else unsetenv(name);
  }

 private:
  // An empty optional stands for an unset variable, which Restore then unsets.
  std::pair<const char*, std::optional<std::string>> saved_[2] = {{"DESKTOP_STARTUP_ID", {}},
                                                                   {"XDG_ACTIVATION_TOKEN", {}}};
};

TEST_F(TakeStartupId, OnlyTheLaunchersIdCountsAndNeitherStaysInTheEnvironment) {
  // 240 bytes of whole characters plus "_TIME5", 246 bytes, which must be taken unshortened.
  const std::string longId = Repeated("資料", 240) + "_TIME5";
  const struct {
    const char* what;
    const char* desktopStartupId;
    const char* activationToken;
    std::string taken;
  } cases[] = {
      {"a terminal's stale token alone", nullptr, "terminal_TIME123", ""},
      {"the launcher's id alone", "with space_TIME5", nullptr, "with space_TIME5"},
      {"both, as GLib's launcher sets them", "first_TIME7", "first_TIME7", "first_TIME7"},
      {"the launcher's id beside a stale token", "now_TIME9", "terminal_TIME1", "now_TIME9"},
      {"an id too long for a hand-off", longId.c_str(), nullptr, longId},
  };
  for (const auto& c : cases) {
    // A null value in a case means the variable is unset before the take.
    for (const auto& [name, value] :
         {std::pair{"DESKTOP_STARTUP_ID", c.desktopStartupId}, std::pair{"XDG_ACTIVATION_TOKEN", c.activationToken}})
      if (value) setenv(name, value, 1);
      else unsetenv(name);
    fw::Launch::TakeStartupId();
    // Only DESKTOP_STARTUP_ID is taken: XDG_ACTIVATION_TOKEN alone gives an empty id and never
    // replaces it, even when the two differ.
    EXPECT_EQ(fw::Launch::OwnStartupId(), c.taken) << c.what;
    // Both variables are gone after every take, whatever was taken.
    EXPECT_EQ(std::getenv("DESKTOP_STARTUP_ID"), nullptr) << c.what;
    EXPECT_EQ(std::getenv("XDG_ACTIVATION_TOKEN"), nullptr) << c.what;
  }
}

}  // namespace
