#pragma once
// Importing as the user does: the File menu's "テキスト読み込み...", the options dialog
// answered through fw::Modal, then the Open dialog.
#include <string>
#include <vector>

#include "app/ShellFixture.h"
#include "document/ListWin.h"

namespace zelvotest {

// What the user does in the options dialog.
struct ImportChoice {
  int radio = 1;  // 1 "カンマ", 2 "タブ", 3 "複合" or "スペース"
  bool comma = false, tab = false, space = false;  // ticked after choosing the third
  int encoding = 1;  // entry of the popup: 0 Shift-JIS, 1 UTF-8, 2 UTF-16, 4 JIS, 5 EUC
  bool head = true, cutD = true, cutZ = false, bsc = true;
};

class ImportTest : public ShellTest {
 protected:
  // Expects the options dialog and answers it with the choice ("実行").
  void ExpectOptions(const ImportChoice& choice);
  // The whole command for a file; the newest window afterwards, or nullptr when none
  // was added to the window array.
  ListWin* Import(const std::string& path, const ImportChoice& choice = {});
  // The grid's headings and rows.
  static std::vector<std::string> Headings(const ListWin& w);
  static std::vector<std::vector<std::string>> Rows(const ListWin& w);
};

}  // namespace zelvotest
