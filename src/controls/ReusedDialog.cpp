/*
 * Keeps dialog closers in a heap vector that is never destroyed, and runs them in the order they
 * were registered.
 */
#include "controls/ReusedDialog.h"

#include <vector>

namespace {
std::vector<std::function<void()>>& Closers() {
  static auto* closers = new std::vector<std::function<void()>>;
  return *closers;
}
}  // namespace

void RememberReusedDialog(std::function<void()> close) { Closers().push_back(std::move(close)); }

void CloseReusedDialogs() {
  for (const auto& close : Closers()) close();
}
