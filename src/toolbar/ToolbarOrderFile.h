#pragma once
// The file "toolbaritem": a length-prefixed header ("toolb"), a count and that many
// item ids, all integers big-endian. The reader trusts nothing it reads.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

std::string ToolbarOrderBytes(const std::vector<int32_t>& order);

// The stored order; none when the bytes are damaged: cut short, a negative count, an id
// no toolbar can show, or an item listed twice. The header's text is not checked and
// bytes after the last id are ignored.
std::optional<std::vector<int32_t>> ParseToolbarOrder(std::string_view bytes);
