#include "prefs/GetKeyCode.h"

#include <array>

#include "platform/KeyCodes.h"
#include "util/Convert.h"

namespace {

constexpr int32_t kLastCode = 126;

// What a held key adds to a chord. The right-hand modifier keys count as modifiers
// too, whatever side the user reaches for; Caps Lock and fn add nothing.
struct KeyRole {
  bool ordinary;
  int32_t adds;
};

KeyRole RoleOf(int32_t code) {
  switch (code) {
    case 55: case 54: return {false, 512};   // Command, left and right
    case 59: case 62: return {false, 1024};  // Control
    case 58: case 61: return {false, 2048};  // Option
    case 56: case 60: return {false, 4096};  // Shift
    case 57: case 63: return {false, 0};     // Caps Lock, fn
    default: return {true, code};
  }
}

const std::array<const char*, kLastCode + 1>& KeyNames() {
  static const std::array<const char*, kLastCode + 1> names = [] {
    std::array<const char*, kLastCode + 1> n{};
    n.fill("");
    // The legends of a Japanese PC keyboard. The codes keep their old numbering, so
    // Backspace has the code of the old Delete key and Insert the code of Help.
    const struct { int code; const char* name; } table[] = {
        {0, "A"}, {1, "S"}, {2, "D"}, {3, "F"}, {4, "H"}, {5, "G"}, {6, "Z"}, {7, "X"},
        {8, "C"}, {9, "V"}, {11, "B"}, {12, "Q"}, {13, "W"}, {14, "E"}, {15, "R"},
        {16, "Y"}, {17, "T"}, {18, "1"}, {19, "2"}, {20, "3"}, {21, "4"}, {22, "6"},
        {23, "5"}, {24, "^"}, {25, "9"}, {26, "7"}, {27, "-"}, {28, "8"}, {29, "0"},
        {30, "["}, {31, "O"}, {32, "U"}, {33, "@"}, {34, "I"}, {35, "P"}, {36, "Return"},
        {37, "L"}, {38, "J"}, {39, ":"}, {40, "K"}, {41, ";"}, {42, "]"}, {43, ","},
        {44, "/"}, {45, "N"}, {46, "M"}, {47, "."}, {48, "Tab"}, {49, "Space"},
        {51, "Backspace"}, {53, "Esc"}, {57, "Caps"}, {65, ".(TenKey)"}, {67, "*(TenKey)"},
        {69, "+(TenKey)"}, {71, "Clear(TenKey)"}, {75, "/(TenKey)"}, {76, "Enter(TenKey)"},
        {78, "-(TenKey)"}, {81, "=(TenKey)"}, {82, "0(TenKey)"}, {83, "1(TenKey)"},
        {84, "2(TenKey)"}, {85, "3(TenKey)"}, {86, "4(TenKey)"}, {87, "5(TenKey)"},
        {88, "6(TenKey)"}, {89, "7(TenKey)"}, {91, "8(TenKey)"}, {92, "9(TenKey)"},
        {93, "\\"}, {94, "_"}, {95, ",(TenKey)"}, {96, "F5"}, {97, "F6"}, {98, "F7"},
        {99, "F3"}, {100, "F8"}, {101, "F9"}, {102, "英数"}, {103, "F11"}, {104, "かな"},
        {105, "F13"}, {107, "F14"}, {109, "F10"}, {111, "F12"}, {113, "F15"},
        {114, "Insert"}, {115, "Home"}, {116, "Page up"}, {117, "Delete"}, {118, "F4"},
        {119, "End"}, {120, "F2"}, {121, "Page down"}, {122, "F1"}, {123, "←"},
        {124, "→"}, {125, "↓"}, {126, "↑"}};
    for (const auto& entry : table) n[entry.code] = entry.name;
    return n;
  }();
  return names;
}

}  // namespace

bool gCheckKeyDown(int32_t code) { return fw::Keyboard::IsKeyDown(code); }

int32_t gGetKeyCode() {
  int32_t chord = 0;
  int ordinary = 0;
  for (int32_t code = 0; code <= kLastCode; ++code) {
    if (!gCheckKeyDown(code)) continue;
    const KeyRole role = RoleOf(code);
    if (role.ordinary) {
      chord += code;
      ++ordinary;
    } else {
      chord |= role.adds;  // both Shift keys held are still one Shift
    }
  }
  return ordinary == 1 ? chord : -1;
}

std::string gGetKeyName(int32_t code) {
  return code >= 0 && code <= kLastCode ? KeyNames()[code] : "";
}

std::string gKeyCodeText(int32_t chord) {
  std::string text;
  if (gBitR(chord, 9, 1)) text += "Super + ";
  if (gBitR(chord, 10, 1)) text += "Ctrl + ";
  if (gBitR(chord, 11, 1)) text += "Alt + ";
  if (gBitR(chord, 12, 1)) text += "Shift + ";
  return text + gGetKeyName(gBitR(chord, 0, 8));
}
