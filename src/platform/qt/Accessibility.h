#pragma once
// What assistive technology sees of the owner-drawn controls: the list box as a table
// of named cells under its column headings, with the edited cell and its editor, and a
// canvas as the named parts its owner reports (the column header's headings). Qt asks
// for these only while a screen reader or another client listens.
namespace fw::qt {

// The property of a canvas's widget that points back at its fw::Canvas while the
// widget stands for it.
inline constexpr const char* kCanvasModelProperty = "zelvo.canvas";

// Registers the interfaces with Qt; every call after the first does nothing.
void InstallAccessibility();

}  // namespace fw::qt
