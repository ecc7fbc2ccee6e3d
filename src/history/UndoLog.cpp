#include "history/UndoLog.h"
#include "history/UndoRecords.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Strings.h"
#include "util/Globals.h"

const char* const kUndoCaption = "取り消す";
const char* const kRedoCaption = "やり直す";

namespace {

struct CodeLabel {
  int32_t code;
  const char* label;
};

// The names the Edit menu gives each operation; they end in "を" so that the caption
// follows them as a verb.
constexpr CodeLabel kLabels[] = {
    {1, "文字入力を"},       {2, "セルクリックを"},   {3, "セルアンセレクトを"},
    {4, "セルチェックを"},   {11, "一列生成を"},      {12, "ｎ列生成を"},
    {13, "一列挿入を"},      {14, "一列削除を"},      {21, "一行生成を"},
    {22, "ｎ行生成を"},      {23, "一行挿入を"},      {24, "一行削除を"},
    {28, "全行削除を"},      {29, "全削除を"},        {31, "文書設定を"},
    {32, "列設定を"},        {41, "自動挿入を"},      {42, "列の並べ替えを"},
    {43, "列幅のリセットを"}, {44, "ソートを"},       {45, "列クリアを"},
    {46, "全クリアを"},      {47, "列の移動を"},      {48, "一括チェックを"},
    {51, "ブロックコピーを"},
    {52, "列幅のドラッグ調整を"},
    {53, "カットを"},
    {54, "削除を"},
};

const std::string kNoRecord;

}  // namespace

std::string UndoLog::MakeRecord(int32_t code, const std::string& payload) {
  return std::to_string(code) + gUsep1 + payload;
}

std::string UndoLog::Field(const std::string& record, int n) {
  // Before the separators are set a record is one field.
  if (gUsep1.empty()) return n == 1 ? record : "";
  return fw::NthField(record, gUsep1, n);
}

