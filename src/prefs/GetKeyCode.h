#pragma once
// The keyboard as the key assignments see it: which keys are down now, the chord they
// make in the stored key-code form (virtual key in bits 0 to 7, plus 512 Command, 1024
// Control, 2048 Option, 4096 Shift; on this system Super, Ctrl, Alt and Shift), and the
// names that the key-assignment dialog shows for a chord.
#include <cstdint>
#include <string>

// Whether the key with this virtual key code (0 to 126) is down now.
bool gCheckKeyDown(int32_t code);

// The chord held now, or -1 unless exactly one ordinary key is down. Modifier keys,
// Caps Lock and fn never count as the ordinary key.
int32_t gGetKeyCode();

// The key's legend on a Japanese keyboard, "" for a code without a name.
std::string gGetKeyName(int32_t code);

// A chord as the user reads it: "Super + ", "Ctrl + ", "Alt + ", "Shift + " for the
// modifiers held, in that order, as the keys are labelled here, then the key's name.
std::string gKeyCodeText(int32_t chord);
