/*
 * Shows a menu tree as a Qt popup and reports the item picked: Fill builds nested QMenus, each
 * leaf's action records itself in Chosen when triggered, and Popup runs this modally and returns
 * Chosen, or null. Choose instead picks by name or top-level text.
 */
#include <QCursor>
#include <QMenu>

#include "platform/Menu.h"

namespace fw {

namespace {
void Fill(QMenu& menu, MenuItem& parent, MenuItem*& chosen) {
  for (const auto& child : parent.Children()) {
    MenuItem* item = child.get();
    if (!item->Visible) continue;
    if (item->IsSeparator()) {
      menu.addSeparator();
    } else if (item->Count() > 0) {
      Fill(*menu.addMenu(QString::fromStdString(item->Text)), *item, chosen);
    } else {
      QAction* a = menu.addAction(QString::fromStdString(item->Text));
      a->setEnabled(item->Enabled);
      a->setCheckable(item->Checked);
      a->setChecked(item->Checked);
      // The reference to chosen holds only while the menu runs inside RunReal.
      QObject::connect(a, &QAction::triggered, [&chosen, item] { chosen = item; });
    }
  }
}
}  // namespace

void ContextMenuRun::RunReal() {
  QMenu menu;
  Fill(menu, Root, Chosen);
  // Either coordinate negative falls back to the cursor.
  menu.exec(X >= 0 && Y >= 0 ? QPoint(X, Y) : QCursor::pos());
}

void ContextMenuRun::Choose(const std::string& nameOrText) {
  answered = true;
  MenuItem* found = Root.Find(nameOrText);
  if (!found) {
    for (const auto& child : Root.Children())
      if (child->Text == nameOrText) found = child.get();
  }
  // A disabled match counts as no choice.
  Chosen = found && found->Enabled ? found : nullptr;
}

MenuItem* ContextMenu::Popup(int screenX, int screenY) {
  ContextMenuRun run(root_, screenX, screenY);
  Modal::Run(run);
  return run.Chosen;
}

}  // namespace fw
