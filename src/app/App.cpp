#include "app/App.h"

#include "app/DefaultWindow.h"
#include "platform/System.h"
#include "util/Convert.h"
#include "util/Encodings.h"
#include "util/Globals.h"

App::App() = default;
App::~App() = default;

class App& App() { return *static_cast<class App*>(fw::Application::Current()); }

void App::Event_Open() { InitApp(); }

// Quitting has done its work in the Quit item's handler by now.
void App::Event_Close() {}

// Every step runs whatever the earlier ones did: each reader falls back to the
// defaults set just before it.
void App::InitApp() {
  gTicDbg = fw::Ticks();
  RegisterMyHelpBook();
  gOSver = GetOSver();
  InitVal();
  InitColor();
  InitColorTxt();
  InitPlugins();
  InitToolbarItem();
  InitToolbarOrder();
  InitPref();
  OpenPref();
  gDebugTime("Pref Read End");
  InitShortCut();
  OpenShortCut();
  gDebugTime("Shortcut Read End");
  OpenToolbarItem();
  gDebugTime("ToolbarItem Read End");
  OpenRecent();
}

void App::InitVal() {
  ::InitVal();
  pWcnt = 0;
  gEncInit();
}

// There is no system minor version to ask for here; 6 is what a failed query gives,
// and it picks the plain information-bar greys.
int32_t App::GetOSver() { return 6; }

// The read-me serves as help on this system; there is no help book to register.
void App::RegisterMyHelpBook() {}

void App::CloseApp() {
  SavePref();
  SaveShortCut();
  SaveToolbarItem();
  SaveRecent();
}

bool App::FileQuit_Action() {
  CloseApp();
  return false;
}

bool App::AppleAbout_Action() {
  GenAboutPanel();
  return false;
}

bool App::AppleHome_Action() {
  ConnectHP();
  return false;
}
