#pragma once
// The application object and its event loop. The program's App derives from it and
// overrides the Event_ methods; menu handlers are registered by item Name.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/MenuHandlers.h"

namespace fw {

class MenuBar;
class MenuItem;
class ShortcutGate;
class Window;

class Application {
 public:
  Application();
  virtual ~Application();
  static Application* Current();

  // Raises Open, then OpenDocument for each path or NewDocument when there is none,
  // then runs the event loop until Quit. Returns the exit code. Given `openLater`, the
  // paths go to it instead (none too, once the program is open), which opens them from
  // the event loop.
  int Run(const std::vector<std::string>& documents,
          const std::function<void(const std::vector<std::string>&)>& openLater = {});

  virtual void Event_Open() {}
  virtual void Event_Close() {}
  virtual void Event_NewDocument() {}
  virtual void Event_OpenDocument(const std::string& path) { (void)path; }
  virtual void Event_EnableMenuItems() {}

  void SetMenuBar(std::shared_ptr<MenuBar> bar);
  MenuBar* Menus() const { return menuBar_.get(); }

  void AddMenuHandler(const std::string& itemName, std::function<bool()> handler);
  void AddMenuArrayHandler(const std::string& itemName, std::function<bool(int index)> handler);

  // The enabling pass: items with AutoEnable on go enabled and the others disabled, then
  // the front window's (unless it is busy with a step of its own) and the application's
  // EnableMenuItems run; a busy window's items, which only it would run, show disabled,
  // those with AutoEnable on too. Done before a menu shows and before a shortcut fires.
  void RefreshMenus();
  // Chooses an item as the user would (after an enabling pass); false when the item is
  // missing, disabled or nobody handled it. A front window busy with a step of its own
  // handles nothing: only the application's handlers are tried.
  bool ChooseMenuItem(const std::string& name, int index = -1);

  // Asks every window to close (CancelClose with quitting set; a cancel stops the quit),
  // closes them, raises Close and ends the event loop. True once the quit is done; false
  // when it was cancelled or waits: a window busy with a step of its own (Window::Busy),
  // or any other step under way (Settle.h), is left to end it first, and the quit goes
  // on once the program is settled. A document's own refusal to close cancels the quit
  // (its question answered キャンセル, a save that failed: Window::CloseRefusalCancelsQuit),
  // whether it comes from the quit's question or from a close refused meanwhile; a
  // dialog closed with its close box does not.
  bool Quit();
  // From the start of a quit until it is cancelled, and for good once it is done.
  bool Quitting() const { return quitting_; }
  bool QuitDone() const { return quitDone_; }

  // Open windows, front to back.
  std::vector<Window*> Windows() const;
  Window* FrontWindow() const;
  // The window the user works in: the front window, or the document below it when that
  // is a window working on it (Window::StandsOverDocuments); none while only windows that
  // give way to documents are open.
  Window* WindowWorkedIn() const;
  int WindowCount() const { return static_cast<int>(Windows().size()); }

  // The executable's folder, and the resources folder beside it.
  std::string ExecutableFolder() const;
  std::string ResourcesFolder() const;
  // Points the resources elsewhere (a test's own copy); "" restores the folder beside
  // the executable.
  void SetResourcesFolder(const std::string& folder) { resourcesFolder_ = folder; }

  // Platform internals: window bookkeeping.
  void WindowShown(Window* w);
  // Shown for a launch the user typed past: it stands just behind the window worked in,
  // which keeps the keyboard.
  void WindowShownBehind(Window* w);
  void WindowActivated(Window* w);
  void WindowClosed(Window* w);
  void WindowDestroyed(Window* w);
  // A window's close was asked and refused (its question cancelled, its save failed).
  void CloseRefused();

 private:
  bool Dispatch(const std::string& name, int index);

  std::shared_ptr<MenuBar> menuBar_;
  MenuHandlers menuHandlers_;
  std::vector<Window*> zorder_;  // front first
  Window* active_ = nullptr;
  // Goes on with the quit once the program is settled; false, as the quit is not done.
  bool WaitToQuit();

  bool quitting_ = false;
  bool quitAsking_ = false;   // the quit's loop over the windows is under way
  bool quitWaiting_ = false;  // the quit waits for a window's dialog to end
  bool quitDone_ = false;
  // Inside Run's event loop.
  bool running_ = false;
  unsigned quitWaits_ = 0;
  // What waits for the program to settle asks this whether the application still is.
  std::shared_ptr<void> life_ = std::make_shared<int>(0);
  std::string resourcesFolder_;
  std::unique_ptr<ShortcutGate> shortcutGate_;
};

}  // namespace fw
