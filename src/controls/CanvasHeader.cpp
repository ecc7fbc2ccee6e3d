/*
 * Draws a list's column header into an off-screen picture and handles its mouse. BuildPicture
 * walks mylist's ColumnWidth from the left edge, shifted by the horizontal scroll, and paints each
 * heading, with the selected column (myHeadingIndex) highlighted. When BgImage is 0 the header is
 * flat white with a grey selection; otherwise it uses the gradient strips. Event_MouseMove marks a
 * column border under the pointer, Event_MouseDown then either starts a resize or selects a
 * column, and Event_MouseDrag changes that column's width and redraws both the list and the
 * header.
 */
#include "controls/CanvasHeader.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "controls/ListBoxEx.h"
#include "platform/Picture.h"
#include "platform/ScrollBar.h"

namespace {

// Our own artwork: a soft vertical gradient, light for the header and blue for the
// selected column, painted once into a 1 × 20 strip.
std::unique_ptr<fw::Picture> MakeStrip(fw::Color top, fw::Color middle, fw::Color bottom) {
  auto strip = std::make_unique<fw::Picture>(1, 20);
  fw::Graphics& g = strip->Graphics();
  // The top ten rows blend top into middle and the bottom ten blend middle into bottom. For
  // headbk0 at y=5, t=0.5, so red is 252+(236-252)*0.5=244.
  for (int y = 0; y < 20; ++y) {
    fw::Color from = y < 10 ? top : middle, to = y < 10 ? middle : bottom;
    double t = (y < 10 ? y : y - 10) / 10.0;
    g.ForeColor = {static_cast<int>(from.r + (to.r - from.r) * t),
                   static_cast<int>(from.g + (to.g - from.g) * t),
                   static_cast<int>(from.b + (to.b - from.b) * t)};
    g.FillRect(0, y, 1, 1);
  }
  // Row 19 is then painted over in grey, so the strip ends in a bottom border line.
  g.ForeColor = {150, 150, 150};
  g.FillRect(0, 19, 1, 1);
  return strip;
}

}  // namespace

fw::Picture* headbk0() {
  // Built on the first call and kept for the rest of the run, so every header shares one picture.
  static std::unique_ptr<fw::Picture> picture;
  if (!picture) picture = MakeStrip({252, 252, 252}, {236, 236, 236}, {218, 218, 218});
  return picture.get();
}

fw::Picture* headbk1() {
  static std::unique_ptr<fw::Picture> picture;
  if (!picture) picture = MakeStrip({206, 226, 250}, {160, 196, 240}, {120, 166, 228});
  return picture.get();
}

CanvasHeader::CanvasHeader(fw::Window& owner) : fw::Canvas(owner) {
  // Screen readers read the headings at the places they are drawn.
  AccessibleHeadings = [this] {
    std::vector<AccessibleHeading> headings;
    if (!mylist || !Column) return headings;
    int left = -ScrollOffset();
    // Taking the smaller of the two counts keeps the loop inside both the columns and the width
    // vector when they disagree.
    const int count = std::min(mylist->ColumnCount(), static_cast<int>(mylist->ColumnWidth.size()));
    for (int i = 0; i < count; ++i) {
      const int w = mylist->ColumnWidth[i];
      headings.push_back({mylist->Heading(i), left, 0, w, Height(), i == mylist->myHeadingIndex});
      left += w;
    }
    return headings;
  };
}

CanvasHeader::~CanvasHeader() = default;

int CanvasHeader::ScrollOffset() const {
  return mylist && mylist->hScroll ? mylist->hScroll->Value() : 0;
}

void CanvasHeader::BuildPicture() {
  const int W = std::max(1, Width()), H = std::max(1, Height());
  OffScn = std::make_unique<fw::Picture>(W, H);
  fw::Graphics& g = OffScn->Graphics();
  fw::Picture* bk0 = headbk0();
  fw::Picture* bk1 = headbk1();
  auto stretch = [](fw::Graphics& to, fw::Picture* strip, int x, int y, int w, int h) {
    if (strip) to.DrawPicture(*strip, x, y, w, h, 0, 0, 1, 20);
  };
  if (BgImage == 0) {
    g.ForeColor = {255, 255, 255};
    g.FillRect(1, 1, W - 1, H - 1);
  } else {
    stretch(g, bk0, 0, 0, W, H);
  }
  if (!Column || !mylist) return;

  int left = -ScrollOffset();
  const int margin = mylist->hMargin;
  int count = std::min(mylist->ColumnCount(), static_cast<int>(mylist->ColumnWidth.size()));
  // Each heading is first drawn alone into scratch and then copied across, so a long heading can
  // be cropped to its column.
  fw::Picture scratch(W, H);
  fw::Graphics& s = scratch.Graphics();
  for (int i = 0; i < count; ++i) {
    const int w = mylist->ColumnWidth[i];
    // A column wholly outside the header would only be clipped away.
    if (left + w < 0 || left > W) {
      left += w;
      continue;
    }
    const bool selected = i == mylist->myHeadingIndex;
    if (selected) {
      if (BgImage == 0) {
        g.ForeColor = {200, 200, 200};
        g.FillRect(left + 2, 1, w - 3, H - 2);
      } else {
        stretch(g, bk1, left + 1, 0, w - 1, H);
      }
    }
    s.ForeColor = {255, 255, 255};
    s.FillRect(0, 0, W, H);
    if (selected && BgImage == 0) {
      s.ForeColor = {200, 200, 200};
      s.FillRect(0, 1, W, H - 2);
    } else if (selected) {
      stretch(s, bk1, 0, 0, W, H);
    } else if (BgImage != 0) {
      stretch(s, bk0, 0, 0, W, H);
    }
    s.TextFont = "osaka";
    s.TextSize = 12;
    s.ForeColor = {0, 0, 0};
    std::string heading = mylist->Heading(i);
    s.DrawString(heading, 0, H - 5);
    const int tw = static_cast<int>(s.StringWidth(heading));
    if (tw + 2 * margin < w) {
      // It is centred when it fits with a margin on each side. With w=100, margin=4 and tw=60,
      // 68<100, so x=left+trunc(50-30)=left+20.
      int x = left + static_cast<int>(std::trunc(w / 2.0 - tw / 2.0));
      g.DrawPicture(scratch, x, 0, tw, H, 0, 0, tw, H);
    } else {
      int inner = w - 2 * margin;
      // Otherwise the middle of the text is kept. With w=100, margin=4 and tw=120, inner=92 and
      // sx=trunc(14)=14, so text pixels 14 to 105 are shown.
      int sx = static_cast<int>(std::trunc((tw - inner) / 2.0));
      g.DrawPicture(scratch, left + margin, 0, inner, H, sx, 0, inner, H);
    }
    g.ForeColor = {0, 0, 0};
    g.DrawLine(left + w, 1, left + w, H - 1);
    left += w;
  }
}

