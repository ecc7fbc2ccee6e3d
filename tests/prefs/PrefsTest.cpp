// The preferences across runs: the defaults of a first start, the file "pref" written
// at quit byte for byte, read back at the next start, and the damaged, cut and
// overlong files a start must survive.
#include <array>
#include <climits>
#include <vector>
#include <string>

#include "app/ShellFixture.h"
#include "platform/AtomicFile.h"
#include "platform/BinaryStream.h"
#include "platform/FolderItem.h"
#include "platform/System.h"
#include "support/ModalAnswerer.h"
#include "util/Globals.h"
#include "util/StoredPaths.h"

namespace {

using zelvotest::Dialogs;
using PrefsTest = zelvotest::ShellTest;

const std::string kNoFile = "初期設定ファイルがありません。デフォルトの設定で起動します。";
const std::string kLost = "必要なファイルの所在が不明なので、処理を続行できません。";

std::string Int32(int32_t v) {
  fw::BinaryStream s;
  s.WriteInt32(v);
  return s.Data();
}
std::string P(const std::string& text) { return std::string(1, static_cast<char>(text.size())) + text; }

std::string ReadBytes(const std::string& path) {
  auto s = fw::BinaryStream::Open(fw::FolderItem(path));
  return s ? s->Data() : "<none>";
}

struct Snapshot {
  std::array<int32_t, 51> numbers;
  std::array<std::string, 21> strings;
};
Snapshot Now() { return {gPref, gPrefS}; }

// What a first start holds.
Snapshot Defaults() {
  Snapshot d{};
  d.numbers.fill(0);
  for (int i = 10; i <= 19; ++i) d.numbers[i] = 1;
  d.numbers[31] = d.numbers[32] = 2;
  d.numbers[35] = 237 * 65536 + 243 * 256 + 254;
  d.numbers[37] = 12;
  d.numbers[43] = fw::HighlightColor();
  d.strings[10] = "ttxt";
  d.strings[11] = "osaka";
  return d;
}

// A file of numbers and texts, every text entry a Pascal string, records empty.
constexpr int32_t kAsMany = INT32_MIN;  // the count of the entries given
std::string PrefBytes(const std::vector<std::string>& numbers, const std::vector<std::string>& strings,
                      int32_t numberCount = kAsMany, int32_t stringCount = kAsMany) {
  std::string b = P("pref") + Int32(numberCount == kAsMany ? static_cast<int32_t>(numbers.size()) : numberCount);
  for (const auto& n : numbers) b += P(n);
  b += Int32(stringCount == kAsMany ? static_cast<int32_t>(strings.size()) : stringCount);
  for (size_t i = 0; i < strings.size(); ++i)
    b += (i >= 17 && i <= 19) ? Int32(static_cast<int32_t>(strings[i].size())) + strings[i] : P(strings[i]);
  return b;
}

class PrefFileTest : public PrefsTest {
 protected:
  std::string PrefPath() const { return PrefFolder() + "/pref"; }
  // Starts again over a "pref" holding these bytes.
  void StartWith(const std::string& bytes) {
    ASSERT_TRUE(fw::AtomicFile::WriteFile(fw::FolderItem(PrefPath()), bytes).ok);
    Restart();
  }
  // Reads the file as the start-up does, without the rest of a restart.
  void ReadOnly(const std::string& bytes) {
    ASSERT_TRUE(fw::AtomicFile::WriteFile(fw::FolderItem(PrefPath()), bytes).ok);
    app->InitPref();
    app->OpenPref();
  }
};

TEST_F(PrefsTest, AFirstStartHoldsTheDefaultsAndSaysNothing) {
  // The fixture deleted the folder before this start: no message was answered.
  EXPECT_EQ(Dialogs().Answered(), 0);
  EXPECT_TRUE(fw::FolderItem(PrefFolder()).Directory());
  const Snapshot d = Defaults();
  EXPECT_EQ(gPref, d.numbers);
  EXPECT_EQ(gPrefS, d.strings);
  EXPECT_EQ(gClr[0], Color(0, 0, 0));
  EXPECT_EQ(gClr[13], Color(237, 243, 254));
  const std::array<Color, 17> text = {Color(0, 0, 0),    Color(255, 100, 2), Color(221, 8, 6),
                                      Color(242, 8, 132), Color(2, 171, 234), Color(0, 0, 212),
                                      Color(0, 100, 17), Color(86, 44, 5)};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(gClrTxt[i], text[i]) << i;
  for (int i = 8; i <= 15; ++i) EXPECT_EQ(gClrTxt[i], Color(255, 255, 255)) << i;
  EXPECT_EQ(gClrTxt[16], Color(0, 0, 0));
  EXPECT_EQ(gKeyCode[0], 1139);
  EXPECT_EQ(gKeyItem[7], "右のセルへ移動");
}

TEST_F(PrefsTest, AFolderWithoutPrefSaysSoOnceAndKeepsTheDefaults) {
  std::string seen;
  Dialogs().ExpectMsgBox(&seen);
  Restart();  // the folder stays from the first start; no quit wrote a file
  EXPECT_EQ(seen, kNoFile);
  EXPECT_EQ(Dialogs().Answered(), 1);
  EXPECT_EQ(gPref, Defaults().numbers);
  EXPECT_EQ(gPrefS, Defaults().strings);
}

TEST_F(PrefsTest, QuitWritesBothFilesInTheirLayoutAndAStartReadsThemBack) {
  const std::string docs = Folder() + "/書類/";
  ASSERT_TRUE(fw::FolderItem(docs).CreateAsFolder());
  gPref[26] = 2;
  gPref[44] = -1;
  gPref[35] = 15594494;
  gPrefS[10] = "R*ch";
  gPrefS[14] = "日本語.zlv";   // Shift-JIS on disk
  gPrefS[15] = "한국어";        // no Shift-JIS for this: kept as UTF-8
  gPrefS[19] = docs;
  gPrefS[20] = "spare";
  gKeyCode[5] = 4096 + 125;
  const Snapshot before = Now();
  ASSERT_TRUE(app->ChooseMenuItem("FileQuit"));

  std::string expected = "\x04pref" + Int32(51);
  for (int32_t v : before.numbers) expected += P(std::to_string(v));
  expected += Int32(21);
  for (int i = 0; i <= 16; ++i) {
    if (i == 14) expected += P("\x93\xfa\x96\x7b\x8c\xea.zlv");
    else expected += P(before.strings[i]);
  }
  const std::string record = gAlsPath_dc(docs);
  ASSERT_FALSE(record.empty());
  expected += Int32(0) + Int32(0) + Int32(static_cast<int32_t>(record.size())) + record;
  expected += P("spare");
  EXPECT_EQ(ReadBytes(PrefFolder() + "/pref"), expected);
  EXPECT_EQ(expected.substr(0, 9), std::string("\x04pref\0\0\0\x33", 9));
  EXPECT_NE(expected.find(P("15594494")), std::string::npos);

  const std::string shortcut = ReadBytes(PrefFolder() + "/shortcut");
  std::string keys = "\x04scut" + Int32(8);
  for (int32_t chord : {1139, 3187, 3191, 1143, 4132, 4096 + 125, 4144, 48}) keys += Int32(chord);
  EXPECT_EQ(shortcut, keys);
  EXPECT_EQ(shortcut.size(), 41u);

  for (const char* name : {"/pref", "/shortcut"}) {
    fw::FolderItem file(PrefFolder() + name);
    EXPECT_EQ(file.MacType(), "pref") << name;
    EXPECT_EQ(file.MacCreator(), "vJq5") << name;
  }

  Restart();
  EXPECT_EQ(gPref, before.numbers);
  EXPECT_EQ(gPrefS, before.strings);
  EXPECT_EQ(gKeyCode[5], 4096 + 125);
  EXPECT_EQ(gKeyCode[0], 1139);
}

TEST_F(PrefFileTest, CutFilesOfEveryLengthKeepTheDefaultsOfWhatIsMissing) {
  for (int i = 0; i < 51; ++i) gPref[i] = 1000 + i;
  for (int i = 0; i < 21; ++i) gPrefS[i] = i >= 17 && i <= 19 ? "" : "s" + std::to_string(i);
  const Snapshot full = Now();
  ASSERT_TRUE(app->ChooseMenuItem("FileQuit"));
  const std::string bytes = ReadBytes(PrefPath());
  const Snapshot d = Defaults();

  int lastNumbers = 0, lastStrings = 0;
  for (size_t length = 0; length <= bytes.size(); ++length) {
    ReadOnly(bytes.substr(0, length));
    // What was read is a leading run of the entries; the rest holds the defaults.
    int numbers = 0, strings = 0;
    while (numbers < 51 && gPref[numbers] == full.numbers[numbers]) ++numbers;
    while (strings < 21 && gPrefS[strings] == full.strings[strings] && numbers == 51) ++strings;
    for (int i = numbers; i < 51; ++i) ASSERT_EQ(gPref[i], d.numbers[i]) << length << " #" << i;
    for (int i = strings; i < 21; ++i) ASSERT_EQ(gPrefS[i], d.strings[i]) << length << " $" << i;
    ASSERT_GE(numbers, lastNumbers) << length;
    ASSERT_GE(strings, lastStrings) << length;
    lastNumbers = numbers;
    lastStrings = strings;
  }
  EXPECT_EQ(lastNumbers, 51);
  EXPECT_EQ(lastStrings, 21);
  EXPECT_EQ(Dialogs().Answered(), 0);
}

TEST_F(PrefFileTest, OddCountsAndDamagedEntriesStayInLine) {
  std::vector<std::string> numbers60, strings25;
  for (int i = 0; i < 60; ++i) numbers60.push_back(std::to_string(i + 100));
  for (int i = 0; i < 25; ++i) strings25.push_back(i >= 17 && i <= 19 ? "" : "t" + std::to_string(i));
  numbers60[3] = "-1";
  numbers60[4] = "";
  numbers60[5] = "x7";
  numbers60[6] = "99999999999";

  // Counts beyond the arrays: the extra entries are read over, the later part stays in line.
  ReadOnly(PrefBytes(numbers60, strings25));
  EXPECT_EQ(gPref[0], 100);
  EXPECT_EQ(gPref[3], -1);
  EXPECT_EQ(gPref[4], 0);
  EXPECT_EQ(gPref[5], 0);
  EXPECT_EQ(gPref[6], 2147483647);
  EXPECT_EQ(gPref[50], 150);
  EXPECT_EQ(gPrefS[0], "t0");
  EXPECT_EQ(gPrefS[20], "t20");

  const Snapshot d = Defaults();
  std::string seventeen;
  for (int i = 0; i < 17; ++i) seventeen += P("u");
  const struct { const char* what; std::string bytes; int numbersRead; int stringsRead; } cases[] = {
      {"announces far more numbers than it holds", P("pref") + Int32(0x7fffffff) + P("7") + P("8"), 2, 0},
      {"a negative number count reads none, then the strings",
       PrefBytes({}, {"a", "b"}, -5), 0, 2},
      {"a negative string count", PrefBytes({"7"}, {"a"}, kAsMany, -3), 1, 0},
      {"a record longer than the file", P("pref") + Int32(1) + P("7") + Int32(21) + seventeen + Int32(1000) + "ZLVA",
       1, 17},
      {"a negative record length", P("pref") + Int32(1) + P("7") + Int32(21) + seventeen + Int32(-4) + "abcd", 1, 17},
      {"a header of another name and length", P("preferences") + Int32(1) + P("7"), 1, 0},
  };
  for (const auto& c : cases) {
    ReadOnly(c.bytes);
    EXPECT_EQ(gPref[0], c.numbersRead ? 7 : d.numbers[0]) << c.what;
    for (int i = c.numbersRead; i < 51; ++i) EXPECT_EQ(gPref[i], d.numbers[i]) << c.what << " #" << i;
    for (int i = c.stringsRead; i < 21; ++i) EXPECT_EQ(gPrefS[i], d.strings[i]) << c.what << " $" << i;
    if (c.stringsRead > 0) {
      EXPECT_NE(gPrefS[0], "") << c.what;
    }
  }
  EXPECT_EQ(Dialogs().Answered(), 0);
}

TEST_F(PrefFileTest, TheDocumentDefaultsAreRepairedAfterReading) {
  std::vector<std::string> all(51, "5");
  all[42] = "0";
  all[43] = "0";

  // 31 numbers only: 31 to 50 keep their defaults, so nothing is reset.
  ReadOnly(PrefBytes(std::vector<std::string>(all.begin(), all.begin() + 31), {}));
  for (int i = 0; i < 31; ++i) EXPECT_EQ(gPref[i], 5) << i;
  for (int i = 31; i < 51; ++i) EXPECT_EQ(gPref[i], Defaults().numbers[i]) << i;

  // 0 at index 31: the document defaults come back, nothing else changes.
  all[31] = "0";
  std::vector<std::string> strings(21, "v");
  strings[17] = strings[18] = strings[19] = "";  // no folders to look for
  ReadOnly(PrefBytes(all, strings));
  const int32_t rowColour = 237 * 65536 + 243 * 256 + 254;
  const std::array<int32_t, 7> docDefaults = {2, 2, 0, 0, rowColour, 0, 12};
  for (int i = 31; i <= 37; ++i) EXPECT_EQ(gPref[i], docDefaults[i - 31]) << i;
  EXPECT_EQ(gPrefS[11], "osaka");
  EXPECT_EQ(gPrefS[10], "v");
  EXPECT_EQ(gPref[30], 5);
  EXPECT_EQ(gPref[42], 0);
  EXPECT_EQ(gPref[43], fw::HighlightColor());  // neither a colour nor a switch set

  // An own highlight switched on keeps its black; 3 at index 31 and 0 at 35 stay.
  all[31] = "3";
  all[35] = "0";
  all[42] = "1";
  ReadOnly(PrefBytes(all, {}));
  EXPECT_EQ(gPref[31], 3);
  EXPECT_EQ(gPref[35], 0);
  EXPECT_EQ(gPref[43], 0);
}

TEST_F(PrefFileTest, TheDocumentFolderIsFoundAgainOrAskedFor) {
  const std::string docs = Folder() + "/docs/";
  ASSERT_TRUE(fw::FolderItem(docs).CreateAsFolder());
  gPrefS[19] = docs;
  ASSERT_TRUE(app->ChooseMenuItem("FileQuit"));

  // Renamed: found again by what it is.
  fw::FolderItem moved(Folder() + "/docs");
  ASSERT_TRUE(moved.Rename("renamed"));
  Restart();
  EXPECT_EQ(gPrefS[19], Folder() + "/renamed/");

  // Gone: the user is asked; cancelling leaves no document folder and start-up goes on.
  ASSERT_TRUE(moved.Delete());
  std::string missing, lost;
  Dialogs().ExpectMsgBox(&missing);
  Dialogs().ExpectFile("FolderDialog", "");
  Dialogs().ExpectMsgBox(&lost);
  Restart();
  EXPECT_EQ(missing, "「" + Folder() + "/docs」が見つかりません。再指定して下さい。");
  EXPECT_EQ(lost, kLost);
  EXPECT_EQ(gPrefS[19], "");

  // Asked again, a folder chosen becomes the document folder.
  const std::string other = Folder() + "/other";
  ASSERT_TRUE(fw::FolderItem(other).CreateAsFolder());
  gPrefS[19] = other + "/";
  ASSERT_TRUE(app->ChooseMenuItem("FileQuit"));
  // Made first, so it cannot take over the deleted folder's inode.
  const std::string chosen = Folder() + "/chosen";
  ASSERT_TRUE(fw::FolderItem(chosen).CreateAsFolder());
  ASSERT_TRUE(fw::FolderItem(other).Delete());
  Dialogs().ExpectMsgBox();
  Dialogs().ExpectFile("FolderDialog", chosen);
  Restart();
  EXPECT_EQ(gPrefS[19], chosen + "/");
}

TEST_F(PrefFileTest, AFailedWriteSaysWhichFileAndKeepsTheOldOne) {
  ASSERT_TRUE(app->ChooseMenuItem("FileQuit"));
  const std::string old = ReadBytes(PrefPath());

  // A text longer than its entry can hold is refused, not cut.
  gPrefS[14] = std::string(240, 'a') + "日本語のとても長い名前の書類です.zlv";
  gKeyCode[0] = 1024 + 8;
  std::string seen;
  Dialogs().ExpectMsgBox(&seen);
  EXPECT_TRUE(app->ChooseMenuItem("FileQuit"));  // the quit goes on
  EXPECT_EQ(seen.rfind("「pref」を保存できませんでした。", 0), 0u) << seen;
  EXPECT_EQ(ReadBytes(PrefPath()), old);
  EXPECT_EQ(ReadBytes(PrefFolder() + "/shortcut").substr(9, 4), Int32(1024 + 8));

  // No folder at quit: nothing is written, nothing said.
  ASSERT_TRUE(fw::DeleteTree(fw::FolderItem(PrefFolder())));
  gPrefS[14] = "";
  EXPECT_TRUE(app->ChooseMenuItem("FileQuit"));
  EXPECT_FALSE(fw::FolderItem(PrefFolder()).Exists());
}

}  // namespace
