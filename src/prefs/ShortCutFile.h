#pragma once
// The bytes of the key assignment file "shortcut": a Pascal string header "scut", an
// Int32 count and that many Int32 chords, big-endian.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Chords by action index; empty where the file ended before the entry. Entries past
// the table are read over and dropped.
std::array<std::optional<int32_t>, 11> ReadShortCutFile(std::string_view bytes);
// The file for the eight actions, 41 bytes.
std::string WriteShortCutFile(const std::array<int32_t, 11>& chords);
