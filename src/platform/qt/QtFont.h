#pragma once
// Platform internals: the Qt font for a stored font name, shared by everything that
// measures or draws text so they all agree on substitution and sizes.
#include <QFont>

#include <string>

namespace fw::qt {

// Text is drawn smooth at every size. IPAGothic, which stands in for the documents'
// fonts, asks through its gasp table for hinted outlines without greyscale from 9 to 16
// pixels, which is where every grid, heading and dialog is drawn: a decimal point comes
// out as a comma and kanji look jagged. Unhinted outlines keep the greyscale.
void SmoothText(QFont& font);

QFont MakeFont(const std::string& family, double size, bool bold = false, bool italic = false,
               bool underline = false);

}  // namespace fw::qt
