// The undo snapshot of a block of cells (a paste): loading it never changes the
// document's columns or rows, a snapshot it refuses changes no cell, and what it leaves
// is saved and loaded back unchanged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "controls/ListBoxEx.h"
#include "document/ListWin.h"
#include "platform/FolderItem.h"
#include "support/FuzzShell.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::StartOffscreen(argc, argv);
  fuzz::ResetDocument(fuzz::Document());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ListWin& w = fuzz::Document();
  fuzz::ResetDocument(w);
  const std::string before = fuzz::Cells(w);
  const bool taken =
      w.yyBlockLoad(fuzz::WriteScratch("snapshot", std::string_view(reinterpret_cast<const char*>(data), size)));
  const std::string loaded = fuzz::Cells(w);
  fuzz::Check(taken || loaded == before, "a refused snapshot changed cells");
  fuzz::Check(loaded.substr(0, loaded.find('\n')) == before.substr(0, before.find('\n')),
              "loading a block changed the columns or rows");
  const std::string saved = w.yyBlockSave(0, w.ListBox1->ListCount() - 1, 0, w.DocColumnCount() - 1);
  fuzz::Check(!saved.empty(), "the loaded block cannot be saved");
  fuzz::ResetDocument(w);
  fuzz::Check(w.yyBlockLoad(saved), "the saved block cannot be loaded");
  fuzz::Check(fuzz::Cells(w) == loaded, "the block loads back changed");
  fw::FolderItem(saved).Delete();
  return 0;
}
