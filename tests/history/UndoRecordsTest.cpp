// The layout of every operation-log record: each code's fields give exactly the text the
// log has always held (a change here makes older undo steps replay wrongly), and that
// text reads back into the same fields.
#include "history/UndoRecords.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "history/UndoLog.h"
#include "util/Globals.h"

namespace {

class UndoRecordsTest : public testing::Test {
 protected:
  void SetUp() override { InitVal(); }
};

// A column's settings string as the grid writes it: width, alignment, offset, automatic
// offset, colour, bold, italic, underline, kind, heading.
const std::string kTextColumn = "100\t0\t0\tfalse\t0\t0\t0\tfalse\tfalse\tfalse\t0\tb";
const std::string kCheckColumn = "100\t0\t0\tfalse\t0\t0\t0\tfalse\tfalse\tfalse\t1\t☑b";

struct Case {
  const char* name;
  int32_t code;
  std::string written;  // the record the fields make
  bool readsBack;       // whether the expected record reads back into the same fields
  std::string expected;
};

template <class Record>
Case Row(const char* name, int32_t code, const Record& fields, const std::string& expected) {
  return {name, code, UndoLog::MakeRecord(code, fields.Payload()), Record::Read(expected) == fields, expected};
}

TEST_F(UndoRecordsTest, EachCodeWritesAndReadsItsRecordByteForByte) {
  const Case cases[] = {
      Row("start", kUndoStart, UndoStart{}, "0\v"),
      Row("marker", kUndoTextMarker, UndoTextMarker{}, "1111\v"),
      Row("add column", kUndoAddCol, UndoAddCol{}, "11\v"),
      Row("add row", kUndoAddRow, UndoAddRow{}, "21\v"),
      Row("typed text", kUndoCellText, UndoCellText{"/tmp/u/snap1"}, "1\v/tmp/u/snap1"),
      Row("delete all rows", kUndoDelAllRows, UndoDelAllRows{"/tmp/u/snap2"}, "28\v/tmp/u/snap2"),
      Row("delete all", kUndoDelAll, UndoDelAll{"/tmp/u/snap3"}, "29\v/tmp/u/snap3"),
      Row("clear all", kUndoClearAll, UndoClearAll{"/tmp/u/snap4"}, "46\v/tmp/u/snap4"),
      Row("cell focus", kUndoCellFocus, UndoCellFocus{2, 1}, "2\v2\v1"),
      Row("cell leave", kUndoCellLeave, UndoCellLeave{0, 0}, "3\v0\v0"),
      Row("one checkbox", kUndoCellCheck, UndoCellCheck{.row = 1, .column = 2, .value = true}, "4\v1\v2\vtrue"),
      Row("a block's checkboxes", kUndoCellCheck,
          UndoCellCheck{.row = 3, .column = 0, .value = false, .block = true, .first = 2, .last = 4,
                        .before = {true, true, false}},
          "4\v3\v0\vfalse\v2\v4\vtrue\ttrue\tfalse"),
      Row("make columns", kUndoGenCols, UndoGenCols{5}, "12\v5"),
      Row("make rows", kUndoGenRows, UndoGenRows{9999}, "22\v9999"),
      Row("insert column", kUndoInsCol, UndoInsCol{1}, "13\v1"),
      Row("insert row", kUndoInsRow, UndoInsRow{0}, "23\v0"),
      Row("remove column", kUndoRemoveCol, UndoRemoveCol{2, kTextColumn, "0,1\t1,1", 2},
          "14\v2\v" + kTextColumn + "\v0,1\t1,1\v2"),
      Row("clear column", kUndoClearCol, UndoClearCol{.column = 1, .settings = kCheckColumn, .cells = "true\tfalse"},
          "45\v1\v" + kCheckColumn + "\vtrue\tfalse"),
      Row("remove row", kUndoRemoveRow, UndoRemoveRow{.row = 3, .cells = "2,0\ttrue"}, "24\v3\v2,0\ttrue"),
      Row("remove a high row", kUndoRemoveRow, UndoRemoveRow{1, "1,0\t1,1", 40}, "24\v1\v1,0\t1,1\v40"),
      Row("document settings", kUndoDocPrefs, UndoDocPrefs{"0\t12\tOsaka", "1\t14\tOsaka"},
          "31\v0\t12\tOsaka\v1\t14\tOsaka"),
      Row("column settings that emptied the column", kUndoColPrefs,
          UndoColPrefs{1, kTextColumn, "a\tb", kCheckColumn, ""},
          "32\v1\v" + kTextColumn + "\va\tb\v" + kCheckColumn + "\v"),
      Row("automatic insertion", kUndoAutoIns, UndoAutoIns{2, "1\t2\t2\t3\t10\t5", "A\t\tC\tD"},
          "41\v2\v1\t2\t2\t3\t10\t5\vA\t\tC\tD"),
      Row("sort columns", kUndoSortCols, UndoSortCols{true, false, "2\t0\t1"}, "42\vtrue\vfalse\v2\t0\t1"),
      Row("reset widths", kUndoResetWidths, UndoResetWidths{"80", "100\t120\t90"}, "43\v80\v100\t120\t90"),
      Row("sort rows up as text", kUndoSortRows, UndoSortRows{1, true, true, "2\t0\t1"}, "44\v1\vA\vtrue\v2\t0\t1"),
      Row("sort rows down as numbers", kUndoSortRows, UndoSortRows{0, false, false, "1\t0"}, "44\v0\vD\vfalse\v1\t0"),
      Row("move column", kUndoMoveCol, UndoMoveCol{1, 3}, "47\v1\v3"),
      Row("check all", kUndoCheckAll, UndoCheckAll{1, true, "false\ttrue\tfalse"}, "48\v1\vtrue\vfalse\ttrue\tfalse"),
      Row("paste block", kUndoBlockPaste, UndoBlockPaste{"/tmp/u/snap5", "/tmp/u/snap6"},
          "51\v/tmp/u/snap5\v/tmp/u/snap6"),
      Row("drag widths", kUndoDragWidths, UndoDragWidths{"100\t100\t100", "130\t100\t100"},
          "52\v100\t100\t100\v130\t100\t100"),
      Row("cut block", kUndoBlockCut, UndoBlockCut{"/tmp/u/snap7", 0, 2, 1, 1}, "53\v/tmp/u/snap7\v0\v2\v1\v1"),
      Row("clear block", kUndoBlockClear, UndoBlockClear{"/tmp/u/snap8", 4, 4, 0, 3}, "54\v/tmp/u/snap8\v4\v4\v0\v3"),
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.written, c.expected) << c.name;
    EXPECT_TRUE(c.readsBack) << c.name;
  }
}

