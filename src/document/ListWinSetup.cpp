// The window's controls at their places with their events bound, and the set-up steps
// that give a new window its document settings and an empty grid.
#include "controls/CanvasHeader.h"
#include "controls/ListBoxEx.h"
#include "document/GridGeometry.h"
#include "document/ListWin.h"
#include "settings/ListWinExec.h"
#include "platform/Canvas.h"
#include "platform/Controls.h"
#include "platform/KeyCodes.h"
#include "platform/ScrollBar.h"
#include "platform/System.h"
#include "platform/Toolbar.h"
#include "util/Convert.h"
#include "util/Globals.h"

namespace {
// Both the minimum and the starting size, so a new window can't be made smaller than it opens,
// except that InitVal lowers MinHeight to 75 when gPref[41] is 1.
constexpr int kWidth = 420, kHeight = 326;
}

// Each control is created and bound first; the Open handlers run only at the end. Until
// hscrollbar_Open links the grid to the scroll bar, ListBox1->hScroll is null, and GetListColNo
// then takes the scroll as 0.
void ListWin::BuildControls() {
  fw::Keyboard::Track();
  MinWidth = kWidth;
  MinHeight = kHeight;
  SetSize(kWidth, kHeight);

  head = std::make_unique<CanvasHeader>(*this);
  head->Name = "head";
  head->SetBounds(-1, 20, 422, 20);
  head->SetLocks(true, false, true, false);
  head->MouseDown = [this](int x, int y) { return head_MouseDown(x, y); };
  head->MouseUp = [this](int x, int y) { head_MouseUp(x, y); };
  head->MouseDrag = [this](int x, int y) { head_MouseDrag(x, y); };
  head->ResizeStart = [this] { head_ResizeStart(); };

  hscrollbar = std::make_unique<fw::ScrollBar>(*this, true);
  hscrollbar->Name = "hscrollbar";
  hscrollbar->SetBounds(-1, 311, 406, 16);
  hscrollbar->SetLocks(true, false, true, true);
  hscrollbar->SetMinimum(0);
  hscrollbar->SetValue(0);
  hscrollbar->SetMaximum(1);
  hscrollbar->SetLineStep(10);
  hscrollbar->SetPageStep(20);
  hscrollbar->ValueChanged = [this] { hscrollbar_ValueChanged(); };

  CanvasHmov = std::make_unique<fw::Canvas>(*this);
  CanvasHmov->Name = "CanvasHmov";
  // The ghost of a dragged column starts above the window; head_MouseDrag moves it over the
  // header, and CanvasHmov_Paint draws nothing unless pColMov is set.
  CanvasHmov->SetBounds(110, -22, 20, 20);
  CanvasHmov->Paint = [this](fw::Graphics& g) { CanvasHmov_Paint(g); };

  ListBox1 = std::make_unique<ListBoxEx>(*this);
  ListBox1->Name = "ListBox1";
  ListBox1->SetBounds(-1, 40, 422, 272);
  ListBox1->SetLocks(true, true, true, true);
  ListBox1->SetColumnCount(1);
  ListBox1->SetColumnWidths("100");
  ListBox1->SetTextFont("Osaka");
  ListBox1->SetTextSize(12);
  ListBox1->CellBackgroundPaint = [this](fw::Graphics& g, int r, int c) {
    return ListBox1_CellBackgroundPaint(g, r, c);
  };
  ListBox1->CellTextPaint = [this](fw::Graphics& g, int r, int c, int x, int y) {
    return ListBox1_CellTextPaint(g, r, c, x, y);
  };
  ListBox1->CompareRows = [this](int r1, int r2, int c, int& result) {
    return ListBox1_CompareRows(r1, r2, c, result);
  };
  ListBox1->CellTextChange = [this](int r, int c) { ListBox1_CellTextChange(r, c); };
  ListBox1->CellClick = [this](int r, int c, int x, int y) { return ListBox1_CellClick(r, c, x, y); };
  ListBox1->CellLostFocus = [this](int r, int c) { ListBox1_CellLostFocus(r, c); };
  ListBox1->Open = [this] { ListBox1_Open(); };
  ListBox1->CellAction = [this](int r, int c) { ListBox1_CellAction(r, c); };
  ListBox1->Change = [this] { ListBox1_Change(); };
  ListBox1->CellGotFocus = [this](int r, int c) { ListBox1_CellGotFocus(r, c); };
  ListBox1->CellKeyDown = [this](int r, int c, const std::string& key) {
    return ListBox1_CellKeyDown(r, c, key);
  };
  ListBox1->KeyDown = [this](const std::string& key) { return ListBox1_KeyDown(key); };
  ListBox1->MouseExit = [this] { ListBox1_MouseExit(); };
  ListBox1->MouseDown = [this](int x, int y) { return ListBox1_MouseDown(x, y); };
  ListBox1->MouseMove = [this](int x, int y) { ListBox1_MouseMove(x, y); };

  DmyField = std::make_unique<fw::TextField>(*this, true);
  DmyField->Name = "DmyField";
  // The hidden field sits outside the visible area, and InitVal moves it further up to -500; it
  // exists only to take keys for the grid.
  DmyField->SetBounds(135, -22, 28, 18);
  DmyField->SetFont("Osaka", 12);
  DmyField->KeyDown = [this](const std::string& key) { return DmyField_KeyDown(key); };
  // The field only holds the keyboard for the grid: Ctrl+Z or Ctrl+C are the menus'.
  DmyField->MenuShortcutsFirst = true;

  Canvas1 = std::make_unique<fw::Canvas>(*this);
  Canvas1->Name = "Canvas1";
  Canvas1->SetBounds(0, 0, 420, 20);
  Canvas1->SetLocks(true, false, true, false);
  Canvas1->MouseDown = [this](int x, int y) { return Canvas1_MouseDown(x, y); };
  Canvas1->Paint = [this](fw::Graphics& g) { Canvas1_Paint(g); };
  Canvas1->MouseUp = [this](int x, int y) { Canvas1_MouseUp(x, y); };

  // The starting text is replaced by ShowDocumentSize once InitList runs.
  StaticText1 = std::make_unique<fw::Label>(*this, "[0,0] 0列 x0行");
  StaticText1->Name = "StaticText1";
  StaticText1->SetBounds(234, 3, 180, 20);
  StaticText1->SetLocks(false, false, true, false);
  StaticText1->SetAlignment(fw::Label::AlignRight);
  StaticText1->SetTextSize(10);

  BevelButton1 = std::make_unique<fw::PushButton>(*this, "UndoOp List");
  BevelButton1->Name = "BevelButton1";
  BevelButton1->SetBounds(25, 1, 80, 18);
  BevelButton1->SetLocks(true, true, false, false);
  BevelButton1->SetVisible(false);

  // The timer is created switched off.
  Timer1.SetPeriod(100);
  Timer1.SetMode(fw::Timer::ModeOff);
  Timer1.Action = [this] { Timer1_Action(); };

  Toolbar11 = std::make_unique<fw::Toolbar>(*this);
  Toolbar11->Action = [this](fw::ToolButton& item) { Toolbar11_Action(item); };
  Toolbar11->DropDownMenuAction = [this](fw::ToolButton& item, fw::MenuItem& entry) {
    Toolbar11_DropDownMenuAction(item, entry.Text);
  };

  ListBox1_Open();
  hscrollbar_Open();
  Toolbar11_Open();
}

