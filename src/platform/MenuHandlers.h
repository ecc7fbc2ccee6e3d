#pragma once
// Menu handlers registered by item Name, as the application and each window keep them:
// an item array's own handler gets the element's Index, else the plain one runs.
#include <functional>
#include <string>
#include <unordered_map>

namespace fw {

class MenuHandlers {
 public:
  void Add(const std::string& itemName, std::function<bool()> handler) {
    plain_[itemName] = std::move(handler);
  }
  void AddArray(const std::string& itemName, std::function<bool(int index)> handler) {
    arrays_[itemName] = std::move(handler);
  }
  // True when a handler took the item.
  bool Handle(const std::string& itemName, int index) const {
    if (index >= 0) {
      auto it = arrays_.find(itemName);
      if (it != arrays_.end()) return it->second(index);
    }
    auto it = plain_.find(itemName);
    return it != plain_.end() && it->second();
  }
  // Whether Handle would find a handler for the item.
  bool Has(const std::string& itemName, int index) const {
    return (index >= 0 && arrays_.contains(itemName)) || plain_.contains(itemName);
  }

 private:
  std::unordered_map<std::string, std::function<bool()>> plain_;
  std::unordered_map<std::string, std::function<bool(int)>> arrays_;
};

}  // namespace fw
