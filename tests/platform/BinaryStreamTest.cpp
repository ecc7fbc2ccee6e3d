/*
 * Checks fw::BinaryStream in memory and on files: values round-trip in either byte order, reads
 * past the end give zero or empty and set a flag that stays set, positioned writes overwrite or
 * pad, and file streams reach the disk only at a successful Close. WriteSample and ExpectSample
 * must stay in step, the reads mirroring the writes in order and type, and ExpectSample also
 * requires the stream to end right after them.
 */
#include "platform/BinaryStream.h"

#include <gtest/gtest.h>

#include "platform/ScratchFolder.h"

namespace {

using fw::BinaryStream;

// Produces 23 bytes: 4 + 4 + 2 + 1, then the Pascal string as a length byte and three UTF-8 bytes,
// the long string as a 4-byte length and two bytes, and two raw bytes holding a NUL.
void WriteSample(BinaryStream& s) {
  s.WriteInt32(-2);
  s.WriteUInt32(0x80000001u);
  s.WriteInt16(-300);
  s.WriteByte(0xAB);
  s.WritePString("表");
  s.WriteLongString("ab");
  s.Write(std::string("\0z", 2));
}

void ExpectSample(BinaryStream& s) {
  EXPECT_EQ(s.ReadInt32(), -2);
  EXPECT_EQ(s.ReadUInt32(), 0x80000001u);
  EXPECT_EQ(s.ReadInt16(), -300);
  EXPECT_EQ(s.ReadByte(), 0xAB);
  EXPECT_EQ(s.ReadPString(), "表");
  EXPECT_EQ(s.ReadLongString(), "ab");
  EXPECT_EQ(s.Read(2), std::string("\0z", 2));
  EXPECT_TRUE(s.EndOfFile());
  EXPECT_FALSE(s.ReadError());
}

TEST(BinaryStreamTest, RoundTripsInBothByteOrders) {
  const std::string bigEndian(
      "\xFF\xFF\xFF\xFE" "\x80\x00\x00\x01" "\xFE\xD4" "\xAB" "\x03\xE8\xA1\xA8"
      "\x00\x00\x00\x02" "ab" "\x00z", 23);
  const std::string littleEndian(
      "\xFE\xFF\xFF\xFF" "\x01\x00\x00\x80" "\xD4\xFE" "\xAB" "\x03\xE8\xA1\xA8"
      "\x02\x00\x00\x00" "ab" "\x00z", 23);
  for (bool little : {false, true}) {
    BinaryStream out;
    out.LittleEndian = little;
    WriteSample(out);
    EXPECT_EQ(out.Data(), little ? littleEndian : bigEndian);
    // The reader is given the writer's LittleEndian value because the data does not carry its own
    // byte order.
    BinaryStream in(out.Data());
    in.LittleEndian = little;
    ExpectSample(in);
  }
}

TEST(BinaryStreamTest, ATruncatedEndGivesZeroOrEmptyAndSetsTheFlag) {
  struct Case {
    const char* name;
    std::string bytes;
    std::function<bool(BinaryStream&)> readGivesNothing;
  } cases[] = {
      {"Int32 of 2 bytes", std::string("\x00\x07", 2), [](BinaryStream& s) { return s.ReadInt32() == 0; }},
      {"Int16 of 1 byte", "\x07", [](BinaryStream& s) { return s.ReadInt16() == 0; }},
      {"byte at the end", "", [](BinaryStream& s) { return s.ReadByte() == 0; }},
      {"Pascal string cut", "\x05" "ab", [](BinaryStream& s) { return s.ReadPString().empty(); }},
      {"long string cut", std::string("\x00\x00\x00\x09" "abc", 7),
       [](BinaryStream& s) { return s.ReadLongString().empty(); }},
      {"long string of negative length", "\xFF\xFF\xFF\xFF" "abc",
       [](BinaryStream& s) { return s.ReadLongString().empty(); }},
      {"long string without its length", "\x00\x00",
       [](BinaryStream& s) { return s.ReadLongString().empty(); }},
  };
  // Every cut read consumes what remains, so EndOfFile holds afterwards, and a further read still
  // gives zero with the flag still set.
  for (auto& c : cases) {
    BinaryStream s(c.bytes);
    EXPECT_TRUE(c.readGivesNothing(s)) << c.name;
    EXPECT_TRUE(s.ReadError()) << c.name;
    EXPECT_TRUE(s.EndOfFile()) << c.name;
    EXPECT_EQ(s.ReadInt32(), 0) << c.name << ": reads after the end give nothing";
    EXPECT_TRUE(s.ReadError()) << c.name;
  }
  BinaryStream raw(std::string("abc"));
  // A raw read returns the bytes it has rather than nothing, yet it still flags the error.
  EXPECT_EQ(raw.Read(5), "abc") << "a raw read gives what there is";
  EXPECT_TRUE(raw.ReadError());
}

TEST(BinaryStreamTest, PositionAndWrites) {
  BinaryStream s;
  s.WriteInt32(1);
  s.WriteInt32(2);
  s.SetPosition(2);
  s.WriteInt16(0x7777);
  // Position 10 lies past the 8 written bytes, so bytes 8 and 9 are filled with zeros before the
  // byte at 10 is written.
  s.SetPosition(10);
  s.WriteByte(9);
  EXPECT_EQ(s.Data(), std::string("\0\0\x77\x77\0\0\0\x02\0\0\x09", 11));
  EXPECT_EQ(s.Length(), 11);
  EXPECT_EQ(s.Position(), 11);

  // The write reports failure yet stores the first 255 bytes behind the length byte, as the read
  // at 11 shows.
  EXPECT_FALSE(s.WritePString(std::string(300, 'x'))) << "a Pascal string holds 255 bytes";
  s.SetPosition(11);
  EXPECT_EQ(s.ReadPString(), std::string(255, 'x'));
}

class BinaryStreamFileTest : public zelvotest::ScratchFolder {};

TEST_F(BinaryStreamFileTest, FilesAreReadWholeAndReplacedOnClose) {
  fw::FolderItem file = dir.Child("data");
  auto out = BinaryStream::Create(file);
  WriteSample(*out);
  EXPECT_FALSE(file.Exists()) << "the file is written at Close";
  ASSERT_TRUE(out->Close());
  EXPECT_FALSE(out->WriteByte(1)) << "closed";

  fw::FileResult why;
  auto in = BinaryStream::Open(file, false, &why);
  ASSERT_TRUE(in) << why.message;
  ExpectSample(*in);
  EXPECT_FALSE(in->WriteByte(1)) << "opened for reading only";

  auto rw = BinaryStream::Open(file, true);
  // Opened for writing, the stream overwrites the first four bytes in place, so the length stays
  // 23.
  rw->WriteInt32(7);
  ASSERT_TRUE(rw->Close());
  auto back = BinaryStream::Open(file);
  EXPECT_EQ(back->ReadInt32(), 7);
  EXPECT_EQ(back->Length(), 23);

  {
    auto dropped = BinaryStream::Create(file);
    dropped->WriteInt32(99);
  }
  EXPECT_EQ(BinaryStream::Open(file)->ReadInt32(), 7) << "a stream dropped without Close writes nothing";

  // A missing file fills in the errno code, and a folder cannot be opened. A Create into a missing
  // folder fails only at Close.
  EXPECT_EQ(BinaryStream::Open(dir.Child("missing"), false, &why), nullptr);
  EXPECT_EQ(why.code, ENOENT);
  EXPECT_EQ(BinaryStream::Open(dir), nullptr);
  auto nowhere = BinaryStream::Create(dir.Child("nofolder").Child("x"));
  nowhere->WriteInt32(1);
  EXPECT_FALSE(nowhere->Close());
}

}  // namespace
