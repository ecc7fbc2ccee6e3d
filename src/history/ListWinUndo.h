#pragma once
// What one document window keeps for its operation log: the log itself, the folder of
// its snapshot files, and the window's answers to what Undo and Redo ask of it.
#include <cstdint>
#include <string>
#include <vector>

#include "history/UndoFolder.h"
#include "history/UndoLog.h"

class ListWin;

class ListWinUndo : public UndoHost {
 public:
  explicit ListWinUndo(ListWin& window);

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

  // Before each snapshot is written and each Undo or Redo: when the folder was removed
  // behind the window's back, the records whose snapshots went with it become the
  // ends of the log, the user is told once what was lost, and a new folder is made.
  // Returns whether anything within the log's reach was lost.
  bool KeepFolder();
  // A new snapshot file in the window's folder; invalid after telling why there is none.
  fw::FolderItem NewSnapshot();
  // Tells a failure of the snapshot code, or keeps it while an operation that has to
  // put the document back first holds its messages.
  void Tell(const std::string& message);
  void HoldMessages() { holding_ = true; }
  // Ends the holding and tells what was held, once.
  void TellHeld();

  // Deletes the snapshot files a record names, once no Undo or Redo can reach it: no
  // other record ever names them. Only files in the window's present folder; a failure
  // leaves the file for the close to take.
  void RemoveSnapshots(const std::string& record) const;

  // The fields of a record of this code that name snapshot files.
  static std::vector<int> SnapshotFields(int32_t code);
  // Whether every snapshot a record of this code names was written.
  static bool HasItsSnapshots(int32_t code, const std::string& payload);

 private:
  ListWin& win_;
  bool holding_ = false;
  std::string held_;
};
