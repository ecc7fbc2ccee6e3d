/*
 * Implements dragging a DragItem with Qt. The item keeps its raw data in a map keyed by type; Drag
 * wraps it in a DragRun and hands that to Modal::Run, which either runs the real drag in RunReal
 * or lets an answerer finish it through the DropOn calls. On screen the mime data carries the item
 * itself in a qt::DragData, with only empty markers under each type rather than the bytes.
 */
#include "platform/Drag.h"

#include <QCursor>
#include <QDrag>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <algorithm>

#include "platform/Canvas.h"
#include "platform/Window.h"
#include "platform/qt/DragData.h"
#include "platform/qt/Peers.h"

namespace fw {

namespace {
// Raw data travels under a type of our own, so that no other program takes it for its own.
QString MimeType(const std::string& type) { return "application/x-zelvo-" + QString::fromStdString(type); }
}  // namespace

DragItem::DragItem(Window& source, int left, int top, int width, int height)
    : source_(source), left_(left), top_(top), width_(width), height_(height) {}

// A second call with the same type replaces the earlier data.
void DragItem::SetRawData(const std::string& type, const std::string& data) { data_[type] = data; }

bool DragItem::RawDataAvailable(const std::string& type) const { return data_.count(type) > 0; }

// An absent type reads as "", the same as empty data; RawDataAvailable tells the two apart.
std::string DragItem::RawData(const std::string& type) const {
  auto it = data_.find(type);
  return it == data_.end() ? std::string() : it->second;
}

void DragItem::Drag() {
  DragRun run(*this);
  Modal::Run(run);
}

bool CarriesAny(const DragItem& item, const std::vector<std::string>& types) {
  return std::any_of(types.begin(), types.end(), [&item](const std::string& t) { return item.RawDataAvailable(t); });
}

void DragRun::RunReal() {
  QWidget* content = qt::ContentOf(item.Source());
  // Without a content widget no drag starts and Drag returns at once.
  if (!content) return;
  // QDrag takes ownership of the mime data at setMimeData, so it is not deleted here.
  auto* data = new qt::DragData(item);
  // A marker per type, so that a receiver asking Qt for the format sees it too.
  for (const auto& entry : item.AllRawData()) data->setData(MimeType(entry.first), QByteArray());
  QDrag drag(content);
  drag.setMimeData(data);
  // At least 1×1, since a zero side gives a null pixmap; the dashed border is drawn one pixel in
  // so that its right and bottom edges fall inside.
  QPixmap outline(std::max(1, item.Width()), std::max(1, item.Height()));
  outline.fill(Qt::transparent);
  {
    // Scoped so the painter ends before the pixmap is handed to the drag.
    QPainter p(&outline);
    p.setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
    p.drawRect(0, 0, outline.width() - 1, outline.height() - 1);
  }
  drag.setPixmap(outline);
  const QPoint pointer = content->mapFromGlobal(QCursor::pos());
  // The hot spot is the pointer's place inside the outline, clamped to it: pointer (50, 40),
  // outline at (30, 30) sized 10×10, gives (9, 9).
  drag.setHotSpot(QPoint(std::clamp(pointer.x() - item.Left(), 0, outline.width() - 1),
                         std::clamp(pointer.y() - item.Top(), 0, outline.height() - 1)));
  // Blocks until the drop or cancel; copy and move are offered, move by default.
  drag.exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
}

void DragRun::DropOn(Canvas& target, int x, int y) {
  answered = true;
  // A canvas refusing the data passes the drop to its window, which may refuse it too.
  if (!target.AcceptsDrop(item)) {
    DropOn(target.Owner());
    return;
  }
  // A true return from Event_DragOver ends the drop there, with no drop event.
  if (target.Event_DragOver(x, y, item)) return;
  target.Event_DropObject(item);
}

void DragRun::DropOn(Window& target) {
  answered = true;
  if (target.AcceptsDrop(item)) target.Event_DropObject(item);
}

}  // namespace fw
