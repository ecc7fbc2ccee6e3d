/*
 * Reads a recording back as the texts and dots it shows, in its own coordinates. Walk goes through
 * the operations in order, carrying the current clip, the offset of nested pictures and the sheet
 * count, and hands every drawing operation to a visitor; Texts and Dashes each keep what their
 * visitor accepts.
 */
#include "platform/Recording.h"

#include <algorithm>
#include <climits>

namespace fw {
namespace {

struct Area {
  // Half the int range, so adding a width or height to an edge cannot overflow; the default area
  // stands for uncut.
  int left = INT_MIN / 2, top = INT_MIN / 2, right = INT_MAX / 2, bottom = INT_MAX / 2;
  Area Intersect(int x, int y, int w, int h) const {
    return {std::max(left, x), std::max(top, y), std::min(right, x + std::max(0, w)),
            std::min(bottom, y + std::max(0, h))};
  }
  bool Holds(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// Walks a recording and the pictures copied into it in the outer coordinates.
template <typename Visit>
void Walk(const Recording& r, int dx, int dy, Area bounds, int& sheet, const Visit& visit) {
  Area clip = bounds;
  for (const DrawOp& op : r.ops) {
    switch (op.kind) {
      // A clip replaces the one before rather than narrowing it, yet never reaches past the area
      // the enclosing picture was copied into.
      case DrawOp::Clip: clip = bounds.Intersect(op.x + dx, op.y + dy, op.w, op.h); break;
      case DrawOp::Unclip: clip = bounds; break;
      case DrawOp::PageBreak: ++sheet; break;
      case DrawOp::Picture:
        // The nested picture's source point (sx, sy) lands at (x, y): with x 100 and sx 40, its
        // own x 40 is drawn at 100. The sheet counter is shared, so page breaks inside pictures
        // count too.
        if (op.picture)
          Walk(*op.picture, dx + op.x - op.sx, dy + op.y - op.sy,
               clip.Intersect(op.x + dx, op.y + dy, op.w, op.h), sheet, visit);
        break;
      default: visit(op, dx, dy, clip, sheet); break;
    }
  }
}

}  // namespace

std::vector<Recording::VisibleText> Recording::Texts() const {
  std::vector<VisibleText> texts;
  int sheet = 0;
  Walk(*this, 0, 0, Area{}, sheet, [&](const DrawOp& op, int dx, int dy, const Area& clip, int s) {
    if (op.kind != DrawOp::Text || clip.left >= clip.right || clip.top >= clip.bottom) return;
    texts.push_back({op.text, op.x + dx, op.y + dy, clip.left, clip.top, clip.right, clip.bottom,
                     op.color, op.font, op.size, op.bold, op.italic, op.underline, s});
  });
  return texts;
}

std::vector<Recording::Dash> Recording::Dashes() const {
  std::vector<Dash> dashes;
  int sheet = 0;
  Walk(*this, 0, 0, Area{}, sheet, [&](const DrawOp& op, int dx, int dy, const Area& clip, int s) {
    if (op.kind != DrawOp::DottedLine) return;
    const bool vertical = op.x == op.x2;
    const int length = vertical ? op.y2 - op.y : op.x2 - op.x;
    // One dot every three units; a line whose end lies before its start gives none.
    for (int t = 0; t < length; t += 3) {
      const int x = op.x + dx + (vertical ? 0 : t), y = op.y + dy + (vertical ? t : 0);
      if (clip.Holds(x, y)) dashes.push_back({x, y, vertical, s});
    }
  });
  return dashes;
}

}  // namespace fw
