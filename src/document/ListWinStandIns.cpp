// Stands in for the window methods that other areas define, until they arrive: the
// clipboard. Each does nothing, which is what the
// window did before those areas existed; an area that lands removes its lines here.
#include "document/ListWin.h"

// The clipboard: nothing to paste yet.
bool ListWin::EditMenuPasteX() { return false; }
