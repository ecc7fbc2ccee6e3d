#pragma once
#include <cstdint>

// The chord held now, in the stored key-code form (virtual key plus 512 Meta, 1024 Ctrl,
// 2048 Alt, 4096 Shift); -1 when no single key with a code is down.
int32_t gGetKeyCode();
