#pragma once
// A file's dates as the window keeps them (whole seconds of local time).
#include <chrono>
#include <optional>

#include "platform/FolderItem.h"
#include "platform/System.h"

// The moment itself when the file system does not say.
inline fw::Date WindowDate(const std::optional<fw::FileTime>& when) {
  if (!when) return fw::Date::Now();
  return fw::Date::FromSeconds(
      std::chrono::duration_cast<std::chrono::seconds>(when->time_since_epoch()).count());
}
