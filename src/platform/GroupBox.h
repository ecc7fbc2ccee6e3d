#pragma once
// The group box lives with the other simple controls.
#include "platform/Controls.h"
