#pragma once
// The document window: one list document in one window. The application shell creates
// it, registers it in the Window menu and relies on the contract below; the grid, the
// file, the undo log and the settings each keep their state in an object of their own
// subsystem that the window owns, and define their methods in their own folders.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/CellFocus.h"
#include "document/HighlightBlock.h"
#include "document/TextHistory.h"
#include "platform/FileStamp.h"
#include "platform/FolderItem.h"
#include "platform/Menu.h"
#include "platform/System.h"
#include "platform/Timer.h"
#include "platform/Window.h"

class CanvasHeader;
class ListBoxEx;
struct ListDocument;
class ListWinExec;
class ListWinUndo;
enum class PrintMode;
struct PrintOptions;
struct Sheet;
struct SheetGeometry;
struct TextImportSettings;
namespace fw {
class Canvas;
class CellEditor;
class Graphics;
class Picture;
class Label;
class ListRows;
class MenuItem;
class Picture;
class PushButton;
class ScrollBar;
class TextField;
class Toolbar;
class ToolButton;
}  // namespace fw

// The caution of a column command started while no column is picked in the header.
extern const char* const kSelectColumn;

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
  // How a text import reads pIdxPath (transfer/); set by the importer before InitApp.
  std::shared_ptr<TextImportSettings> pImportSettings;
  // Line feeds were removed from the data while it was read.
  bool pLF = false;

  // The window's set-up, run once after the creator has set the properties above.
  // False when the document could not be read: the user has been told why, and the
  // creator closes the window without registering it.
  bool InitApp();

  // Reads the list document at pIdxPath into the window. False when it cannot be read,
  // with a message for the user in `why` (empty for the generic one).
  bool LoadFile(std::string& why);
  // Builds the document from the text file at pIdxPath as pImportSettings say. False
  // when the file cannot be read, the user having been told why.
  bool LoadFileText();
  // Tells the user once that the file read into the window held bytes that read as no
  // character, which now stand as U+FFFD in its cells.
  void LoadFileUnreadable(const fw::FolderItem& file);
  // Saves the document (into a newly chosen file when saveAs or untitled). False when it
  // was not saved: cancelled or failed, the user having been told why.
  bool SaveDoc(bool saveAs);

  // The close question. True when the close is to be cancelled.
  bool CloseWin();

  void Event_Activate() override;
  void Event_Deactivate() override;
  bool Event_CancelClose(bool appQuitting) override;
  // キャンセル to the close question, or a save that failed, keeps the program too.
  bool CloseRefusalCancelsQuit() const override { return true; }
  // A closed window stays for its Window-menu slot, without its document.
  void Event_Close() override;
  void Event_EnableMenuItems() override;
  // The assigned navigation keys are the grid's.
  bool Event_OwnsChord(int32_t chord) override;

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

  // ---- The window's controls, created by BuildControls at their places.
  std::unique_ptr<CanvasHeader> head;
  fw::ContextMenu ContextualMenu1;
  std::unique_ptr<fw::ScrollBar> hscrollbar;
  std::unique_ptr<fw::Canvas> CanvasHmov;
  std::unique_ptr<ListBoxEx> ListBox1;
  std::unique_ptr<fw::TextField> DmyField;
  std::unique_ptr<fw::Canvas> Canvas1;
  std::unique_ptr<fw::Label> StaticText1;
  std::unique_ptr<fw::PushButton> BevelButton1;
  fw::Timer Timer1;

  // ---- Document state.
  bool pChanged = false;
  fw::Date pDateC, pDateM;
  std::array<int32_t, 51> pPref{};
  std::array<std::string, 21> pPrefS{};
  std::vector<int32_t> pRinfo;
  std::string pRCinfo = "0列 x 0行";

  // ---- Interaction state.
  bool pActive = false;
  bool pActiveSheet = false;
  bool pResized = false;
  int32_t pWinTop = -999;
  bool pToolBarAppear = false;


  // ---- Set-up.
  void BuildControls();
  void InitVal();
  void InitPref();
  void InitList();
  void InitClass();
  void ListBox1Refresh(int32_t a, int32_t b, int32_t c, int32_t d);
  void Event_Open() override;
  void Event_Resized() override;
  void Event_Moved() override;

  // ---- Changed state, cautions, refresh timer.
  void wChanged(bool changed);
  void SetWindowModified(fw::Window& window, bool changed);
  void SetDone();
  void SetChanged(bool changed);
  void pCautionDlg1(fw::Window* parent, const std::string& message, const std::string& explanation);
  int32_t pCautionDlg(fw::Window* parent, int32_t buttons, const std::string& action,
                      const std::string& cancel, const std::string& alternate,
                      const std::string& message, const std::string& explanation);
  void Timer1_Action();

  // ---- Painting and the info bar.
  bool ListBox1_CellBackgroundPaint(fw::Graphics& g, int32_t row, int32_t column);
  bool ListBox1_CellTextPaint(fw::Graphics& g, int32_t row, int32_t column, int32_t x, int32_t y);
  void Canvas1_Paint(fw::Graphics& g);
  bool Canvas1_MouseDown(int32_t x, int32_t y);
  void Canvas1_MouseUp(int32_t x, int32_t y);

  // ---- Cells: clicks, editing, focus.
  bool ListBox1_CellClick(int32_t row, int32_t column, int32_t x, int32_t y);
  void ListBox1_CellAction(int32_t row, int32_t column);
  void ListBox1_CellGotFocus(int32_t row, int32_t column);
  void ListBox1_CellLostFocus(int32_t row, int32_t column);
  void ListBox1_CellTextChange(int32_t row, int32_t column);
  void ListBox1_Change();
  void ListBox1_Open();
  void SetCellProp(int32_t row, int32_t column, int32_t x, int32_t y);
  int32_t SetCellAlign(int32_t column);
  void SetCellPropClear();
  void UnselectCell(bool clearHeading);
  void UnselectCell2(bool clearHeading);
  // The cell open or last open, the pointer's cell and the editing flags.
  const CellFocus& Focus() const { return focus_; }
  // A find step makes the cell it found the current one before opening it.
  void SetCurrentCell(int32_t row, int32_t column);
  void ExecInetAction(int32_t row, int32_t column);
  void SetPeriodExpansion(int32_t column);

  // ---- Keys.
  bool ListBox1_CellKeyDown(int32_t row, int32_t column, const std::string& key);
  bool ListBox1_KeyDown(const std::string& key);
  bool DmyField_KeyDown(const std::string& key);
  bool xCellKeyDown(const std::string& source, const std::string& key, int32_t row, int32_t column);

  // ---- Block, row and column selection.
  // Highlights the block between two cells given in any order.
  void SetHighLight(int32_t row1, int32_t col1, int32_t row2, int32_t col2);
  const HighlightBlock& Block() const { return block_; }
  void SelRowCol(const std::string& which);
  int32_t GetListColNo(int32_t x);

  // ---- Pointer, status line, contextual menu.
  bool ListBox1_MouseDown(int32_t x, int32_t y);
  void ListBox1_MouseMove(int32_t x, int32_t y);
  void ListBox1_MouseExit();
  void ContextualMenu1_Action(const std::string& item);

  // ---- Text history steps of the edited cell.
  void yUndoInit();
  void yUndo();
  void yUndoAppend();
  const TextHistory& EditedTextHistory() const { return history_; }

  // ---- Operations of other areas that these handlers call.
  void SortA(bool textOrder);
  void SortD(bool textOrder);
  void CheckAllCell(bool value);
  void ShowColPrefDlg();
  void ShowAutoInsDlg();
  void ShowDocPrefDlg();
  // The window's settings object (settings/): its dialogs, their undo entries and the sum.
  std::unique_ptr<ListWinExec> pLw;
  void EnableToolbarItems();
  void InitToolbarStat();

  // ---- The toolbar: its buttons, visibility, presses and enabling (toolbar/).
  std::unique_ptr<fw::Toolbar> Toolbar11;
  // The button at each toolbar position; grows with the order.
  std::vector<std::shared_ptr<fw::ToolButton>> pButtonItem;
  void Toolbar11_Open();
  void Toolbar11_Action(fw::ToolButton& item);
  void Toolbar11_DropDownMenuAction(fw::ToolButton& item, const std::string& entry);
  void InitToolBar();
  void RemoveToolItem();
  void RefreshToolbar();
  std::shared_ptr<fw::Picture> InitToolBarIcon(const std::shared_ptr<fw::Picture>& icon,
                                               const std::shared_ptr<fw::Picture>& mask);
  bool GetWindowToolbarVisible(fw::Window* window);
  void EnableToolbarItems2(int32_t position, int32_t rule);
  void EnableToolbarItems3(int32_t position, int32_t rule);
  void EnableToolbarItems4(int32_t position);

  // ---- Small helpers of these handlers.
  int32_t CellKind(int32_t column) const;
  int32_t CaretAtX(int32_t row, int32_t column, int32_t x);

  // ---- The operation log, its Undo and Redo items and the folder of its snapshots
  // (history/ListWinUndo.cpp).
  std::unique_ptr<ListWinUndo> undo;
  void InitUndo();
  void ReleaseUndoLog();
  void RemoveTempFolder();
  void yyAddUndo(int32_t code, const std::string& payload);
  void yyAddUndo2(int32_t code, const std::string& payload);
  // False when the record could not be replayed (its snapshot is gone).
  bool yyEditUndoOp();
  bool yyEditRedoOp();
  std::string yyUndoLabel(int32_t offset);
  fw::MenuItem* EditUndo();
  fw::MenuItem* EditRedo();
  // Enables the Undo and Redo items and names what they would undo and redo.
  void EnableUndoRedoItems();
  // True while the log replays a record: nothing is recorded meanwhile.
  bool UndoReplaying() const;
  void SetUndoMode(int32_t mode);
  // Writes the edited cell's text history to a new snapshot; its path, "" on failure.
  std::string yyTextSave(int32_t row, int32_t column);
  // Replays and the appliers of recorded states (history/). A loader that cannot read
  // its snapshot tells the user and returns false, changing nothing.
  void yyEditUndoOp2(int32_t code);
  void yyEditRedoOp2(int32_t code);
  void yyEditUndoText();
  void yyEditRedoText();
  bool yyTextLoad(const std::string& path);
  bool yyCellLoad(const std::string& path);
  bool yyColRowLoad(bool withSettings, const std::string& path);
  std::string ShowDocPrefDlgUndoXX();
  void ShowDocPrefDlgUndo(const std::string& text);
  void ShowColPrefDlgUndo(int32_t column, const std::string& settings, const std::string& cells);
  // A change of the document that adds no record: the saved state is out of reach of
  // Undo and Redo until the next save.
  void ChangedUnrecorded();

  // ---- Text export and export add-ons (transfer/).
  void ShowExportDlg();
  void ShowExportDlgTxt(int32_t separatorKind, bool transpose, bool header, bool trailingComma,
                        bool oneLine, int32_t spaceCount, const std::string& encoding);
  void PluginsExport(int32_t index);
  void PluginsExportExec(int32_t index, bool heading, const std::string& encoding, bool transpose,
                         bool decorate);
  // The column decoration argument, enclosing quotes included.
  std::string PluginsExportExec2();
  // False when the file could not be written; the user has not been told yet.
  bool PluginsExportOutFile(const fw::FolderItem& file, int32_t index, bool heading, bool transpose,
                            std::string& why);
  std::string PluginsExportOutFileComma(const std::string& text);

  // ---- The document's file: its data part, the window position kept beside it, and
  // Save and Save As (storage/).
  fw::FolderItem pDoc;
  // The file as the window last read or wrote it: a file that differs is another
  // program's version, asked about before a save and left alone by a close.
  fw::FileStamp pDocStamp;
  int32_t pScrX = 0, pScrY = 0;  // the scroll position last read from or written to the file
  bool SaveFile(bool saveAs);
  // False when nothing was written: cancelled, or failed with the user told why.
  bool SaveContent(fw::FolderItem target, bool overwrite);
  // 0 write nothing, 1 a new file was chosen into pDoc, 2 go on as asked.
  int32_t SaveContentFindFile(bool overwrite);
  void SaveContentRinfo();
  void SaveFileRscs(bool afterSave);
  void LoadFileSingle(const ListDocument& doc, fw::ListRows& rows);
  void LoadFileDefaultCng();
  std::string LoadFileFontName();
  void LoadFileRowInfo();
  void LoadFileRscs();

  // ---- Printing (print/): the job, its sheets, and the renderers of both print
  // modes. Layout-priority pictures are made to suit the page they are copied onto.
  void PrintFile();
  std::vector<Sheet> PrintPlan(const SheetGeometry& sheet, PrintMode mode) const;
  // Draws every sheet on g; nextPage ends a sheet and stop, asked after each sheet with
  // the number done, ends the job early. False when stopped.
  bool PrintSheets(fw::Graphics& g, const PrintOptions& options, const SheetGeometry& sheet,
                   const std::string& date, const std::function<void()>& nextPage,
                   const std::function<bool(int32_t)>& stop);
  std::unique_ptr<fw::Picture> PrintFileLHeader(fw::Graphics& page, int32_t firstColumn, int32_t columnOffset,
                                                int32_t contentWidth, bool gridLines);
  std::unique_ptr<fw::Picture> PrintFileLList(fw::Graphics& page, int32_t firstRow, int32_t lastRow,
                                              int32_t firstColumn, int32_t columnOffset, int32_t contentWidth,
                                              int32_t contentHeight, bool gridLines);
  void PrintFileQHeader(fw::Graphics& g, int32_t firstColumn, int32_t columnOffset, int32_t contentWidth,
                        bool gridLines);
  void PrintFileQList(fw::Graphics& g, int32_t firstRow, int32_t lastRow, int32_t firstColumn,
                      int32_t columnOffset, int32_t contentWidth, int32_t contentHeight, bool gridLines);
  void PrintFileDotLine(fw::Graphics& g, int32_t x, int32_t y, int32_t w, int32_t h);

  // ---- The header gestures, defined by their own area.
  bool head_MouseDown(int32_t x, int32_t y);
  void head_MouseUp(int32_t x, int32_t y);
  void head_MouseDrag(int32_t x, int32_t y);
  void hscrollbar_ValueChanged();
  void hscrollbar_Open();
  void CanvasHmov_Paint(fw::Graphics& g);
  bool ListBox1_CompareRows(int32_t row1, int32_t row2, int32_t column, int32_t& result);
  bool ToolbarShown();

  // Clipboard and toolbar services the menus call (defined by their areas).
  bool EditMenuCutX();
  bool EditMenuPasteX();
  // Copy, cut, clear and paste of a highlighted block or of the cell editor's text
  // (history/ListWinClipboard.cpp).
  bool EditMenuCopy();
  bool EditMenuCut();
  bool EditMenuClear();
  bool EditMenuPaste();
  int32_t EditMenuPasteRow(const std::string& text);
  int32_t EditMenuPasteCol(const std::string& line);
  void EditMenuPasteChecBox(int32_t firstColumn, int32_t lastColumn, const std::string& text);
  // The cells of a block, clipped to the grid, to a new snapshot file: its path, "" on failure.
  std::string yyBlockSave(int32_t r0, int32_t r1, int32_t c0, int32_t c1);
  bool yyBlockLoad(const std::string& path);
  // Empties the block's cells that the grid has, a row at a time.
  void yyBlockEmpty(int32_t r0, int32_t r1, int32_t c0, int32_t c1);
  // Records the highlighted block's values under `code` (copying it first when asked),
  // then empties it; false when its snapshot could not be written: nothing is done.
  bool EmptyHighlightedBlock(int32_t code, bool copyFirst);
  void SetToolbarShown(bool shown);

  // ---- Rows and columns, sorting, widths, header gestures, menus (their own files).
  // The commands that can refuse return false when they did nothing, the user told why;
  // a replay that runs them reports that.
  void ListAddRow(const std::string& rowText);
  void ListInsRow(const std::string& rowText);
  bool ListRemoveRow();
  int32_t RowToRemove() const;
  void ListGenRow();
  void ListDelAllRow();
  void ListDelAll();
  void ListDelAll2();
  std::string ListRemoveRowUndo(int32_t row);
  std::string yyColRowSave(bool withSettings);
  bool ListAddCol(const std::string& settings, const std::string& cells);
  void ListGenCol();
  bool ListInsCol(const std::string& settings, const std::string& cells);
  bool ListRemoveCol();
  void ListClearCol();
  void ListClearAll();
  void ListFillCol(const std::string& values);
  std::string ListRemoveColUndo();
  std::string ListRemoveColUndo2(int32_t column);
  std::string ListRemoveColUndo3(int32_t column);
  std::string yyCellSave();
  void SortTagRow(int32_t column, const std::string& orderText);
  std::string SortTagRowSet(const std::vector<int32_t>& order);
  void SortCol(bool ascending, bool numeric);
  std::string SortTagColSet(const std::vector<int32_t>& order);
  void SortTagCol(const std::string& orderText);
  void ResetColWidth();
  void ResetColWidth2(const std::string& width);
  void ResetColWidth3(const std::string& widths);
  void ListMoveCol(int32_t source, int32_t target);
  void head_ResizeStart();
  // The document's columns (0 while it has none) and the selected one within them.
  int32_t DocColumnCount() const;
  int32_t SelectedColumn() const;
  // A heading is being dragged to another place.
  bool HeaderDragging() const { return pColMov; }
  // Row sort state read by the row comparison.
  bool pSort = false;

 private:
  // Header drag state (ListWinHeader.cpp).
  bool pColMov = false;
  int32_t pXdwn = 0, pXdif = 0, pXscr = 0;
  bool pContext = false;
  std::string pPrevCW;
  bool pPrevCWflg = false;
  // The bounds the zoom box gives back (ListWinMenus.cpp).
  bool pZoom = false;
  int32_t pZoomX = 0, pZoomY = 0, pZoomW = 0, pZoomH = 0;
  void SortRows(bool textOrder, bool ascending);
  void ApplyRowOrder(int32_t column, const std::vector<int32_t>& order);
  void FillRow(int32_t row, const std::string& rowText);
  void AppendRowHeights(int32_t count);
  // The grid's default font, its size and the row height and margin they need, from
  // the document's settings.
  void ApplyDocumentFont();
  // The grid as a document without columns shows it: one placeholder column, no rows.
  void ResetGridToPlaceholder();
  // The info bar's size text, kept in pRCinfo for the pointer's status texts.
  void ShowDocumentSize(int32_t columns, int32_t rows);
  void AddOneColumn(const std::string& settings, const std::string& cells);
  void EmptyEditor();
  void ShowHeaderMenu(int32_t column);
  void ApplyColumnWidths(const std::vector<int32_t>& widths);
  std::vector<int32_t> CurrentColumnWidths() const;
  // A new snapshot file of the window's undo folder; invalid after telling the user.
  fw::FolderItem NewUndoSnapshot();
  void UndoSnapshotFailed();
  // The bodies of the replays, one per record code.
  bool ReplayUndo(int32_t code);
  bool ReplayRedo(int32_t code);
  // Focus states a replay puts back: a cell open for editing, or none.
  void OpenCellForReplay(int32_t row, int32_t column);
  void LeaveCellForReplay();
  // The highlighted block.
  HighlightBlock block_;
  CellFocus focus_;
  // A new text history of the open cell; the log's text record is left as it is.
  void BeginTextHistory();
  // The edited cell is left for no other editor (a checkbox cell, no cell): its typing
  // and its leaving go into the log, once.
  void RecordCellLeave();
  // The text history of the cell being edited.
  TextHistory history_;
  // The editor of the cell the text history belongs to, opening it during a replay.
  fw::CellEditor* TextStackEditor();
  // Shows a state of the text history: after Redo with the caret it was left with,
  // after Undo with the span where it differs from `undone`, the text Undo left.
  void ShowTextState(fw::CellEditor& editor, int32_t slot, const std::string* undone = nullptr);
  // A column's settings string as one line of a snapshot file.
  std::string ColumnSettingsLine(int32_t column);
  // A cell as undo records keep it: a checkbox as "true" or "false", the cell being
  // typed in as its editor shows it.
  std::string RecordedCell(int32_t row, int32_t column);

  // Cut and paste reach the window's own items while it is active, and the standard
  // items of text fields otherwise.
  void SwapCutPaste(bool windowActive);

 public:
  // Held around every command that reads or changes cells (the menu items but the
  // ones that work on the editor's own text, the toolbar, the contextual menus, a find
  // step, the add-ons): the command acts on the text the user sees in the open cell
  // editor, as a save does, and the editor shows afterwards what the command left in
  // its cell.
  class TypedTextScope {
   public:
    explicit TypedTextScope(ListWin& window);
    ~TypedTextScope();
    TypedTextScope(const TypedTextScope&) = delete;
    TypedTextScope& operator=(const TypedTextScope&) = delete;

   private:
    ListWin& window_;
  };

 private:
  // The open editor's text into its cell, the editor staying open (saves use it too).
  void TakeTypedText();
  // The edited cell's text into an editor still open, which a checkbox column closes.
  void ShowCellInEditor();
};
