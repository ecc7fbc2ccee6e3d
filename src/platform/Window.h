#pragma once
// A top-level window. Application windows derive from it and override the Event_
// methods; menu handlers are registered by item Name. A closed window keeps its object
// (the document registry holds closed windows) but drops its Qt peer.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Launch.h"
#include "platform/MenuHandlers.h"
#include "platform/System.h"

namespace fw {

class Control;
class DragItem;
class Toolbar;
class WindowPeer;

enum class WindowKind {
  Document,     // resizable, with the shared menu bar
  Dialog,       // fixed size, shown modally or as a sheet, no menu bar
  Floating,     // a tool window that stays above documents (find)
  Plain,        // fixed size, no menu bar (about box, console)
};

class Window {
 public:
  explicit Window(WindowKind kind = WindowKind::Document);
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  WindowKind Kind() const { return kind_; }

  std::string Title() const { return title_; }
  void SetTitle(const std::string& title);

  // Position and size of the content area in screen coordinates.
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetBounds(int left, int top, int width, int height);
  void SetPosition(int left, int top) { SetBounds(left, top, width_, height_); }
  void SetSize(int width, int height) { SetBounds(left_, top_, width, height); }
  // What lies around the content when the window is shown: the window manager's frame
  // (this window's own once it has been framed, else the one last seen on a document
  // window, else none), the menu bar and, when asked, the toolbar.
  FrameMargins FrameAroundContent(bool withToolbar) const;
  // Runs `then` once, when the window manager has framed the shown window (at once when
  // it already has, or when no window manager runs); a window closed before drops it.
  void WhenFramed(std::function<void()> then);
  int MinWidth = 64, MinHeight = 64, MaxWidth = 32000, MaxHeight = 32000;
  // A document-kind window the user may not resize (nor minimise or zoom); set it
  // before the first Show.
  bool Resizable = true;
  // A window that gives way to any document shown (the holder of the menus while none
  // is open): a launched document is never placed behind it.
  bool StepsAsideForDocuments = false;
  // A window that works on the document below it (the find window): a document launched
  // behind it stands below that document too.
  bool StandsOverDocuments = false;
  void ApplySizeLimits();

  // Shows the window (a minimised one comes back) and brings it to the front; the first
  // Show raises Event_Open.
  void Show();
  void Hide();
  bool Visible() const { return visible_; }
  // Closes at once, without asking: raises Event_Close and drops the peer.
  void Close();
  bool IsClosed() const { return closed_; }
  // Asks as the close box does: Event_CancelClose(false), then Close(). A window busy
  // with a step of its own is not closed under it: the close is refused without asking.
  bool TryClose();
  // Whether the window is in the middle of a step of its own: a dialog of its own is up
  // (a question shown within it, its print dialog or progress) or another step of its
  // own runs (a print job from its first sheet). Meanwhile its commands do not run and
  // its menu items show disabled, and the user's keys (the input method sees none of
  // them), clicks and typing go nowhere, as under a modal dialog.
  bool Busy() const { return busySteps_ > 0; }

  void SetModified(bool modified);
  bool Modified() const { return modified_; }
  void Minimize();
  bool Minimized() const;

  // Blocks until the window is closed or hidden (through fw::Modal).
  void ShowModal();
  // Window-modal on the parent: stands for a sheet.
  void ShowModalWithin(Window& parent);
  // Ends a modal run: hides the window (dialogs are closed by their callers).
  void EndModal() { Hide(); }

  // The window's own handlers for menu items, tried before the application's.
  void AddMenuHandler(const std::string& itemName, std::function<bool()> handler);
  void AddMenuArrayHandler(const std::string& itemName, std::function<bool(int index)> handler);
  // Returns true when this window handled the item.
  bool HandleMenuItem(const std::string& itemName, int index);
  bool HasMenuHandler(const std::string& itemName, int index) const { return menuHandlers_.Has(itemName, index); }

  // Controls register themselves here when constructed.
  void AddControl(Control* control);
  void RemoveControl(Control* control);
  const std::vector<Control*>& Controls() const { return controls_; }
  // Tests find controls by Name (and Index for control arrays).
  Control* FindControl(const std::string& name, int index = -1) const;
  Control* FocusedControl() const;

  // Events, overridden by application windows.
  virtual void Event_Open() {}
  virtual void Event_Activate() {}
  virtual void Event_Deactivate() {}
  virtual void Event_EnableMenuItems() {}
  // Return true to keep the window open.
  virtual bool Event_CancelClose(bool appQuitting) { (void)appQuitting; return false; }
  // Whether this window's refusing its close is the user's answer that cancels a quit
  // under way (a document's キャンセル, a save that failed), rather than a window that
  // hides instead of closing.
  virtual bool CloseRefusalCancelsQuit() const { return false; }
  virtual void Event_Close() {}
  virtual void Event_Resized() {}
  virtual void Event_Moved() {}
  // x, y in window coordinates; return true when handled.
  virtual bool Event_MouseDown(int x, int y) { (void)x; (void)y; return false; }
  virtual void Event_KeyDown(const std::string& key) { (void)key; }
  // Whether the window acts on this key chord (in the form of KeyCodes.h) itself, beyond
  // its menus' shortcuts: such a chord with Ctrl, Alt or Super comes to the window ahead
  // of the input method while it composes nothing. The menus' own keys (their items'
  // shortcuts, F10) still reach the menus first.
  virtual bool Event_OwnsChord(int32_t chord) { (void)chord; return false; }
  // A drop on the window's background, or on a control that accepts no drops.
  virtual void Event_DropObject(DragItem& item) { (void)item; }

  // Drops of private raw data of this type reach Event_DropObject.
  void AcceptRawDataDrop(const std::string& type);
  bool AcceptsDrop(const DragItem& item) const;

  // Platform internals.
  WindowPeer* Peer() const { return peer_; }
  // The window's toolbar, above its content; its height changes keep the content's bounds.
  void AttachToolbar(Toolbar* toolbar);
  void TopAreaChanged();
  void PeerActivated();
  void PeerGeometryChanged(int left, int top, int width, int height, bool resized);
  void PeerCloseRequested();
  void PeerExposed();
  void PeerHidden();
  // A step of the window's own begins and ends (they nest).
  void BusyBegins();
  void BusyEnds();

 private:
  void EnsureOpened();
  // Shows the window as one that blocks the rest of the program.
  void ShowAsModal();
  void ControlsFollow(int dx, int dy);
  // What the menu bar and a shown toolbar take above the content.
  int TopAreaHeight() const;
  WindowKind kind_;
  WindowPeer* peer_ = nullptr;
  std::string title_;
  int left_ = 100, top_ = 100, width_ = 400, height_ = 300;
  bool visible_ = false, opened_ = false, closed_ = false, modified_ = false;
  std::vector<Control*> controls_;
  Toolbar* toolbar_ = nullptr;
  std::vector<std::string> dropTypes_;
  int appliedTopArea_ = 0;
  bool framed_ = false;
  int busySteps_ = 0;
  FrameMargins managerFrame_;
  std::function<void()> whenFramed_;
  // Shown with the keyboard asked for before it is on screen: the window manager is
  // asked once it maps the window, and only if it is still shown then.
  bool activateWhenExposed_ = false;
  MenuHandlers menuHandlers_;
};

}  // namespace fw