void CanvasHeader::DropPeer() {
  fw::Canvas::DropPeer();
  OffScn.reset();
}

void CanvasHeader::DrawCanvas() {
  if (!Peer()) return;
  BuildPicture();
  Refresh();
}

void CanvasHeader::Event_Paint(fw::Graphics& g) {
  // Drawn afresh on every paint request, so grid and header never disagree.
  BuildPicture();
  // BuildPicture always sets OffScn first, so it is never null here.
  g.DrawPicture(*OffScn, 0, 0);
}

void CanvasHeader::HandleClick(int x, int y) {
  (void)y;
  if (!mylist) return;
  int left = -ScrollOffset();
  int found = -1;
  // This walks every width entry, not just the shown count, and the result is checked against
  // ColumnCount below. An x on a shared border picks the left column, because both ends are
  // inclusive.
  for (size_t i = 0; i < mylist->ColumnWidth.size(); ++i) {
    int w = mylist->ColumnWidth[i];
    if (left <= x && x <= left + w) {
      found = static_cast<int>(i);
      break;
    }
    left += w;
  }
  if (found >= 0 && found < mylist->ColumnCount()) {
    mylist->myHeadingIndex = found;
    DrawCanvas();
  }
}

void CanvasHeader::Event_MouseMove(int x, int y) {
  (void)y;
  if (!Column || !mylist) return;
  // The flags are cleared on every move, so a press is treated as a resize only if the last move
  // ended over a border.
  ResizeMode = ResizeColumn = resized = false;
  int left = -ScrollOffset();
  int count = std::min(mylist->ColumnCount(), static_cast<int>(mylist->ColumnWidth.size()));
  for (int i = 0; i < count; ++i) {
    int right = left + mylist->ColumnWidth[i];
    // The hit zone lies strictly within ResizeBuffer of the right border. With the border at 100
    // and a buffer of 3, x must be 98 to 102.
    if (right - mylist->ResizeBuffer < x && x < right + mylist->ResizeBuffer) {
      ResizeMode = ResizeColumn = true;
      ResizeColNum = i;
      break;
    }
    left = right;
  }
  SetMouseCursor(ResizeMode ? fw::MouseCursor::SplitterEastWest : fw::MouseCursor::Arrow);
}

bool CanvasHeader::Event_MouseDown(int x, int y) {
  // A border found before the grid lost its columns must not resize a column that is gone.
  if (ResizeMode && (!Column || !mylist || ResizeColNum >= static_cast<int>(mylist->ColumnWidth.size())))
    ResizeMode = ResizeColumn = false;
  if (ResizeMode) {
    lastx = x;
    lasty = y;
    if (ResizeStart) ResizeStart();
    return true;
  }
  HandleClick(x, y);
  prevx = x;
  prevy = y;
  // This returns true only when a MouseDown callback is set and that callback returns true.
  return MouseDown && MouseDown(x, y);
}

void CanvasHeader::Event_MouseDrag(int x, int y) {
  if (x != lastx && ResizeMode && mylist) {
    if (ResizeColumn && ResizeColNum < static_cast<int>(mylist->ColumnWidth.size())) {
      int n = ResizeColNum;
      int old = mylist->ColumnWidth[n];
      // A column never gets narrower than ResizeBuffer+5. For example, old=80 dragged from x=200
      // to x=170 gives 50, while the floor with a buffer of 3 is 8.
      int now = std::max(mylist->ResizeBuffer + 5, old + x - lastx);
      mylist->ColumnWidth[n] = now;
      // totWidth is adjusted by the change in width, so it stays in step without summing all the
      // columns again.
      mylist->totWidth = mylist->totWidth - old + now;
      mylist->SetWidthsText();
      mylist->ResetScroll();
      resized = true;
    }
    lastx = x;
    lasty = y;
    mylist->DrawList();
    DrawCanvas();
    return;
  }
  if (MouseDrag) MouseDrag(x, y);
}

void CanvasHeader::Event_MouseUp(int x, int y) {
  if (MouseUp) MouseUp(x, y);
}
