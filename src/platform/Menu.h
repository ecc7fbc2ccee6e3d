#pragma once
// The menu bar model: one tree of items shared by every window and mirrored into each
// window's Qt menu bar. Items are known by Name; an item array is a run of siblings
// sharing one Name, told apart by Index.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Modal.h"

namespace fw {

class MenuItem {
 public:
  enum class Role { Normal, About, Preferences, Quit };

  MenuItem(std::string name, std::string text, int index = -1);

  std::string Name;
  std::string Text;      // "-" makes a separator
  std::string Shortcut;  // as Qt reads it: "Ctrl+N", "Ctrl+Shift+S"
  std::string AltShortcut;  // a second key for the same item, "" for none
  int Index = -1;        // element index within an item array, -1 when alone
  bool AutoEnable = true;
  bool Visible = true;
  bool Enabled = true;
  bool Checked = false;
  bool Checkable = false;
  int Tag = 0;
  std::string TextTag;  // a text the item carries for its owner (an add-on's information line)
  Role MenuRole = Role::Normal;

  MenuItem* Parent() const { return parent_; }
  const std::vector<std::unique_ptr<MenuItem>>& Children() const { return children_; }
  int Count() const { return static_cast<int>(children_.size()); }
  MenuItem* Child(int position) const;

  MenuItem* Append(std::unique_ptr<MenuItem> item);
  MenuItem* Insert(int position, std::unique_ptr<MenuItem> item);
  void Remove(MenuItem* child);  // deletes it
  int PositionOf(const MenuItem* child) const;

  // Depth-first look-up below this item.
  MenuItem* Find(const std::string& name) const;
  MenuItem* Find(const std::string& name, int index) const;

  bool IsSeparator() const { return Text == "-"; }

 private:
  friend class MenuBar;
  MenuItem* parent_ = nullptr;
  std::vector<std::unique_ptr<MenuItem>> children_;
};

class MenuBar {
 public:
  MenuBar();
  ~MenuBar();
  MenuItem& Root() { return root_; }

  MenuItem* Item(const std::string& name) const { return root_.Find(name); }
  MenuItem* Item(const std::string& name, int index) const { return root_.Find(name, index); }
  // Adds an element to an item array after its last element, with the next Index.
  MenuItem* AppendToArray(const std::string& name, const std::string& text);
  // The elements of an item array, in Index order.
  std::vector<MenuItem*> Array(const std::string& name) const;

  // Mirrors must rebuild after a change of structure or of a caption.
  void Changed();

 private:
  MenuItem root_;
};

// A contextual menu: built, shown at the pointer, and answered with the chosen item.
class ContextMenu;

// A contextual menu as fw::Modal sees it; an answerer sets Chosen (or leaves it null).
class ContextMenuRun : public ModalDialog {
 public:
  ContextMenuRun(MenuItem& root, int x, int y) : Root(root), X(x), Y(y) {}
  std::string Kind() const override { return "ContextMenu"; }
  void RunReal() override;
  MenuItem& Root;
  int X, Y;
  MenuItem* Chosen = nullptr;
  // Chooses the item with that Name (or caption); tests call it.
  void Choose(const std::string& nameOrText);
};

class ContextMenu {
 public:
  MenuItem& Root() { return root_; }
  MenuItem* AddItem(const std::string& text, const std::string& name = "");
  // Shows the menu at the pointer (screen position when given) and returns the item
  // chosen, or null. Goes through fw::Modal as kind "ContextMenu".
  MenuItem* Popup(int screenX = -1, int screenY = -1);

 private:
  MenuItem root_{"", ""};
};

}  // namespace fw