int32_t UndoLog::CodeOf(const std::string& record) {
  // Read as every payload number is: converted, then truncated to 32 bits.
  double v = std::trunc(fw::Val(Field(record, 1)));
  if (!(v >= std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  if (!(v <= std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(v);
}

int32_t UndoLog::CodeAt(int32_t i) const {
  if (i < 0 || i >= static_cast<int32_t>(pUndoOp.size())) return 0;
  return CodeOf(pUndoOp[i]);
}

std::string UndoLog::FieldAt(int32_t i, int n) const {
  if (i < 0 || i >= static_cast<int32_t>(pUndoOp.size())) return "";
  return Field(pUndoOp[i], n);
}

const std::string& UndoLog::Current() const {
  if (pUndoOpIndex < 0 || pUndoOpIndex >= static_cast<int32_t>(pUndoOp.size())) return kNoRecord;
  return pUndoOp[pUndoOpIndex];
}

bool UndoLog::NeutralBetween(int32_t from, int32_t to) const {
  if (from > to) std::swap(from, to);
  if (from < 0 || to > static_cast<int32_t>(pUndoOp.size())) return false;
  for (int32_t i = from; i < to; ++i) {
    const int32_t code = CodeAt(i);
    if (code != kUndoStart && code != kUndoCellFocus && code != kUndoCellLeave && code != kUndoTextMarker)
      return false;
  }
  return true;
}

bool UndoLog::IsClean(int32_t textIndex, int32_t textLimit) const {
  if (cleanIndex_ < 0) return false;
  if (pUndoMode == kUndoCellText && pUndoTxRecord >= 0) {
    if (pUndoOpIndex == pUndoTxRecord && textIndex > 0) return false;
    if (pUndoOpIndex == pUndoTxRecord + 1 && textIndex < textLimit) return false;
  }
  return NeutralBetween(pUndoOpIndex, cleanIndex_);
}

bool UndoLog::Add(int32_t code, const std::string& payload) {
  // A replay calls the very operations that record when the user performs them.
  if (pUndoOpEnable) return false;
  // The text history of a recorded edit that is being stepped through replaces that
  // record: it holds the same states up to the one the cell shows now.
  if (code == kUndoCellText && pUndoMode == kUndoCellText && pUndoTxRecord >= 0 &&
      (pUndoOpIndex == pUndoTxRecord || pUndoOpIndex == pUndoTxRecord + 1))
    pUndoOpIndex = pUndoTxRecord;
  pUndoTxRecord = -1;
  // A marker that has just been redone is not worth keeping under a real record.
  if (pUndoOpIndex > 0 && FieldAt(pUndoOpIndex - 1, 1) == std::to_string(kUndoTextMarker)) --pUndoOpIndex;
  // The saved state beyond the new record is overwritten with the redo range; it stays
  // reachable only when what lay between changed nothing.
  if (cleanIndex_ > pUndoOpIndex) cleanIndex_ = NeutralBetween(pUndoOpIndex, cleanIndex_) ? pUndoOpIndex : -1;

  // The record written over and the redo range above it go out of reach.
  DropRecords(pUndoOpIndex, pUndoOpLimit);

  std::string record = MakeRecord(code, payload);
  if (pUndoOpIndex < static_cast<int32_t>(pUndoOp.size())) {
    pUndoOp[pUndoOpIndex] = std::move(record);
  } else {
    pUndoOp.push_back(std::move(record));
    pUndoOpIndex = static_cast<int32_t>(pUndoOp.size()) - 1;
  }
  ++pUndoOpIndex;
  pUndoOpLimit = pUndoOpIndex;
  pUndoMode = code;
  pUndoEnblU = true;
  pUndoEnblR = false;
  return true;
}

bool UndoLog::UndoOne(UndoHost& host) {
  --pUndoOpIndex;
  if (pUndoOpIndex < 0) {
    pUndoOpIndex = 0;
    return true;
  }
  if (!host.UndoRecord()) {
    ++pUndoOpIndex;
    pUndoEnblU = true;
    return false;
  }
  return true;
}

void UndoLog::Undo(UndoHost& host) {
  const bool textStep = pUndoMode == kUndoCellText;
  bool refused = false;
  bool entered = false;
  if (pUndoMode == kUndoCellText) {
    if (pUndoOpLimit - 1 < pUndoOpIndex && host.TextIndex() > 0) {
      // The typing is the newest thing in the log: leave the cell, which saves its text
      // history once, so that the log can take over and Redo can come back to this
      // very state.
      if (!host.CellHasFocus()) host.AddUndo(kUndoCellText, UndoCellText{host.SaveCellText()}.Payload());
      host.AddUndo(kUndoTextMarker, UndoTextMarker{}.Payload());
      --pUndoOpIndex;
      pUndoMode = 0;
      entered = true;
    } else {
      host.UndoTextStep();
      // Back at the first state: the recorded text history is wholly undone.
      if (pUndoMode != kUndoCellText && pUndoTxRecord >= 0 && pUndoOpIndex == pUndoTxRecord + 1)
        pUndoOpIndex = pUndoTxRecord;
    }
  }
  // An exhausted text history goes on to the log in the same request.
  if (pUndoMode != kUndoCellText) {
    refused = !UndoOne(host);
    // Entering text undo reopens the cell; the request is to take back the last typed
    // step, so the text history just saved is replayed as well.
    if (entered && pUndoMode == kUndoCellLeave && CodeAt(pUndoOpIndex - 1) == kUndoCellText) UndoOne(host);
  }
  // A record that could not be replayed stays applied, and nothing else was undone: Redo
  // has no more to do than before.
  if (textStep || !refused) pUndoEnblR = true;
  host.ShowChanged(!IsClean(host.TextIndex(), host.TextLimit()));
}

void UndoLog::Redo(UndoHost& host) {
  if (pUndoMode == kUndoCellText) {
    host.RedoTextStep();
    // Past the last state: the recorded text history is wholly applied again.
    if (pUndoMode != kUndoCellText && pUndoTxRecord >= 0 && pUndoOpIndex == pUndoTxRecord) {
      pUndoOpIndex = pUndoTxRecord + 1;
      pUndoEnblR = pUndoOpIndex < pUndoOpLimit;
    }
  }
  if (pUndoMode != kUndoCellText && pUndoOpLimit - 1 >= pUndoOpIndex) {
    if (pUndoOpIndex == 0) pUndoOpIndex = 1;  // the start record is never redone
    if (pUndoOpIndex < pUndoOpLimit) {
      if (host.RedoRecord()) {
        ++pUndoOpIndex;
        // A text history of one typed step shows its last state as soon as its record
        // is redone: what follows may be only the cell's own leaving and the marker.
        if (pUndoMode == kUndoCellText && host.TextIndex() == host.TextLimit()) TextRedoReachedEnd();
      } else
        pUndoEnblR = true;
    }
  }
  pUndoEnblU = true;
  host.ShowChanged(!IsClean(host.TextIndex(), host.TextLimit()));
}

bool UndoLog::ForgetLost(const std::function<bool(const std::string& record)>& lost) {
  const int32_t limit = std::min(pUndoOpLimit, static_cast<int32_t>(pUndoOp.size()));
  const int32_t index = std::min(pUndoOpIndex, limit);
  int32_t wall = 0;  // the newest applied record that is lost
  for (int32_t i = index - 1; i >= 1 && wall == 0; --i)
    if (lost(pUndoOp[i])) wall = i;
  int32_t end = limit;  // the oldest undone record that is lost
  for (int32_t i = index; i < limit && end == limit; ++i)
    if (lost(pUndoOp[i])) end = i;
  if (wall == 0 && end == limit) return false;

  // A recorded text history being stepped through whose record goes is no history
  // any more.
  auto dropTextRecord = [this]() {
    pUndoTxRecord = -1;
    if (pUndoMode == kUndoCellText) pUndoMode = 0;
  };
  if (end < limit) {
    DropRecords(end, limit);
    if (pUndoTxRecord >= end) dropTextRecord();
    pUndoOpLimit = end;
    if (cleanIndex_ > end) cleanIndex_ = -1;
    pUndoEnblR = pUndoOpIndex < pUndoOpLimit;
  }
  if (wall > 0) {
    // Everything up to the wall goes; the start record stays the log's first.
    DropRecords(1, wall + 1);
    pUndoOp.erase(pUndoOp.begin() + 1, pUndoOp.begin() + wall + 1);
    pUndoOpIndex -= wall;
    pUndoOpLimit -= wall;
    cleanIndex_ = cleanIndex_ > wall ? cleanIndex_ - wall : -1;
    if (pUndoTxRecord >= 0 && pUndoTxRecord <= wall) dropTextRecord();
    else if (pUndoTxRecord > wall) pUndoTxRecord -= wall;
    pUndoEnblU = pUndoOpIndex >= 2 || pUndoMode == kUndoCellText;
  }
  return true;
}

void UndoLog::TypedInEditedCell() {
  const int32_t at = pUndoTxRecord;
  pUndoTxRecord = -1;
  // Typing is a change like any other: what lay ahead for Redo gives way to it. Over a
  // recorded text history being stepped through, that record goes too, as the history
  // recorded when the cell is left holds its states up to the one the typing started
  // from. A cell that a navigation key, an Undo or a Redo opened is typed into with the
  // log standing at that focus record; from here Undo steps through the typing, which
  // it records first.
  int32_t from = pUndoOpIndex;
  if (at >= 0 && pUndoMode == kUndoCellText && (pUndoOpIndex == at || pUndoOpIndex == at + 1)) from = at;
  DropRecords(from, pUndoOpLimit);
  pUndoOpIndex = from;
  pUndoOpLimit = from;
  pUndoMode = kUndoCellText;
  pUndoEnblU = true;
  pUndoEnblR = false;
}

void UndoLog::TextRedoReachedEnd() {
  int32_t i = pUndoOpIndex;
  if (pUndoTxRecord >= 0 && i == pUndoTxRecord) ++i;
  for (; i < pUndoOpLimit; ++i) {
    const int32_t code = CodeAt(i);
    if (code != kUndoCellLeave && code != kUndoTextMarker) return;
  }
  pUndoEnblR = false;
}

void UndoLog::DropRecords(int32_t from, int32_t to) const {
  if (!Unreachable) return;
  to = std::min(to, static_cast<int32_t>(pUndoOp.size()));
  for (int32_t i = std::max(from, 0); i < to; ++i) Unreachable(pUndoOp[i]);
}

bool UndoLog::Replay(bool undo, UndoHost&, const std::function<bool(int32_t code)>& body) {
  pUndoOpEnable = true;
  pUndoMode = CodeAt(pUndoOpIndex);
  if (pUndoMode == kUndoCellText) pUndoTxRecord = pUndoOpIndex;
  const bool ran = body ? body(pUndoMode) : true;
  // A text history that could not be read is no history to step through.
  if (!ran && pUndoMode == kUndoCellText) {
    pUndoTxRecord = -1;
    pUndoMode = 0;
  }
  if (undo) {
    pUndoEnblU = pUndoOpIndex >= 2;
  } else {
    pUndoEnblR = !(pUndoOpIndex > pUndoOpLimit - 2);
  }
  pUndoOpEnable = false;
  return ran;
}

std::string UndoLog::LabelOf(int32_t code) {
  for (const CodeLabel& entry : kLabels)
    if (entry.code == code) return entry.label;
  return "";
}

std::string UndoLog::Label(int32_t offset, int32_t textIndex, int32_t textLimit) const {
  int64_t t = static_cast<int64_t>(pUndoOpIndex) - offset;
  const bool textStep = pUndoMode == kUndoCellText &&
                        ((offset == 1 && textIndex > 0) || (offset == 0 && textIndex < textLimit));
  if (pUndoMode == kUndoCellText && !textStep && pUndoTxRecord >= 0) {
    // The text history's own record is used up in this direction: the request goes
    // on to the record beyond it.
    if (offset == 1 && pUndoOpIndex == pUndoTxRecord + 1) --t;
    if (offset == 0 && pUndoOpIndex == pUndoTxRecord) ++t;
  }
  // The limit itself is admitted, so a stale record just above the redo range is named.
  if (t < 0 || t > pUndoOpLimit) return "";
  if (t >= static_cast<int64_t>(pUndoOp.size())) return "";
  return LabelOf(textStep ? kUndoCellText : CodeOf(pUndoOp[static_cast<size_t>(t)]));
}

std::string UndoLog::UndoMenuText(int32_t textIndex, int32_t textLimit) const {
  return (pUndoEnblU ? Label(1, textIndex, textLimit) : "") + kUndoCaption;
}

std::string UndoLog::RedoMenuText(int32_t textIndex, int32_t textLimit) const {
  return (pUndoEnblR ? Label(0, textIndex, textLimit) : "") + kRedoCaption;
}
