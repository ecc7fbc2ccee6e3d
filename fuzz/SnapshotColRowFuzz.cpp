// The undo snapshot of all columns and rows (deleting all rows, or everything with the
// columns' settings): the first byte picks which. A snapshot it refuses changes nothing;
// loading it leaves a grid whose rows all have heights it can draw, and what it leaves is
// saved and loaded back unchanged, the columns' settings included.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "controls/ListBoxEx.h"
#include "document/ListWin.h"
#include "platform/FolderItem.h"
#include "support/FuzzShell.h"

namespace {

// The document as that undo finds it: without rows, or without anything.
void Emptied(ListWin& w, bool withSettings) {
  fuzz::ResetDocument(w);
  if (withSettings) {
    w.ListDelAll2();
  } else {
    w.ListBox1->DeleteAllRows();
    w.ListBox1->myRowHeight.clear();
  }
}

std::string State(ListWin& w) {
  std::string state = fuzz::Cells(w);
  for (int32_t c = 0; c < w.DocColumnCount(); ++c) state += w.ListRemoveColUndo2(c) + "\n";
  state += std::to_string(w.ListBox1->ColumnCount()) + " shown, heights";
  for (int h : w.ListBox1->myRowHeight) state += " " + std::to_string(h);
  return state;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzz::StartOffscreen(argc, argv);
  fuzz::ResetDocument(fuzz::Document());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool withSettings = data[0] & 1;
  ListWin& w = fuzz::Document();
  Emptied(w, withSettings);
  const std::string before = State(w);
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const bool taken = w.yyColRowLoad(withSettings, fuzz::WriteScratch("snapshot", bytes));
  fuzz::Check(taken || State(w) == before, "a refused snapshot changed the grid");
  for (int32_t r = 0; r < w.ListBox1->ListCount(); ++r)
    fuzz::Check(w.ListBox1->RowHeightAt(r) >= 0 && w.ListBox1->RowHeightAt(r) <= 1000,
                "a row is given a height the grid cannot draw");
  const std::string loaded = State(w);
  const std::string saved = w.yyColRowSave(withSettings);
  fuzz::Check(!saved.empty(), "the loaded grid cannot be saved");
  Emptied(w, withSettings);
  fuzz::Check(w.yyColRowLoad(withSettings, saved), "the saved grid cannot be loaded");
  fuzz::Check(State(w) == loaded, "the grid loads back changed");
  fw::FolderItem(saved).Delete();
  return 0;
}
