#include "history/UndoLog.h"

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
    {46, "全クリアを"},      {47, "列の移動を"},      {51, "ブロックコピーを"},
    {52, "列幅のドラッグ調整を"},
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

bool UndoLog::Add(int32_t code, const std::string& payload) {
  // A replay calls the very operations that record when the user performs them.
  if (pUndoOpEnable) return false;
  if (code == kUndoCellText && pUndoTxFlg) {
    pUndoTxFlg = false;
    return false;
  }
  // A marker that has just been redone is not worth keeping under a real record.
  if (pUndoOpIndex > 0 && FieldAt(pUndoOpIndex - 1, 1) == std::to_string(kUndoTextMarker)) --pUndoOpIndex;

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

void UndoLog::Undo(UndoHost& host) {
  if (pUndoMode == kUndoCellText) {
    if (pUndoOpLimit - 1 < pUndoOpIndex) {
      // The typing is the newest thing in the log: save it and leave the cell, so that
      // the log can take over and Redo can come back to this very state.
      if (host.TextIndex() > 0) host.AddUndo(kUndoCellText, host.SaveCellText());
      host.AddUndo(kUndoTextMarker, "");
      --pUndoOpIndex;
      pUndoMode = 0;
      pUndoTxFlg = true;
    } else {
      host.UndoTextStep();
    }
  }
  // An exhausted text history goes on to the log in the same request.
  if (pUndoMode != kUndoCellText) {
    --pUndoOpIndex;
    if (pUndoOpIndex < 0) {
      pUndoOpIndex = 0;
    } else {
      host.UndoRecord();
    }
  }
  pUndoEnblR = true;
}

void UndoLog::Redo(UndoHost& host) {
  if (pUndoMode == kUndoCellText) host.RedoTextStep();
  if (pUndoMode != kUndoCellText && pUndoOpLimit - 1 >= pUndoOpIndex) {
    if (pUndoOpIndex == 0) pUndoOpIndex = 1;  // the start record is never redone
    if (pUndoOpIndex < pUndoOpLimit) {
      host.RedoRecord();
      ++pUndoOpIndex;
    }
  }
  pUndoEnblU = true;
}

void UndoLog::Replay(bool undo, UndoHost& host, const std::function<void(int32_t code)>& body) {
  pUndoOpEnable = true;
  pUndoMode = CodeAt(pUndoOpIndex);
  if (body) body(pUndoMode);
  if (undo) {
    if (pUndoOpIndex < 2) {
      pUndoEnblU = false;
      host.MarkUnchanged();
    } else {
      pUndoEnblU = true;
    }
  } else {
    pUndoEnblR = !(pUndoOpIndex > pUndoOpLimit - 2);
  }
  pUndoOpEnable = false;
}

std::string UndoLog::LabelOf(int32_t code) {
  for (const CodeLabel& entry : kLabels)
    if (entry.code == code) return entry.label;
  return "";
}

std::string UndoLog::Label(int32_t offset, int32_t textIndex, int32_t textLimit) const {
  int64_t t = static_cast<int64_t>(pUndoOpIndex) - offset;
  // The limit itself is admitted, so a stale record just above the redo range is named.
  if (t < 0 || t > pUndoOpLimit) return "";
  if (t >= static_cast<int64_t>(pUndoOp.size())) return "";
  int32_t code = CodeOf(pUndoOp[static_cast<size_t>(t)]);
  if (pUndoMode == kUndoCellText &&
      ((offset == 1 && textIndex > 0) || (offset == 0 && textIndex < textLimit)))
    code = kUndoCellText;
  return LabelOf(code);
}

std::string UndoLog::UndoMenuText(int32_t textIndex, int32_t textLimit) const {
  return (pUndoEnblU ? Label(1, textIndex, textLimit) : "") + kUndoCaption;
}

std::string UndoLog::RedoMenuText(int32_t textIndex, int32_t textLimit) const {
  return (pUndoEnblR ? Label(0, textIndex, textLimit) : "") + kRedoCaption;
}
