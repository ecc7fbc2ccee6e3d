#pragma once
// Private to the platform layer: the data of a drag that started in this process.
#include <QMimeData>

namespace fw {
class DragItem;

namespace qt {

class DragData : public QMimeData {
 public:
  explicit DragData(DragItem& item) : item_(item) {}
  DragItem& Item() const { return item_; }

 private:
  DragItem& item_;
};

// The dragged item when the drag began in this process, else null: data of other
// programs, or of another running Zelvo, is never read.
inline DragItem* DraggedItem(const QMimeData* data) {
  const auto* own = dynamic_cast<const DragData*>(data);
  return own ? &own->Item() : nullptr;
}

}  // namespace qt
}  // namespace fw