TEST_F(UndoRecordsTest, FieldsReadAsEveryPayloadField) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max(), kMin = std::numeric_limits<int32_t>::min();
  struct {
    std::string record;
    UndoCellPlace place;
  } places[] = {
      {"2\v7.9\v-3.5", {7, -3}},          // truncated toward zero
      {"2\v99999999999\v-99999999999", {kMax, kMin}},
      {"2\vx\v", {0, 0}},                 // no number, no field
      {"2", {0, 0}},
  };
  for (const auto& p : places) EXPECT_EQ(UndoCellPlace::Read(p.record), p.place) << p.record;

  // Only "true" is a set flag.
  EXPECT_FALSE(UndoCheckAll::Read("48\v0\vTRUE\v").value);
  EXPECT_FALSE(UndoSortCols::Read("42\vTrue\v1\v").ascending);
  EXPECT_FALSE(UndoSortRows::Read("44\v0\va\vtrue\v").ascending);

  // A record without the row count puts back as many rows as the column had values.
  EXPECT_EQ(UndoRemoveCol::Read("14\v0\v" + kTextColumn + "\va\t\tc").RowCount(), 3);
  EXPECT_EQ(UndoRemoveCol::Read("14\v0\v" + kTextColumn + "\v").RowCount(), 0);
  EXPECT_EQ(UndoRemoveCol::Read("14\v0\v" + kTextColumn + "\v\v1").RowCount(), 1);
  EXPECT_FALSE(UndoRemoveRow::Read("24\v0\va\tb").height.has_value());

  // A block click is told by its range or its boxes, whichever is there.
  EXPECT_FALSE(UndoCellCheck::Read("4\v1\v0\vtrue").block);
  EXPECT_TRUE(UndoCellCheck::Read("4\v1\v0\vtrue\v1\v1\v").block);
  EXPECT_TRUE(UndoCellCheck::Read("4\v1\v0\vtrue\v\v\vfalse").block);
}

}  // namespace
