// The undo snapshot of an edited cell's text history: what is loaded holds a caret for
// every text, and is saved and loaded back unchanged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
  if (!w.yyTextLoad(fuzz::WriteScratch("snapshot", std::string_view(reinterpret_cast<const char*>(data), size))))
    return 0;
  fuzz::Check(w.pUndoTxStr.size() == w.pUndoTxCrt.size() &&
                  w.pUndoTxStr.size() == static_cast<size_t>(w.pUndoTxLimit) + 1,
              "the texts, carets and last slot disagree");
  const std::vector<std::string> texts = w.pUndoTxStr;
  const std::vector<int32_t> carets = w.pUndoTxCrt;
  const int32_t row = w.pUndoTxRow, column = w.pUndoTxCol;
  w.pUndoTxIndex = w.pUndoTxLimit;
  const std::string saved = w.yyTextSave(row, column);
  fuzz::Check(!saved.empty(), "the loaded history cannot be saved");
  fuzz::ResetDocument(w);
  fuzz::Check(w.yyTextLoad(saved), "the saved history cannot be loaded");
  fuzz::Check(w.pUndoTxStr == texts, "the texts load back changed");
  fuzz::Check(w.pUndoTxCrt == carets, "the carets load back changed");
  fuzz::Check(w.pUndoTxRow == row && w.pUndoTxCol == column, "the cell loads back changed");
  fw::FolderItem(saved).Delete();
  return 0;
}
