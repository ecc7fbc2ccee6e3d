#pragma once
// Widths for "列幅をリセット..." and for putting recorded widths back, worked out on
// plain data; the window applies them to the grid.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/ColumnInfoWord.h"

// Widths the user may type: whole pixels, never 0, since printing divides by them, and
// never more than the document file can hold.
constexpr int32_t kResetWidthMin = kColumnWidthMin;
constexpr int32_t kResetWidthMax = kColumnWidthMax;
extern const char* const kResetWidthRefused;  // "列幅は1〜32767の整数で入力して下さい。"

// The typed width, blanks around it allowed; nothing for any other text.
std::optional<int32_t> ParseResetWidth(std::string_view text);

// Widths joined as undo records hold them (gUsep2) and as the list box takes them (",").
std::string JoinWidths(const std::vector<int32_t>& widths, std::string_view separator);

// The widths a recorded list gives the current columns, entry i for column i. A column
// whose entry is missing or below 1 keeps its width, so a short or damaged record can
// neither make a column vanish nor leave a 0 width behind.
std::vector<int32_t> WidthsFromList(std::string_view list, const std::vector<int32_t>& current);
