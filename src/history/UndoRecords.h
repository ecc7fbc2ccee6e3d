#pragma once
// The fields of the operation log's records, one type for each code (codes whose
// records hold the same fields share one, under each code's own name). An operation
// writes its record with Payload(), the text that follows the code; Undo and Redo read
// the whole record back with Read(). A record's layout is therefore written down once,
// here, and stays as the log has always kept it: fields joined by gUsep1, numbers in
// decimal, flags as "true" or "false".
//
// Reading follows every payload field: a missing field reads "", a number is converted
// and truncated to 32 bits, and only the exact text "true" is a set flag.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Codes without fields: the log's start, a column or row added at the end, the marker.
struct UndoNoFields {
  std::string Payload() const;
  static UndoNoFields Read(const std::string& record);
  bool operator==(const UndoNoFields&) const = default;
};
using UndoStart = UndoNoFields;
using UndoAddCol = UndoNoFields;
using UndoAddRow = UndoNoFields;
using UndoTextMarker = UndoNoFields;

// A snapshot file holding what the operation replaced: the edited cell's text history,
// the rows, the whole document, or every cell's value.
struct UndoSnapshot {
  std::string snapshot{};
  std::string Payload() const;
  static UndoSnapshot Read(const std::string& record);
  bool operator==(const UndoSnapshot&) const = default;
};
using UndoCellText = UndoSnapshot;
using UndoDelAllRows = UndoSnapshot;
using UndoDelAll = UndoSnapshot;
using UndoClearAll = UndoSnapshot;

// The cell that got the focus, or the cell that was left.
struct UndoCellPlace {
  int32_t row = 0;
  int32_t column = 0;
  std::string Payload() const;
  static UndoCellPlace Read(const std::string& record);
  bool operator==(const UndoCellPlace&) const = default;
};
using UndoCellFocus = UndoCellPlace;
using UndoCellLeave = UndoCellPlace;

// One checkbox clicked, its state after the click; a click inside a one-column block
// of checkboxes also holds the block's rows and each row's box before the click.
struct UndoCellCheck {
  int32_t row = 0;
  int32_t column = 0;
  bool value = false;
  bool block = false;
  int32_t first = 0;
  int32_t last = 0;
  std::vector<bool> before{};
  std::string Payload() const;
  static UndoCellCheck Read(const std::string& record);
  bool operator==(const UndoCellCheck&) const = default;
};

// How many columns or rows were made at the end.
struct UndoCount {
  int32_t count = 0;
  std::string Payload() const;
  static UndoCount Read(const std::string& record);
  bool operator==(const UndoCount&) const = default;
};
using UndoGenCols = UndoCount;
using UndoGenRows = UndoCount;

// Where one column or row was inserted.
struct UndoPosition {
  int32_t position = 0;
  std::string Payload() const;
  static UndoPosition Read(const std::string& record);
  bool operator==(const UndoPosition&) const = default;
};
using UndoInsCol = UndoPosition;
using UndoInsRow = UndoPosition;

// A removed or cleared column: its settings string and its values (gUsep2 between
// them); a removal also keeps the document's row count, since removing the only column
// takes the rows along and a list of values cannot tell one empty row from none.
struct UndoColumnValues {
  int32_t column = 0;
  std::string settings{};
  std::string cells{};
  std::optional<int32_t> rows{};
  // The rows to put back with the only column: the recorded count, or in a record
  // without one as many as the column had values.
  int32_t RowCount() const;
  std::string Payload() const;
  static UndoColumnValues Read(const std::string& record);
  bool operator==(const UndoColumnValues&) const = default;
};
using UndoRemoveCol = UndoColumnValues;
using UndoClearCol = UndoColumnValues;

// A removed row: its values (gUsep2 between them), and its height when it had one of
// its own.
struct UndoRemoveRow {
  int32_t row = 0;
  std::string cells{};
  std::optional<int32_t> height{};
  std::string Payload() const;
  static UndoRemoveRow Read(const std::string& record);
  bool operator==(const UndoRemoveRow&) const = default;
};

// A state before and after: the document settings as one text, the snapshots of a
// pasted block, or the column widths of a header drag (gUsep2 between them).
struct UndoBeforeAfter {
  std::string before{};
  std::string after{};
  std::string Payload() const;
  static UndoBeforeAfter Read(const std::string& record);
  bool operator==(const UndoBeforeAfter&) const = default;
};
using UndoDocPrefs = UndoBeforeAfter;
using UndoBlockPaste = UndoBeforeAfter;
using UndoDragWidths = UndoBeforeAfter;

// A column's settings and values before and after its settings dialog; the values
// after are empty when the dialog emptied the column.
struct UndoColPrefs {
  int32_t column = 0;
  std::string settingsBefore{};
  std::string cellsBefore{};
  std::string settingsAfter{};
  std::string cellsAfter{};
  std::string Payload() const;
  static UndoColPrefs Read(const std::string& record);
  bool operator==(const UndoColPrefs&) const = default;
};

// An automatic insertion: the parameters it ran with (gUsep2 between them) and the
// column's values before.
struct UndoAutoIns {
  int32_t column = 0;
  std::string parameters{};
  std::string cells{};
  std::string Payload() const;
  static UndoAutoIns Read(const std::string& record);
  bool operator==(const UndoAutoIns&) const = default;
};

// The columns put in the order of their headings, and where each one stood.
struct UndoSortCols {
  bool ascending = false;
  bool numeric = false;
  std::string order{};
  std::string Payload() const;
  static UndoSortCols Read(const std::string& record);
  bool operator==(const UndoSortCols&) const = default;
};

// The width typed for every column, and the widths before (gUsep2 between them).
struct UndoResetWidths {
  std::string width{};
  std::string widths{};
  std::string Payload() const;
  static UndoResetWidths Read(const std::string& record);
  bool operator==(const UndoResetWidths&) const = default;
};

// The rows sorted by one column ("A" ascending, "D" descending in the record), and
// where each row stood.
struct UndoSortRows {
  int32_t column = 0;
  bool ascending = false;
  bool textOrder = false;
  std::string order{};
  std::string Payload() const;
  static UndoSortRows Read(const std::string& record);
  bool operator==(const UndoSortRows&) const = default;
};

struct UndoMoveCol {
  int32_t source = 0;
  int32_t target = 0;
  std::string Payload() const;
  static UndoMoveCol Read(const std::string& record);
  bool operator==(const UndoMoveCol&) const = default;
};

// Every checkbox of a column set or cleared, and the column's boxes before.
struct UndoCheckAll {
  int32_t column = 0;
  bool value = false;
  std::string cells{};
  std::string Payload() const;
  static UndoCheckAll Read(const std::string& record);
  bool operator==(const UndoCheckAll&) const = default;
};

// A highlighted block cut or emptied: the snapshot of its values and its corners.
struct UndoBlockEmptied {
  std::string snapshot{};
  int32_t firstRow = 0;
  int32_t lastRow = 0;
  int32_t firstColumn = 0;
  int32_t lastColumn = 0;
  std::string Payload() const;
  static UndoBlockEmptied Read(const std::string& record);
  bool operator==(const UndoBlockEmptied&) const = default;
};
using UndoBlockCut = UndoBlockEmptied;
using UndoBlockClear = UndoBlockEmptied;
