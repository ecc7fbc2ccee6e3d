// The toolbar order file "toolbaritem": an order that is read lists no item twice (the
// separators and spaces may repeat) and writes a file that reads back as the same order.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "support/FuzzShell.h"
#include "toolbar/ToolbarItem.h"
#include "toolbar/ToolbarOrderFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto read = ParseToolbarOrder(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!read) return 0;
  std::vector<int32_t> sorted;
  for (int32_t id : *read) {
    fuzz::Check(IsToolbarId(id), "an id no toolbar shows was taken");
    if (id < kToolbarItemCount) sorted.push_back(id);
  }
  std::sort(sorted.begin(), sorted.end());
  fuzz::Check(std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end(), "an item is listed twice");
  const auto back = ParseToolbarOrder(ToolbarOrderBytes(*read));
  fuzz::Check(back && *back == *read, "the order reads back changed");
  return 0;
}
