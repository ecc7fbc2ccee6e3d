#pragma once
// The toolbar's pictures, one accessor each, named after the picture. An accessor reads
// its file from the resources folder at its first successful call and hands out the same
// picture from then on; a missing or unreadable file gives none, and the next call tries
// again. The palette and default-set pictures of the customisation dialog are drawn
// from the item table instead, at the cells where the dialog's hit test expects them.
#include <memory>

namespace fw {
class Picture;
}

using PictureRef = std::shared_ptr<fw::Picture>;

PictureRef disk();
PictureRef disk_mask();
PictureRef printer2();
PictureRef printer2_mask();
PictureRef printer();
PictureRef printer_mask();
PictureRef cell05();
PictureRef cell06();
PictureRef cell07();
PictureRef cell08();
PictureRef cell09();
PictureRef cell10();
PictureRef cell11();
PictureRef cell12();
PictureRef cell13();
PictureRef cell14();
PictureRef cell15();
PictureRef cell16();
PictureRef cell17();
PictureRef cell18();
PictureRef cell19();
PictureRef cell20();
PictureRef cell21();
PictureRef cell22();
PictureRef cell_mask();
PictureRef find();
PictureRef find_mask();
PictureRef pref();
PictureRef pref_mask();
PictureRef toolItems();
PictureRef toolItemDefault();

// How many times a picture file has been read in this run; the cache is what keeps it low.
int ToolbarPictureReads();
