#include "support/FuzzShell.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/App.h"
#include "app/Startup.h"
#include "controls/CanvasHeader.h"
#include "controls/ListBoxEx.h"
#include "document/ListWin.h"
#include "history/ListWinUndo.h"
#include "platform/AtomicFile.h"
#include "platform/Dialogs.h"
#include "platform/FolderItem.h"
#include "platform/Modal.h"
#include "util/DebugConsole.h"
#include "util/Globals.h"

namespace fuzz {

namespace {

std::string gHome;

void MakePrivateHome() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/zelvo-fuzz-XXXXXX";
  if (!mkdtemp(pattern.data())) Fail("no private home");
  gHome = pattern;
  for (const char* sub : {"/config", "/data", "/tmp", "/home"}) mkdir((gHome + sub).c_str(), 0700);
  setenv("XDG_CONFIG_HOME", (gHome + "/config").c_str(), 1);
  setenv("XDG_DATA_HOME", (gHome + "/data").c_str(), 1);
  setenv("TMPDIR", (gHome + "/tmp").c_str(), 1);
  setenv("HOME", (gHome + "/home").c_str(), 1);
}

QApplication* gQtApp = nullptr;
class App* gApp = nullptr;

// The fuzzer ends the process through exit(), when the toolkit's own statics that were
// made after start-up are gone already: no window can be taken down then. The windows
// and the program stay, held where the leak check still sees them, and the process
// ends with them; only the private home goes.
void AtExit() {
  static auto* windows = new std::vector<std::shared_ptr<ListWin>>(gIwinS);
  static auto* console = new std::shared_ptr<DebugConsole>(gDebugConsole);
  (void)windows;
  (void)console;
  std::error_code ignored;
  std::filesystem::remove_all(gHome, ignored);
}

std::string Settings(int kind, const std::string& heading) {
  const std::string t = "\t";
  return "100" + t + "0" + t + "0" + t + "false" + t + "0" + t + "0" + t + "0" + t + "false" + t + "false" +
         t + "false" + t + std::to_string(kind) + t + heading;
}

}  // namespace

void Fail(const char* what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

void StartOffscreen(int* argc, char*** argv) {
  if (gQtApp) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("QT_QPA_FONTDIR", "/usr/share/fonts/opentype/ipafont-gothic", 0);
  MakePrivateHome();
  gQtApp = new QApplication(*argc, *argv);
  QApplication::setFont(QFont("IPAGothic", 12));
  // The font database is read once, here: fontconfig keeps a little of its configuration
  // unreachable, which the first input would otherwise be blamed for.
  (void)QFontDatabase::families();
  std::atexit(AtExit);
  // A reader that finds damage says so in a dialog; here nobody reads it.
  fw::Modal::SetAnswerer([](fw::ModalDialog& d) {
    if (auto* m = dynamic_cast<fw::MessageDialog*>(&d)) m->Result = m->DismissalButton();
    if (auto* f = dynamic_cast<fw::FileDialog*>(&d)) f->Result.clear();
    d.answered = true;
  });
}

std::string WriteScratch(const std::string& name, std::string_view bytes) {
  fw::FolderItem file = fw::FolderItem(gHome + "/tmp").Child(name);
  if (!fw::AtomicFile::WriteFile(file, std::string(bytes)).ok) Fail("cannot write a scratch file");
  return file.AbsolutePath();
}

class App& Shell() {
  if (!gApp) {
    gApp = StartApplication().release();
    gApp->Event_Open();
  }
  return *gApp;
}

ListWin& Document() {
  static ListWin* window = nullptr;
  if (!window) {
    class App& app = Shell();
    app.ChooseMenuItem("FileNew");
    window = gIwinS.at(gMenuStat.at(app.pWcnt - 1)[0]).get();
    if (!window) Fail("no document window");
  }
  return *window;
}

void ResetDocument(ListWin& w) {
  ListBoxEx& grid = *w.ListBox1;
  w.ListDelAll2();
  const char* headings[] = {"名前", "済", "メモ"};
  for (int c = 0; c < 3; ++c) {
    if (c == 0) grid.AddColumn0(Settings(c == 1 ? 1 : 0, headings[c]), "");
    else grid.AddColumn(Settings(c == 1 ? 1 : 0, headings[c]), "");
  }
  w.head->Column = true;
  grid.AddRows(4);
  grid.myRowHeight.assign(4, grid.DefaultRowHeight());
  for (int r = 0; r < 4; ++r) {
    grid.SetCell(r, 0, "行" + std::to_string(r));
    grid.SetCellCheck(r, 1, r % 2 == 0);
    grid.SetCell(r, 2, r == 3 ? "" : "a\tb");
  }
  // No cell is open: the text history starts afresh with no cell of its own.
  w.yUndoInit();
}

std::string Cells(ListWin& w) {
  ListBoxEx& grid = *w.ListBox1;
  const int columns = w.DocColumnCount();
  std::string out = std::to_string(columns) + "x" + std::to_string(grid.ListCount()) + "\n";
  for (int r = 0; r < grid.ListCount(); ++r) {
    for (int c = 0; c < columns; ++c) {
      out += grid.myCellKind[c] == 1 ? (grid.CellCheck(r, c) ? "[x]" : "[ ]") : grid.Cell(r, c);
      out += '\x1f';
    }
    out += '\n';
  }
  return out;
}

}  // namespace fuzz
