// Where the document was last shown: written beside its data after a save (and, when
// the preferences say so, at a close without saving), applied when it is opened. A file
// system that keeps no such records simply has none; nothing here tells the user.
#include <algorithm>

#include "controls/ListBoxEx.h"
#include "document/ListWin.h"
#include "platform/FileStamp.h"
#include "platform/ScrollBar.h"
#include "platform/System.h"
#include "storage/WindowPosition.h"
#include "util/FileNames.h"
#include "util/Globals.h"

void ListWin::SaveFileRscs(bool afterSave) {
  // Only the file the window read or wrote gets its records: one that another program
  // put in its place, or changed, is that program's, and stays exactly as it left it.
  if (pDoc.IsValid() && pDoc.Exists() && fw::StampOfPath(pDoc.AbsolutePath()) == pDocStamp) {
    if (afterSave || gPref[22] == 0) {
      const WindowBounds bounds{Left(), Top(), Width(), Height(), ToolbarShown()};
      ScrollPosition scroll;
      if (gPref[21] == 1) {
        // A close without saving keeps the position of the last save or of the
        // opening, unless the window was resized since.
        if (afterSave || pResized) {
          pScrX = ListBox1->ScrollPositionX();
          pScrY = ListBox1->ScrollPosition();
        }
        scroll = {pScrX, pScrY};
      }
      // Extended attributes leave the file's dates alone: a close changes none of them.
      WriteWindowPosition(pDoc, bounds, scroll);
    }
    gFileAddCT(pDoc, "Zelv");
    // The records just written are the window's own change, not another program's.
    pDocStamp = fw::StampAfterOwnChange(pDocStamp, pDoc.AbsolutePath());
  }
  wChanged(false);
  if (!afterSave) pResized = false;
}

namespace {
// Only the window manager knows its frame for sure, once it has framed the window: the
// stored bounds are placed again then, so a title bar the first guess left off the
// screen is brought onto it and a window as large as the screen leaves room for the
// frame. Placed from what was stored, not from where the window is: a window manager
// that took the window on before the first guess reached it has moved it by its own
// lights.
void KeepFrameOnScreen(ListWin& w, WindowBounds stored) {
  stored.toolbarVisible = w.ToolbarShown();
  const WindowBounds placed =
      PlaceOnScreens(stored, fw::ScreensAvailable(), w.FrameAroundContent(stored.toolbarVisible));
  if (placed.width != w.Width() || placed.height != w.Height())
    w.SetBounds(placed.left, placed.top, placed.width, placed.height);
  else if (placed.left != w.Left() || placed.top != w.Top())
    w.SetPosition(placed.left, placed.top);
}
}  // namespace

void ListWin::LoadFileRscs() {
  const std::optional<WindowBounds> bounds = ReadWindowBounds(pDoc);
  if (!bounds) return;
  // A file made on another desktop (or by hand) may place the window off every screen
  // or make it larger than any: it is shown where the user can reach it, title bar,
  // menu bar and toolbar included (the stored bounds are the content's).
  const WindowBounds placed =
      PlaceOnScreens(*bounds, fw::ScreensAvailable(), FrameAroundContent(bounds->toolbarVisible));
  SetBounds(placed.left, placed.top, placed.width, placed.height);
  WhenFramed([this, stored = *bounds] { KeepFrameOnScreen(*this, stored); });
  pToolBarAppear = bounds->toolbarVisible;
  pWinTop = Top();
  if (gPref[21] != 1) return;
  const std::optional<ScrollPosition> scroll = ReadScrollPosition(pDoc);
  if (!scroll) return;
  ListBoxEx& grid = *ListBox1;
  grid.SetScrollPositionX(scroll->x);
  hscrollbar->SetValue(grid.ScrollPositionX());
  grid.SetScrollPosition(scroll->y);
  // What the grid took, within the document, is what a later close writes back.
  pScrX = grid.ScrollPositionX();
  pScrY = grid.ScrollPosition();
}
