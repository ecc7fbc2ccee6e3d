#pragma once
// Pages of controls behind tabs. The controls of a page are the window's own, placed in
// window coordinates over the panel; the panel shows those of the chosen page only.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Control.h"

namespace fw {

class TabPanel : public Control {
 public:
  TabPanel(Window& owner, const std::vector<std::string>& tabs);
  int PanelCount() const { return static_cast<int>(tabs_.size()); }
  std::string Caption(int page) const;
  // The page shown, from 0.
  int Value() const { return value_; }
  void SetValue(int page);
  // Puts a control on a page; it shows only while that page does.
  void Append(Control& control, int page);
  std::function<void()> Change;

 private:
  void ShowPage();
  std::vector<std::string> tabs_;
  std::vector<std::pair<Control*, int>> members_;
  int value_ = 0;
};

// A thin etched line between groups of controls.
class Separator : public Control {
 public:
  explicit Separator(Window& owner);
};

}  // namespace fw
