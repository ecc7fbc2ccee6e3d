#include "platform/qt/MenuMirror.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include <vector>

#include "platform/Application.h"
#include "platform/Menu.h"
#include "platform/Window.h"
#include "platform/qt/Peers.h"
#include "platform/qt/Settled.h"

namespace fw {
unsigned MenuModelGeneration();

namespace {
// Captions are shown as they are: a file or add-on name holding "&" would otherwise lose
// it to Qt's mnemonic marker.
QList<QKeySequence> Shortcuts(const MenuItem& item) {
  QList<QKeySequence> keys;
  for (const std::string* key : {&item.Shortcut, &item.AltShortcut})
    if (!key->empty()) keys.append(QKeySequence(QString::fromStdString(*key)));
  return keys;
}

QString Caption(const std::string& text) {
  return QString::fromStdString(text).replace(QLatin1Char('&'), QLatin1String("&&"));
}

// Never destroyed: a window kept by a static object may end after the statics of this
// file, and its mirror still takes itself off the list.
std::vector<MenuMirror*>& Mirrors() {
  static auto* all = new std::vector<MenuMirror*>;
  return *all;
}
}  // namespace

MenuMirror::MenuMirror(QMenuBar* bar, QObject* parent) : QObject(parent), bar_(bar) {
  Mirrors().push_back(this);
  connect(this, &QObject::destroyed, [this] { std::erase(Mirrors(), this); });
}

// Only the front window's menu bar is worked at once: it is the one the user opens and
// whose shortcuts fire. The others catch up when their window comes to the front, so a
// change of the Window menu costs one rebuild, not one per open document.
MenuMirror* MenuMirror::Front() {
  Application* app = Application::Current();
  Window* front = app ? app->FrontWindow() : nullptr;
  WindowPeer* peer = front ? front->Peer() : nullptr;
  return peer ? peer->Mirror() : nullptr;
}

void MenuMirror::SyncAll() {
  if (MenuMirror* m = Front()) m->Sync();
}

void MenuMirror::RebuildAll() {
  if (MenuMirror* m = Front()) m->Rebuild();
}

void MenuMirror::Rebuild(bool force) {
  if (!force && generation_ == MenuModelGeneration()) return;
  generation_ = MenuModelGeneration();
  // The old actions may stand for items the model no longer has; nothing they do
  // reaches them from now on.
  for (auto& [action, item] : items_) action->disconnect(this);
  items_.clear();
  // Later, not now: a rebuild can start inside the triggered slot of an old action, or
  // inside a dialog that slot showed, with the menu's own handler still beneath it.
  for (QMenu* old : topMenus_) {
    bar_->removeAction(old->menuAction());
    old->disconnect(this);
    qt::DeleteWhenSettled(old);
  }
  topMenus_.clear();
  Application* app = Application::Current();
  if (!app || !app->Menus()) return;
  for (const auto& top : app->Menus()->Root().Children()) {
    QMenu* menu = bar_->addMenu(Caption(top->Text));
    topMenus_.push_back(menu);
    items_[menu->menuAction()] = top.get();
    // Menus are enabled from the model just before they show.
    connect(menu, &QMenu::aboutToShow, this, [] {
      if (Application* a = Application::Current()) a->RefreshMenus();
    });
    menu->installEventFilter(this);
    Build(menu, *top);
  }
  Sync();
}

void MenuMirror::Build(QMenu* menu, MenuItem& parent) {
  for (const auto& child : parent.Children()) {
    MenuItem* item = child.get();
    if (item->IsSeparator()) {
      items_[menu->addSeparator()] = item;
      continue;
    }
    if (item->Count() > 0) {
      QMenu* sub = menu->addMenu(Caption(item->Text));
      items_[sub->menuAction()] = item;
      Build(sub, *item);
      continue;
    }
    QAction* action = menu->addAction(Caption(item->Text));
    action->setShortcuts(Shortcuts(*item));
    switch (item->MenuRole) {
      case MenuItem::Role::About: action->setMenuRole(QAction::AboutRole); break;
      case MenuItem::Role::Preferences: action->setMenuRole(QAction::PreferencesRole); break;
      case MenuItem::Role::Quit: action->setMenuRole(QAction::QuitRole); break;
      case MenuItem::Role::Normal: action->setMenuRole(QAction::NoRole); break;
    }
    items_[action] = item;
    connect(action, &QAction::triggered, this, [this, item] { Trigger(item); });
  }
}

void MenuMirror::Sync() {
  if (generation_ != MenuModelGeneration()) {
    Rebuild();
    return;
  }
  for (auto& [action, item] : items_) {
    if (!item->IsSeparator()) action->setText(Caption(item->Text));
    // Shortcuts move between items at run time (the cut and paste pairs).
    if (!item->IsSeparator() && item->Count() == 0) {
      const QList<QKeySequence> shortcuts = Shortcuts(*item);
      if (action->shortcuts() != shortcuts) action->setShortcuts(shortcuts);
    }
    action->setVisible(item->Visible);
    // The top menus always open; a submenu inside one is enabled like any other item.
    const bool topMenu = item->Parent() && !item->Parent()->Parent();
    action->setEnabled(item->Enabled || topMenu);
    action->setCheckable(item->Checkable || item->Checked);
    action->setChecked(item->Checked);
  }
}

void MenuMirror::OpenOrCloseMenus() {
  // Hiding the menu hides a submenu open in it too.
  if (QAction* open = bar_->activeAction(); open && open->menu() && open->menu()->isVisible()) {
    open->menu()->hide();
    return;
  }
  // A mirror behind the model rebuilds before its menu shows, not while it shows.
  Rebuild();
  for (QAction* title : bar_->actions()) {
    if (!title->isVisible() || !title->menu()) continue;
    bar_->setActiveAction(title);
    QMenu* menu = title->menu();
    if (!menu->isVisible()) return;
    // Enabled from the model as it showed: the first item the user can choose.
    for (QAction* item : menu->actions())
      if (item->isVisible() && item->isEnabled() && !item->isSeparator()) {
        menu->setActiveAction(item);
        break;
      }
    return;
  }
}

// Escape closes a menu of the bar the way a click elsewhere does: the keyboard goes
// back to the widget that had it. Qt would leave it with the bar instead, which shows
// nothing of it and swallows the typing that follows. In a submenu Escape still only
// steps back to its parent menu, which is the one that has the keys then.
bool MenuMirror::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
      static_cast<QMenu*>(watched)->hide();
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

void MenuMirror::Trigger(MenuItem* item) {
  if (Application* app = Application::Current()) app->ChooseMenuItem(item->Name, item->Index);
}

}  // namespace fw
