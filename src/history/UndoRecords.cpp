/*
 * Turns each undo record type into the payload text that follows its code in the log, and reads a
 * whole record back into that type. Payload joins the fields with gUsep1 through Joined, writing
 * numbers with fw::Str and flags with gConvBS. Read wraps the record in Fields, whose field n
 * comes from UndoLog::Field with the code as field 1, so a type's first payload field is field 2.
 * Optional trailing fields are appended only when present, and Read tells that they are absent by
 * finding an empty field.
 */
#include "history/UndoRecords.h"

#include <cmath>
#include <initializer_list>
#include <limits>

#include "history/UndoLog.h"
#include "platform/Strings.h"
#include "util/Convert.h"
#include "util/Globals.h"

namespace {

// Puts gUsep1 between fields but not after the last, so a single field comes back unchanged and
// {"a", "b"} gives "a", then gUsep1, then "b".
std::string Joined(std::initializer_list<std::string> fields) {
  std::string text;
  bool first = true;
  for (const std::string& field : fields) {
    if (!first) text += gUsep1;
    text += field;
    first = false;
  }
  return text;
}

std::string Number(int32_t value) { return fw::Str(value); }
std::string Flag(bool value) { return gConvBS(value, true); }

// The fields of one record, the code being field 1.
class Fields {
 public:
  explicit Fields(const std::string& record) : record_(record) {}
  std::string Text(int n) const { return UndoLog::Field(record_, n); }
  int32_t Number(int n) const {
    // Truncates toward zero and then clamps, so "3.9" reads 3, "-3.9" reads -3, and a value past
    // either bound reads as that bound; a NaN fails the first test and reads as the minimum.
    const double v = std::trunc(fw::Val(Text(n)));
    if (!(v >= std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    if (!(v <= std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v);
  }
  bool Flag(int n) const { return Text(n) == "true"; }
  std::optional<int32_t> OptionalNumber(int n) const {
    // An empty field and a missing one both give nullopt, while "0" gives 0, so a written zero
    // survives the round trip.
    if (Text(n).empty()) return std::nullopt;
    return Number(n);
  }

 private:
  // Holds a reference, so a Fields must not outlive the record string passed to it; each Read uses
  // one only within its own call.
  const std::string& record_;
};

}  // namespace

std::string UndoNoFields::Payload() const { return ""; }
UndoNoFields UndoNoFields::Read(const std::string&) { return {}; }

std::string UndoSnapshot::Payload() const { return snapshot; }
UndoSnapshot UndoSnapshot::Read(const std::string& record) { return {Fields(record).Text(2)}; }

std::string UndoCellPlace::Payload() const { return Joined({Number(row), Number(column)}); }
UndoCellPlace UndoCellPlace::Read(const std::string& record) {
  const Fields f(record);
  return {f.Number(2), f.Number(3)};
}

std::string UndoCellCheck::Payload() const {
  std::string text = Joined({Number(row), Number(column), Flag(value)});
  if (block) {
    std::string boxes;
    for (size_t i = 0; i < before.size(); ++i) {
      if (i > 0) boxes += gUsep2;
      boxes += Flag(before[i]);
    }
    // The block part follows as fields 5, 6 and 7: first, last, and each box before the click
    // joined by gUsep2.
    text += gUsep1 + Joined({Number(first), Number(last), boxes});
  }
  return text;
}
UndoCellCheck UndoCellCheck::Read(const std::string& record) {
  const Fields f(record);
  UndoCellCheck check{.row = f.Number(2), .column = f.Number(3), .value = f.Flag(4)};
  const std::string boxes = f.Text(7);
  // First is always written as a number in a block record, so field 5 is never empty there; a
  // block whose list of boxes is empty still reads back as a block.
  check.block = !boxes.empty() || !f.Text(5).empty();
  if (check.block) {
    check.first = f.Number(5);
    check.last = f.Number(6);
    for (const std::string& box : fw::Split(boxes, gUsep2)) check.before.push_back(box == "true");
  }
  return check;
}

std::string UndoCount::Payload() const { return Number(count); }
UndoCount UndoCount::Read(const std::string& record) { return {Fields(record).Number(2)}; }

std::string UndoPosition::Payload() const { return Number(position); }
UndoPosition UndoPosition::Read(const std::string& record) { return {Fields(record).Number(2)}; }

int32_t UndoColumnValues::RowCount() const {
  if (rows) return *rows;
  // An empty list of values counts as no rows, because it cannot be told apart from one empty row.
  return cells.empty() ? 0 : fw::CountFields(cells, gUsep2);
}
std::string UndoColumnValues::Payload() const {
  std::string text = Joined({Number(column), settings, cells});
  // The row count is appended only when set, so Read's OptionalNumber(5) finds an empty field in
  // records written without it.
  if (rows) text += gUsep1 + Number(*rows);
  return text;
}
UndoColumnValues UndoColumnValues::Read(const std::string& record) {
  const Fields f(record);
  return {f.Number(2), f.Text(3), f.Text(4), f.OptionalNumber(5)};
}

std::string UndoRemoveRow::Payload() const {
  std::string text = Joined({Number(row), cells});
  // The height is appended only when set, and Read's OptionalNumber(4) turns the resulting empty
  // field back into nullopt.
  if (height) text += gUsep1 + Number(*height);
  return text;
}
UndoRemoveRow UndoRemoveRow::Read(const std::string& record) {
  const Fields f(record);
  return {f.Number(2), f.Text(3), f.OptionalNumber(4)};
}

std::string UndoBeforeAfter::Payload() const { return Joined({before, after}); }
UndoBeforeAfter UndoBeforeAfter::Read(const std::string& record) {
  const Fields f(record);
  return {f.Text(2), f.Text(3)};
}

std::string UndoColPrefs::Payload() const {
  return Joined({Number(column), settingsBefore, cellsBefore, settingsAfter, cellsAfter});
}
UndoColPrefs UndoColPrefs::Read(const std::string& record) {
  const Fields f(record);
  return {f.Number(2), f.Text(3), f.Text(4), f.Text(5), f.Text(6)};
}

std::string UndoAutoIns::Payload() const { return Joined({Number(column), parameters, cells}); }
UndoAutoIns UndoAutoIns::Read(const std::string& record) {
  const Fields f(record);
  return {f.Number(2), f.Text(3), f.Text(4)};
}

std::string UndoSortCols::Payload() const { return Joined({Flag(ascending), Flag(numeric), order}); }
UndoSortCols UndoSortCols::Read(const std::string& record) {
  const Fields f(record);
  return {f.Flag(2), f.Flag(3), f.Text(4)};
}

std::string UndoResetWidths::Payload() const { return Joined({width, widths}); }
UndoResetWidths UndoResetWidths::Read(const std::string& record) {
  const Fields f(record);
  return {f.Text(2), f.Text(3)};
}

std::string UndoSortRows::Payload() const {
  return Joined({Number(column), ascending ? "A" : "D", Flag(textOrder), order});
}
UndoSortRows UndoSortRows::Read(const std::string& record) {
  const Fields f(record);
  // Only the exact text "A" reads as ascending; "D" or any other text in field 3 reads as
  // descending.
  return {f.Number(2), f.Text(3) == "A", f.Flag(4), f.Text(5)};
}

std::string UndoMoveCol::Payload() const { return Joined({Number(source), Number(target)}); }
UndoMoveCol UndoMoveCol::Read(const std::string& record) {
  const Fields f(record);
  return {f.Number(2), f.Number(3)};
}

std::string UndoCheckAll::Payload() const { return Joined({Number(column), Flag(value), cells}); }
UndoCheckAll UndoCheckAll::Read(const std::string& record) {
  const Fields f(record);
  return {f.Number(2), f.Flag(3), f.Text(4)};
}

std::string UndoBlockEmptied::Payload() const {
  return Joined({snapshot, Number(firstRow), Number(lastRow), Number(firstColumn), Number(lastColumn)});
}
UndoBlockEmptied UndoBlockEmptied::Read(const std::string& record) {
  const Fields f(record);
  return {f.Text(2), f.Number(3), f.Number(4), f.Number(5), f.Number(6)};
}
