#include "prefs/GetKeyCode.h"

#include "platform/KeyCodes.h"

int32_t gGetKeyCode() { return fw::Keyboard::CurrentChord(); }
