#pragma once
// The settings dialogs read numbers as the framework does: the number a text starts
// with, 0 when there is none, its fraction dropped. Values beyond Int32 are held at its
// ends instead of wrapping.
#include <cstdint>
#include <string_view>

int32_t TextToInt32(std::string_view text);
// The same, for a value already read as a number.
int32_t NumberToInt32(double value);
