#pragma once
// What one document window keeps for its operation log: the log itself, the folder of
// its snapshot files, and the window's answers to what Undo and Redo ask of it.
#include <cstdint>
#include <string>

#include "history/UndoFolder.h"
#include "history/UndoLog.h"

class ListWin;

class ListWinUndo : public UndoHost {
 public:
  explicit ListWinUndo(ListWin& window) : win_(window) {}

  UndoLog log;
  UndoFolder pUndoTempFolder;

  void AddUndo(int32_t code, const std::string& payload) override;
  std::string SaveCellText() override;
  bool CellHasFocus() const override;
  int32_t TextIndex() const override;
  int32_t TextLimit() const override;
  void UndoTextStep() override;
  void RedoTextStep() override;
  bool UndoRecord() override;
  bool RedoRecord() override;
  void ShowChanged(bool changed) override;

  // A number field of the record being replayed, read as every payload number is.
  int32_t NumberField(int n) const;
  std::string TextField(int n) const { return UndoLog::Field(log.Current(), n); }

 private:
  ListWin& win_;
};
