#pragma once
// Platform internals: a recorded drawing played onto a painter, in the painter's
// current coordinates and within its current clip.
#include <QPainter>

#include "platform/Recording.h"

namespace fw::qt {

void Replay(QPainter& painter, const Recording& recording);

}  // namespace fw::qt
