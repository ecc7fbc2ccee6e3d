#pragma once
// The document window: one list document in one window. The application shell creates
// it, registers it in the Window menu and relies on the contract below; the grid, the
// file, the undo log and the settings each keep their state in an object of their own
// subsystem that the window owns, and define their methods in their own folders.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Window.h"

class ListWinUndo;
namespace fw {
class MenuItem;
}

class ListWin : public fw::Window {
 public:
  // Visible from creation, titled "名称未設定".
  ListWin();
  ~ListWin() override;

  // The document file's absolute path; "" for an untitled document. Set by the creator
  // before InitApp.
  std::string pIdxPath;
  // The Window-menu slot, set by the creator right after appending the window to
  // gIwinS; it never changes afterwards.
  int32_t pNo = -1;
  // True when the window is built from a text import.
  bool pImport = false;
  // Line feeds were removed from the data while it was read.
  bool pLF = false;

  // The window's set-up, run once after the creator has set the properties above.
  // False when the document could not be read: the user has been told why, and the
  // creator closes the window without registering it.
  bool InitApp();

  // Reads the list document at pIdxPath into the window. False when it cannot be read,
  // with a message for the user in `why` (empty for the generic one).
  bool LoadFile(std::string& why);
  // Saves the document (into a newly chosen file when saveAs or untitled). False when it
  // was not saved: cancelled or failed, the user having been told why.
  bool SaveDoc(bool saveAs);

  // The close question. True when the close is to be cancelled.
  bool CloseWin();

  void Event_Activate() override;
  void Event_Deactivate() override;
  bool Event_CancelClose(bool appQuitting) override;
  void Event_EnableMenuItems() override;

  // Registers the window's own menu handlers; the constructor calls it.
  void AddMenuHandlers();

  // Menu handlers of the document items.
  bool TableAddCol_Action();
  bool TableAddRow_Action();
  bool TableDelRow_Action();
  bool TableDelCol_Action();
  bool TableInsCol_Action();
  bool TableInsRow_Action();
  bool TableDelAll_Action();
  bool TableGenCol_Action();
  bool TableGenRow_Action();
  bool OpSetCol_Action();
  bool OpSortA_Action();
  bool OpSortD_Action();
  bool OpAutoIns_Action();
  bool TableDelAllRow_Action();
  bool FileClose_Action();
  bool FileSave_Action();
  bool FileSaveAs_Action();
  bool FilePrint_Action();
  bool OpClrCol_Action();
  bool OpClrAll_Action();
  bool OpSetDoc_Action();
  bool OpFind_Action();
  bool OpFindNext_Action();
  bool FileExport_Action();
  bool OpSortAn_Action();
  bool OpSortDn_Action();
  bool EditCopy_Action();
  bool EditClear_Action();
  bool OpCalc_Action();
  bool OpResetColW_Action();
  bool OpSortColAn_Action();
  bool OpSortColA_Action();
  bool OpSortColD_Action();
  bool OpSortColDn_Action();
  bool EditPaste2_Action();
  bool WinBringAllFront_Action();
  bool WinCollapse_Action();
  bool WinZoom_Action();
  bool ViewAppear_Action();
  bool EditUndo_Action();
  bool EditRedo_Action();
  bool EditCut2_Action();

  // The operation log, its Undo and Redo items and the folder of its snapshots
  // (history/ListWinUndo.cpp).
  std::unique_ptr<ListWinUndo> undo;
  void InitUndo();
  void RemoveTempFolder();
  void yyAddUndo(int32_t code, const std::string& payload);
  void yyAddUndo2(int32_t code, const std::string& payload);
  void yyEditUndoOp();
  void yyEditRedoOp();
  std::string yyUndoLabel(int32_t offset);
  fw::MenuItem* EditUndo();
  fw::MenuItem* EditRedo();
  // Enables the Undo and Redo items and names what they would undo and redo.
  void EnableUndoRedoItems();

 private:
  // Cut and paste reach the window's own items while it is active, and the standard
  // items of text fields otherwise.
  void SwapCutPaste(bool windowActive);
};
