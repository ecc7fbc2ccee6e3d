#pragma once
// The toolbar's items: what a document window's toolbar can carry, and the ids by which
// the toolbar order names them. Ids 0 to 23 are the items of the application's table;
// three more ids stand for the separator and the two kinds of space.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace fw {
class Picture;
}

constexpr int32_t kToolbarItemCount = 24;
constexpr int32_t kToolbarSeparator = 101;
constexpr int32_t kToolbarSpace = 102;
constexpr int32_t kToolbarFlexibleSpace = 103;

// Item kinds.
constexpr int32_t kToolbarPushButton = 0;
constexpr int32_t kToolbarDropDown = 3;

// One entry of the application's item table. Pictures are shared with their loaders, so
// items that name the same picture hold the same object.
struct ToolbarItem {
  std::string Caption;  // also the button's Name, by which a press is recognised
  std::shared_ptr<fw::Picture> Icon;
  std::shared_ptr<fw::Picture> Mask;
  int32_t Kind = kToolbarPushButton;
  std::vector<std::string> Menu;  // the drop-down entries, kind 3 only
};

// The order a first run has, and the customisation dialog's default set.
const std::vector<int32_t>& DefaultToolbarOrder();

// Whether an order entry names something a toolbar can show.
inline bool IsToolbarId(int32_t id) {
  return (id >= 0 && id < kToolbarItemCount) || id == kToolbarSeparator || id == kToolbarSpace ||
         id == kToolbarFlexibleSpace;
}

// The caption of the button every window adds after its ordered items.
extern const char* const kDocSettingsCaption;
