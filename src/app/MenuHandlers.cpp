// The application's menu handlers: the items that work whatever window is in front,
// or with none. A window's own handler for a Name is tried first; the two sets of
// Names never overlap.
#include <optional>

#include "app/App.h"
#include "document/ListWin.h"
#include "util/Globals.h"

void ApplicationAddMenuHandlers() {
  class App& app = App();
  const struct {
    const char* name;
    bool (App::*handler)();
  } plain[] = {
      {"AppleAbout", &App::AppleAbout_Action},
      {"EditPref", &App::EditPref_Action},
      {"FileNew", &App::FileNew_Action},
      {"FileOpen", &App::FileOpen_Action},
      {"AppleHome", &App::AppleHome_Action},
      {"FilePageSetup", &App::FilePageSetup_Action},
      {"FileQuit", &App::FileQuit_Action},
      {"EditKey", &App::EditKey_Action},
      {"FileImport", &App::FileImport_Action},
      {"AddonInfo", &App::AddonInfo_Action},
      {"ViewCustomize", &App::ViewCustomize_Action},
      {"HelpReadme", &App::HelpReadme_Action},
      {"FileRecentClear", &App::FileRecentClear_Action},
  };
  const struct {
    const char* name;
    bool (App::*handler)(int32_t);
  } arrays[] = {
      {"WinDoc", &App::WinDoc_Action},
      {"AddonName", &App::AddonName_Action},
      {"FileRecentItem", &App::FileRecentItem_Action},
  };
  for (const auto& h : plain) app.AddMenuHandler(h.name, [&app, fn = h.handler] { return (app.*fn)(); });
  for (const auto& h : arrays)
    app.AddMenuArrayHandler(h.name, [&app, fn = h.handler](int index) { return (app.*fn)(index); });
}

bool App::EditPref_Action() {
  ShowPrefDlg();
  return false;
}

bool App::FilePageSetup_Action() {
  SetupPrinter();
  return false;
}

bool App::EditKey_Action() {
  ShowShortCutDlg();
  return false;
}

bool App::AddonName_Action(int32_t index) {
  // An export add-on is handed the current document as the user sees it, the text
  // being typed into a cell included.
  std::optional<ListWin::TypedTextScope> typed;
  if (ListWin* doc = MenuCurrentDoc()) typed.emplace(*doc);
  Plugins(index);
  return false;
}

bool App::FileImport_Action() {
  ShowImportDlg();
  return false;
}

bool App::AddonInfo_Action() {
  ShowAddonInfo();
  return false;
}

bool App::ViewCustomize_Action() {
  ShowToolbarCustomDlg();
  return true;
}
