#pragma once
// A window's toolbar: one row of tool items in the window's top area, above its
// content. The toolbar cannot be moved, floated or hidden from a context menu; only
// SetVisible shows or hides it, and showing it grows the window upwards so that the
// content keeps its bounds.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Menu.h"

class QAction;

namespace fw {

class Picture;
class Toolbar;
class ToolbarPeer;
class Window;

class ToolButton {
 public:
  // The framework's tool-item styles.
  enum : int {
    kPushButton = 0,
    kSeparator = 1,
    kDropDown = 4,  // a button part and a menu part
    kSpace = 5,     // fixed width
    kFlexibleSpace = 6,
  };

  ToolButton();
  ~ToolButton();
  ToolButton(const ToolButton&) = delete;
  ToolButton& operator=(const ToolButton&) = delete;

  // Set before the button is appended; later changes do not reach a shown toolbar.
  int Style = kPushButton;
  std::string Caption;
  std::string Name;
  std::shared_ptr<Picture> Icon;
  std::unique_ptr<MenuItem> DropDownMenu;  // its children are the entries

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  // Presses the button part as a click does (nothing when disabled or not on a toolbar).
  void Push();
  // Chooses the drop-down entry with that text as a click in the menu does.
  bool ChooseMenuEntry(const std::string& text);
  // The width the item takes on the shown toolbar; 0 before the window lays it out.
  int ShownWidth() const;
  // The caption and icon size the toolbar shows for this item.
  std::string ShownCaption() const;
  int ShownIconSize() const;

 private:
  friend class Toolbar;
  Toolbar* toolbar_ = nullptr;
  QAction* action_ = nullptr;  // the item on the shown toolbar
  bool enabled_ = true;
};

class Toolbar {
 public:
  enum class ButtonStyle { IconAndText, IconOnly, TextOnly };

  explicit Toolbar(Window& owner);
  ~Toolbar();
  Toolbar(const Toolbar&) = delete;
  Toolbar& operator=(const Toolbar&) = delete;

  Window& Owner() const { return owner_; }

  // How every item shows: icons and captions, and the icons' size in pixels.
  void SetDisplay(ButtonStyle style, int iconSize);
  ButtonStyle Display() const { return style_; }
  int IconSize() const { return iconSize_; }

  void Append(std::shared_ptr<ToolButton> item);
  int Count() const { return static_cast<int>(items_.size()); }
  ToolButton* Item(int position) const;
  void Remove(int position);
  void Refresh();

  // The toolbar's own shown state: true while it is not hidden, whether or not its
  // window is on screen.
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);

  std::function<void(ToolButton& item)> Action;
  std::function<void(ToolButton& item, MenuItem& entry)> DropDownMenuAction;

  // Platform internals.
  void ItemPressed(ToolButton* item);
  void EntryChosen(ToolButton* item, MenuItem* entry);
  void DropPeer();
  // The height the toolbar takes above the window's content; 0 while hidden.
  int TopAreaHeight() const;
  // The height it takes once shown, hidden or not.
  int ShownHeight() const;

 private:
  void Place(ToolButton& item, int position);
  void ApplyDisplay(ToolButton& item);

  Window& owner_;
  ToolbarPeer* peer_ = nullptr;
  std::vector<std::shared_ptr<ToolButton>> items_;
  ButtonStyle style_ = ButtonStyle::IconAndText;
  int iconSize_ = 32;
  bool visible_ = true;
};

}  // namespace fw
