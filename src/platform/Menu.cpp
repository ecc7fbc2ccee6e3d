/*
 * Keeps the menu tree of owned items, each child holding a pointer back to its parent. Every
 * insert or remove bumps a process-wide generation counter and calls MenuMirror::RebuildAll, while
 * MenuBar::Changed calls MenuMirror::SyncAll instead. Look-ups search depth-first below an item,
 * and item arrays are found as same-named siblings of the first match.
 */
#include "platform/Menu.h"

#include <algorithm>

#include "platform/Modal.h"
#include "platform/qt/MenuMirror.h"

namespace fw {

namespace {
// Starts at 0 and goes up once per structural change; MenuModelGeneration lets a holder compare it
// with a value it saved earlier.
unsigned& ModelGeneration() {
  static unsigned generation = 0;
  return generation;
}
// Structure changed: every mirror must rebuild before it is used again.
void StructureChanged() {
  ++ModelGeneration();
  MenuMirror::RebuildAll();
}
}  // namespace

unsigned MenuModelGeneration() { return ModelGeneration(); }

MenuItem::MenuItem(std::string name, std::string text, int index)
    : Name(std::move(name)), Text(std::move(text)), Index(index) {}

MenuItem* MenuItem::Child(int position) const {
  if (position < 0 || position >= Count()) return nullptr;
  return children_[position].get();
}

MenuItem* MenuItem::Append(std::unique_ptr<MenuItem> item) { return Insert(Count(), std::move(item)); }

MenuItem* MenuItem::Insert(int position, std::unique_ptr<MenuItem> item) {
  // Out-of-range positions are pulled in rather than rejected: -3 inserts first, and anything past
  // Count appends.
  position = std::clamp(position, 0, Count());
  item->parent_ = this;
  // Taken before the move, since the unique_ptr is empty afterwards.
  MenuItem* raw = item.get();
  children_.insert(children_.begin() + position, std::move(item));
  StructureChanged();
  return raw;
}

void MenuItem::Remove(MenuItem* child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [child](const auto& p) { return p.get() == child; });
  // A pointer that is not a direct child is ignored, and the generation stays as it was.
  if (it == children_.end()) return;
  children_.erase(it);
  StructureChanged();
}

int MenuItem::PositionOf(const MenuItem* child) const {
  for (int i = 0; i < Count(); ++i)
    if (children_[i].get() == child) return i;
  return -1;
}

// Pre-order search: a child is tested before its subtree, and a whole subtree is searched before
// the next sibling. So a deep match under an earlier child wins over a shallower later one.
MenuItem* MenuItem::Find(const std::string& name) const {
  for (const auto& child : children_) {
    if (child->Name == name) return child.get();
    if (MenuItem* found = child->Find(name)) return found;
  }
  return nullptr;
}

MenuItem* MenuItem::Find(const std::string& name, int index) const {
  for (const auto& child : children_) {
    if (child->Name == name && child->Index == index) return child.get();
    if (MenuItem* found = child->Find(name, index)) return found;
  }
  return nullptr;
}

MenuBar::MenuBar() : root_("", "") {}
MenuBar::~MenuBar() = default;

std::vector<MenuItem*> MenuBar::Array(const std::string& name) const {
  std::vector<MenuItem*> out;
  MenuItem* first = root_.Find(name);
  // Only siblings of the first match count; same-named items under other parents are left out.
  if (!first || !first->Parent()) return out;
  for (const auto& sibling : first->Parent()->Children())
    if (sibling->Name == name) out.push_back(sibling.get());
  std::sort(out.begin(), out.end(), [](MenuItem* a, MenuItem* b) { return a->Index < b->Index; });
  return out;
}

MenuItem* MenuBar::AppendToArray(const std::string& name, const std::string& text) {
  std::vector<MenuItem*> elements = Array(name);
  if (elements.empty()) return nullptr;
  MenuItem* last = elements.back();
  // Screen order can differ from Index order. With Indexes 2, 0, 1 at positions 0, 1, 2, back() is
  // Index 2, but the loop settles on Index 1 at position 2.
  for (MenuItem* e : elements)  // the last element on screen, wherever its Index is
    if (last->Parent()->PositionOf(e) > last->Parent()->PositionOf(last)) last = e;
  int nextIndex = 0;
  // One past the largest Index: elements 0, 1 and 5 give 6.
  for (MenuItem* e : elements) nextIndex = std::max(nextIndex, e->Index + 1);
  auto item = std::make_unique<MenuItem>(name, text, nextIndex);
  item->AutoEnable = last->AutoEnable;
  MenuItem* parent = last->Parent();
  return parent->Insert(parent->PositionOf(last) + 1, std::move(item));
}

void MenuBar::Changed() { MenuMirror::SyncAll(); }

MenuItem* ContextMenu::AddItem(const std::string& text, const std::string& name) {
  // The name falls back to the caption when none is given.
  return root_.Append(std::make_unique<MenuItem>(name.empty() ? text : name, text));
}

}  // namespace fw
