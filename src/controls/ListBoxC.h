#pragma once
// The list box base of the document grid: the framework list box plus the per-row
// heights the document keeps for itself.
#include <vector>

#include "platform/ListBox.h"

class ListBoxC : public fw::ListBox {
 public:
  explicit ListBoxC(fw::Window& owner) : fw::ListBox(owner) {}

  int xDrawMode = 0;
  std::vector<int> myRowHeight;
  int xHighLight = 0;

  // Called by the document reader once it has read the row heights.
  virtual void xRowHeightRefresh() {}
};
