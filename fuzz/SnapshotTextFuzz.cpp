// The undo snapshot of an edited cell's text history: a file that is refused (cut short,
// say) leaves the history as it was; what is loaded holds a caret for every text, and
// the state it shows is saved and loaded back unchanged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "document/ListWin.h"
#include "document/TextHistory.h"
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
  const TextHistory& history = w.EditedTextHistory();
  const TextHistory before = history;
  if (!w.yyTextLoad(fuzz::WriteScratch("snapshot", std::string_view(reinterpret_cast<const char*>(data), size)))) {
    fuzz::Check(history.Texts() == before.Texts() && history.Carets() == before.Carets() &&
                    history.Index() == before.Index() && history.Limit() == before.Limit() &&
                    history.Row() == before.Row() && history.Column() == before.Column(),
                "a refused snapshot changed the history");
    return 0;
  }
  fuzz::Check(history.Texts().size() == history.Carets().size() &&
                  history.Texts().size() == static_cast<size_t>(history.Limit()) + 1,
              "the texts, carets and last slot disagree");
  // A loaded history stands at its first state, and saving keeps the states up to the
  // one shown: that state and its cell come back.
  const std::vector<std::string> texts = {history.Texts().at(history.Index())};
  const std::vector<int32_t> carets = {history.Carets().at(history.Index())};
  const int32_t row = history.Row(), column = history.Column();
  const std::string saved = w.yyTextSave(row, column);
  fuzz::Check(!saved.empty(), "the loaded history cannot be saved");
  fuzz::ResetDocument(w);
  fuzz::Check(w.yyTextLoad(saved), "the saved history cannot be loaded");
  fuzz::Check(history.Texts() == texts, "the texts load back changed");
  fuzz::Check(history.Carets() == carets, "the carets load back changed");
  fuzz::Check(history.Row() == row && history.Column() == column, "the cell loads back changed");
  fw::FolderItem(saved).Delete();
  return 0;
}
