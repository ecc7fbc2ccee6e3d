/*
 * Keeps a window's tool items in order and mirrors each onto a QToolBar peer as one QAction, made
 * by Place when the item is appended. Presses and drop-down choices come back through ItemPressed
 * and EntryChosen, which pass nothing on while the window is busy. A ToolButton reads its shown
 * state through action_ and toolbar_, which the toolbar clears when it drops its peer or is
 * destroyed. Each change to the shown rows calls TopAreaChanged, so that the window places its
 * content below the toolbar again.
 */
#include "platform/Toolbar.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QToolBar>
#include <QToolButton>

#include "platform/Picture.h"
#include "platform/Window.h"
#include "platform/qt/Peers.h"
#include "platform/qt/Settled.h"

namespace fw {

class ToolbarPeer : public QToolBar {
 public:
  ToolbarPeer() {
    setMovable(false);
    setFloatable(false);
    setContextMenuPolicy(Qt::PreventContextMenu);
    // The View menu alone shows and hides the toolbar.
    toggleViewAction()->setVisible(false);
  }
};

namespace {
// The room a fixed space takes, as wide as a large icon.
constexpr int kSpaceWidth = 32;

Qt::ToolButtonStyle QtStyle(Toolbar::ButtonStyle style) {
  switch (style) {
    case Toolbar::ButtonStyle::IconOnly: return Qt::ToolButtonIconOnly;
    case Toolbar::ButtonStyle::TextOnly: return Qt::ToolButtonTextOnly;
    case Toolbar::ButtonStyle::IconAndText: break;
  }
  // IconAndText, and any value outside the enum, shows the caption under the icon.
  return Qt::ToolButtonTextUnderIcon;
}
}  // namespace

// ---- ToolButton -------------------------------------------------------------

ToolButton::ToolButton() = default;
ToolButton::~ToolButton() = default;

void ToolButton::SetEnabled(bool enabled) {
  enabled_ = enabled;
  // Kept apart from the action so that Place gives a button enabled before it is appended that
  // same state.
  if (action_) action_->setEnabled(enabled);
}

void ToolButton::Push() {
  if (!action_ || !enabled_) return;
  // Separators and spaces have no button part. A trigger still goes through ItemPressed, so a busy
  // window ignores it.
  if (Style != kPushButton && Style != kDropDown) return;
  action_->trigger();
}

bool ToolButton::ChooseMenuEntry(const std::string& text) {
  if (!action_ || !enabled_ || !action_->menu()) return false;
  for (QAction* entry : action_->menu()->actions()) {
    // The first entry whose shown text matches wins; a later entry with the same text cannot be
    // chosen this way.
    if (entry->text().toStdString() == text) {
      entry->trigger();
      return true;
    }
  }
  return false;
}

int ToolButton::ShownWidth() const {
  auto* bar = action_ ? qobject_cast<QToolBar*>(action_->parent()) : nullptr;
  QWidget* widget = bar ? bar->widgetForAction(action_) : nullptr;
  // 0 while the item is not placed, or its widget does not exist yet.
  return widget ? widget->width() : 0;
}

std::string ToolButton::ShownCaption() const {
  if (!action_ || !toolbar_ || toolbar_->Display() == Toolbar::ButtonStyle::IconOnly) return "";
  return action_->text().toStdString();
}

int ToolButton::ShownIconSize() const {
  if (!action_ || !toolbar_ || toolbar_->Display() == Toolbar::ButtonStyle::TextOnly) return 0;
  if (action_->icon().isNull()) return 0;
  // The picture's own size, up to the toolbar's icon size.
  const QSize size = action_->icon().actualSize(QSize(toolbar_->IconSize(), toolbar_->IconSize()));
  return size.width();
}

// ---- Toolbar ----------------------------------------------------------------

Toolbar::Toolbar(Window& owner) : owner_(owner) {
  peer_ = new ToolbarPeer;
  peer_->setIconSize(QSize(iconSize_, iconSize_));
  peer_->setToolButtonStyle(QtStyle(style_));
  // Qt may delete the widget along with its window; peer_ then reads as gone.
  QObject::connect(peer_, &QObject::destroyed, [this] { peer_ = nullptr; });
  // A window without a peer leaves the toolbar unplaced; its items are then never shown.
  if (WindowPeer* window = owner_.Peer()) window->addToolBar(Qt::TopToolBarArea, peer_);
  owner_.AttachToolbar(this);
}

Toolbar::~Toolbar() {
  // Detached first, so the window measures its top area without this toolbar.
  owner_.AttachToolbar(nullptr);
  if (peer_) {
    ToolbarPeer* peer = peer_;
    peer_ = nullptr;
    // Otherwise the destroyed lambda would run during the delete and reach this object.
    QObject::disconnect(peer, &QObject::destroyed, nullptr, nullptr);
    delete peer;
  }
  // Items are shared and may outlive the toolbar; with these cleared, their Shown methods give
  // empty results.
  for (auto& item : items_) {
    item->action_ = nullptr;
    item->toolbar_ = nullptr;
  }
}

void Toolbar::DropPeer() {
  // The widget goes later, with its window; by then this toolbar may be gone too.
  if (peer_) QObject::disconnect(peer_, &QObject::destroyed, nullptr, nullptr);
  peer_ = nullptr;
  // The toolbar is never shown again: its icons go now, not with the window's object,
  // which the document registry keeps after closing.
  for (auto& item : items_) {
    // The actions go with the widget, later.
    item->action_ = nullptr;
    item->Icon.reset();
  }
}

void Toolbar::SetDisplay(ButtonStyle style, int iconSize) {
  style_ = style;
  iconSize_ = iconSize;
  // Without a peer only the stored values change; Display and IconSize still report them.
  if (!peer_) return;
  peer_->setIconSize(QSize(iconSize, iconSize));
  peer_->setToolButtonStyle(QtStyle(style));
  // Another icon size or style changes the toolbar's height.
  owner_.TopAreaChanged();
}

void Toolbar::Append(std::shared_ptr<ToolButton> item) {
  if (!item) return;
  item->toolbar_ = this;
  items_.push_back(item);
  // Place always adds at the end; the position is not used.
  Place(*item, Count() - 1);
  owner_.TopAreaChanged();
}

void Toolbar::Place(ToolButton& item, int position) {
  (void)position;
  if (!peer_) return;
  ToolButton* raw = &item;
  QAction* action = nullptr;
  switch (item.Style) {
    case ToolButton::kSeparator:
      action = peer_->addSeparator();
      break;
    case ToolButton::kSpace: {
      // Spaces are empty widgets: a fixed one takes kSpaceWidth, a flexible one stretches and
      // pushes the later items to the far end.
      auto* space = new QWidget;
      space->setFixedWidth(kSpaceWidth);
      action = peer_->addWidget(space);
      break;
    }
    case ToolButton::kFlexibleSpace: {
      auto* space = new QWidget;
      space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
      action = peer_->addWidget(space);
      break;
    }
    default: {
      action = new QAction(QString::fromStdString(item.Caption), peer_);
      action->setObjectName(QString::fromStdString(item.Name));
      if (item.Icon) action->setIcon(QIcon(QPixmap::fromImage(item.Icon->Composed())));
      // The connection's context is peer_, so it ends with the widget.
      QObject::connect(action, &QAction::triggered, peer_, [this, raw] { ItemPressed(raw); });
      if (item.Style == ToolButton::kDropDown && item.DropDownMenu) {
        auto* menu = new QMenu(peer_);
        for (const auto& child : item.DropDownMenu->Children()) {
          MenuItem* entry = child.get();
          QAction* a = menu->addAction(QString::fromStdString(entry->Text));
          // The entries are those of DropDownMenu at this moment; later changes to its children do
          // not reach the menu.
          QObject::connect(a, &QAction::triggered, peer_, [this, raw, entry] { EntryChosen(raw, entry); });
        }
        action->setMenu(menu);
      }
      peer_->addAction(action);
      if (auto* button = qobject_cast<QToolButton*>(peer_->widgetForAction(action))) {
        // The button part runs the action, and only the arrow opens the menu.
        if (item.Style == ToolButton::kDropDown) button->setPopupMode(QToolButton::MenuButtonPopup);
      }
      break;
    }
  }
  // Every style gets these, separators and spaces too, so ShownWidth measures them as well.
  action->setEnabled(item.enabled_);
  item.action_ = action;
}

ToolButton* Toolbar::Item(int position) const {
  if (position < 0 || position >= Count()) return nullptr;
  return items_[position].get();
}

void Toolbar::Remove(int position) {
  if (position < 0 || position >= Count()) return;
  // The copy keeps the item alive after the erase, until its action is dealt with.
  std::shared_ptr<ToolButton> item = items_[position];
  items_.erase(items_.begin() + position);
  if (QAction* action = item->action_) {
    if (peer_) peer_->removeAction(action);
    // Later: a press may be what removes its own button, or a dialog it showed.
    if (QMenu* menu = action->menu()) qt::DeleteWhenSettled(menu);
    qt::DeleteWhenSettled(action);
  }
  // Cleared even for an item never placed, so it can be appended to a toolbar again.
  item->action_ = nullptr;
  item->toolbar_ = nullptr;
  owner_.TopAreaChanged();
}

void Toolbar::Refresh() {
  if (!peer_) return;
  peer_->update();
  owner_.TopAreaChanged();
}

void Toolbar::SetVisible(bool visible) {
  visible_ = visible;
  if (peer_) peer_->setVisible(visible);
  owner_.TopAreaChanged();
}

// Hidden, the toolbar takes no room; ShownHeight still measures it from the widget's size hint.
int Toolbar::TopAreaHeight() const { return visible_ ? ShownHeight() : 0; }

int Toolbar::ShownHeight() const { return peer_ ? peer_->sizeHint().height() : 0; }

// A window busy with a step of its own takes no command from its toolbar either, even
// one a screen reader presses.
void Toolbar::ItemPressed(ToolButton* item) {
  if (Action && item && !owner_.Busy()) Action(*item);
}

void Toolbar::EntryChosen(ToolButton* item, MenuItem* entry) {
  if (DropDownMenuAction && item && entry && !owner_.Busy()) DropDownMenuAction(*item, *entry);
}

}  // namespace fw
