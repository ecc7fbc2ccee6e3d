// Where the document was last shown: written beside its data after a save (and, when
// the preferences say so, at a close without saving), applied when it is opened. A file
// system that keeps no such records simply has none; nothing here tells the user.
#include <algorithm>

#include "controls/ListBoxEx.h"
#include "document/ListWin.h"
#include "platform/ScrollBar.h"
#include "platform/System.h"
#include "storage/FileDates.h"
#include "storage/WindowPosition.h"
#include "util/FileNames.h"
#include "util/Globals.h"

void ListWin::SaveFileRscs(bool afterSave) {
  if (pDoc.IsValid() && pDoc.Exists()) {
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
      WriteWindowPosition(pDoc, bounds, scroll);
      // Only a save changes what the file holds; a close keeps its date.
      if (!afterSave) pDoc.SetModificationDate(FileDate(pDateM));
    }
    gFileAddCT(pDoc, "Zelv");
  }
  wChanged(false);
  if (!afterSave) pResized = false;
}

void ListWin::LoadFileRscs() {
  const std::optional<WindowBounds> bounds = ReadWindowBounds(pDoc);
  if (!bounds) return;
  // The position is applied as stored, but a size beyond every screen would only cost
  // a drawing surface of gigabytes: the window gets at most the desktop's size.
  int width = bounds->width, height = bounds->height;
  const fw::ScreenRect desktop = fw::DesktopAvailable();
  if (desktop.Width > 0 && desktop.Height > 0) {
    width = std::min(width, desktop.Width);
    height = std::min(height, desktop.Height);
  }
  SetBounds(bounds->left, bounds->top, width, height);
  pToolBarAppear = bounds->toolbarVisible;
  pWinTop = Top();
  if (gPref[21] != 1) return;
  const std::optional<ScrollPosition> scroll = ReadScrollPosition(pDoc);
  if (!scroll) return;
  pScrX = scroll->x;
  pScrY = scroll->y;
  ListBoxEx& grid = *ListBox1;
  grid.SetScrollPositionX(pScrX);
  hscrollbar->SetValue(grid.ScrollPositionX());
  grid.SetScrollPosition(pScrY);
}