// The four arguments are ignored: every call redraws the whole grid.
void ListWin::ListBox1Refresh(int32_t a, int32_t b, int32_t c, int32_t d) {
  (void)a;
  (void)b;
  (void)c;
  (void)d;
  ListBox1->InvalidateCell(-1, -1);
}

// Clears the per-document row info and column widths, leaves any focused cell, and sets no
// checkbox column for multi-check.
void ListWin::InitVal() {
  pRinfo.clear();
  ListBox1->ColumnWidth.clear();
  focus_.Leave();
  focus_.SetMultiCheck(-1);
  DmyField->SetTop(-500);
  if (gPref[41] == 1) MinHeight = 75;
  ListBox1->InitApp();
  pWinTop = -999;
}

// Document settings start from the program's defaults: gPref 31–36 go to pPref 15–20, gPref 37 to
// pPref 50, and gPrefS[11] to pPrefS[0]. The grid reads 15 and 16 as its borders, 17–19 for row
// colouring, 20 as the header image and 50 as the font size, so this must run before InitList and
// InitClass.
void ListWin::InitPref() {
  pPref.fill(0);
  for (auto& s : pPrefS) s.clear();
  pPref[5] = 100;
  pPref[15] = gPref[31];
  pPref[16] = gPref[32];
  pPref[17] = gPref[33];
  pPref[18] = gPref[34];
  pPref[19] = gPref[35];
  pPref[20] = gPref[36];
  pPref[21] = 0;
  pPref[22] = gClrCtoI(Color::FromInt(fw::HighlightColor()));
  pPref[50] = gPref[37];
  pPrefS[0] = gPrefS[11];
}

// The creation and modification dates are both set to the moment the empty grid is made.
void ListWin::InitList() {
  ResetGridToPlaceholder();
  ListBox1->CellBorderB = pPref[15];
  ListBox1->CellBorderR = pPref[16];
  ShowDocumentSize(0, 0);
  pDateC = fw::Date::Now();
  pDateM = fw::Date::Now();
}

// gGetFontDescent fills height and margin for the document's font and size; the row height and
// vertical margin come from them.
void ListWin::ApplyDocumentFont() {
  ListBoxEx& grid = *ListBox1;
  grid.FontDefault = pPrefS[0];
  grid.FontSizeDefault = pPref[50];
  int32_t height = 0, margin = 0;
  gGetFontDescent(pPrefS[0], pPref[50], height, margin);
  grid.SetDefaultRowHeight(height);
  grid.vMargin = margin;
}

// An empty document still keeps one column, with a total width of one default column; InitList and
// ListDelAll2 both end here.
void ListWin::ResetGridToPlaceholder() {
  ListBoxEx& grid = *ListBox1;
  grid.RedimArrays(-1, -1);
  grid.SetColumnCount(1);
  grid.totWidth = grid.ColumnWidthDefault;
  ApplyDocumentFont();
  grid.myHeadingIndex = -1;
  grid.ResetScroll();
}

// The status label and pRCinfo are always set together, from the same column and row counts.
void ListWin::ShowDocumentSize(int32_t columns, int32_t rows) {
  pRCinfo = SizeText(columns, rows);
  StaticText1->SetText(StatusText(0, 0, pRCinfo));
}

// Copies the settings into pLw only when one exists; the header image is set in any case.
void ListWin::InitClass() {
  if (pLw) {
    pLw->pPref = pPref;
    pLw->pPrefS = pPrefS;
  }
  head->BgImage = pPref[20];
}

// The grid keeps its scroll bars shown whether or not they are needed.
void ListWin::Event_Open() {}

// The list is redrawn and its scroll reset only when the document has columns; pResized is set on
// every resize.
void ListWin::Event_Resized() {
  if (head->Column) {
    ListBox1->DrawList();
    ListBox1->ResetScroll();
  }
  pResized = true;
}

// The toolbar items are re-enabled after a move only while the toolbar is shown.
void ListWin::Event_Moved() {
  if (ToolbarShown()) EnableToolbarItems();
}
