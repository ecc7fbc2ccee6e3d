/*
 * Hands out the toolbar pictures through one accessor per file. Each accessor has its own
 * function-local static slot, which Load fills on its first successful read. Load returns a cached
 * picture without reading. It gives nothing while there is no current application or resources
 * folder, and it counts each read it attempts for ToolbarPictureReads.
 */
#include "toolbar/ToolbarPictures.h"

#include <string>

#include "platform/Application.h"
#include "platform/Picture.h"

namespace {

// Failed opens count too, since the counter rises before the open.
int reads = 0;

// One cache slot per accessor; a failed read leaves it empty.
PictureRef Load(PictureRef& slot, const char* file) {
  if (slot) return slot;
  fw::Application* app = fw::Application::Current();
  if (!app) return nullptr;
  const std::string folder = app->ResourcesFolder();
  if (folder.empty()) return nullptr;
  ++reads;
  std::unique_ptr<fw::Picture> picture = fw::Picture::Open(folder + "/" + file);
  // A failed open leaves the slot empty, so the next call reads the file again.
  if (picture) slot = std::move(picture);
  return slot;
}

}  // namespace

int ToolbarPictureReads() { return reads; }

// Each expansion defines an accessor whose static slot lasts across calls.
#define ZELVO_PICTURE(name, file)    \
  PictureRef name() {                \
    static PictureRef slot;          \
    return Load(slot, file);         \
  }

ZELVO_PICTURE(disk, "disk.png")
ZELVO_PICTURE(disk_mask, "disk_mask.png")
ZELVO_PICTURE(printer2, "printer2.png")
ZELVO_PICTURE(printer2_mask, "printer2_mask.png")
ZELVO_PICTURE(printer, "printer.png")
ZELVO_PICTURE(printer_mask, "printer_mask.png")
ZELVO_PICTURE(cell05, "cell05.png")
ZELVO_PICTURE(cell06, "cell06.png")
ZELVO_PICTURE(cell07, "cell07.png")
ZELVO_PICTURE(cell08, "cell08.png")
ZELVO_PICTURE(cell09, "cell09.png")
ZELVO_PICTURE(cell10, "cell10.png")
ZELVO_PICTURE(cell11, "cell11.png")
ZELVO_PICTURE(cell12, "cell12.png")
ZELVO_PICTURE(cell13, "cell13.png")
ZELVO_PICTURE(cell14, "cell14.png")
ZELVO_PICTURE(cell15, "cell15.png")
ZELVO_PICTURE(cell16, "cell16.png")
ZELVO_PICTURE(cell17, "cell17.png")
ZELVO_PICTURE(cell18, "cell18.png")
ZELVO_PICTURE(cell19, "cell19.png")
ZELVO_PICTURE(cell20, "cell20.png")
ZELVO_PICTURE(cell21, "cell21.png")
ZELVO_PICTURE(cell22, "cell22.png")
ZELVO_PICTURE(cell_mask, "cell_mask.png")
ZELVO_PICTURE(find, "find.png")
ZELVO_PICTURE(find_mask, "find_mask.png")
ZELVO_PICTURE(pref, "pref.png")
ZELVO_PICTURE(pref_mask, "pref_mask.png")

#undef ZELVO_PICTURE
