/*
 * Keeps one plain window on screen to hold the menus while no document window is open, and hides
 * it while any document window is open.
 */
#include "app/DefaultWindow.h"

#include "app/App.h"

Window1::Window1() : fw::Window(fw::WindowKind::Document) {
  StepsAsideForDocuments = true;
  SetBounds(100, 100, 400, 90);
  SetTitle("Zelvo");
}

bool Window1::Event_CancelClose(bool appQuitting) {
  // At quit time the close goes ahead; otherwise closing runs the quit item and the close itself
  // is cancelled.
  if (appQuitting) return false;
  App().ChooseMenuItem("FileQuit");
  return true;
}

void App::CreateDefaultWindow(bool documentsToCome) {
  window1_ = std::make_unique<Window1>();
  if (!documentsToCome) DefaultWindowFollowDocuments();
}

void App::DefaultWindowFollowDocuments() {
  if (!window1_ || Quitting()) return;
  if (pWEcnt > 0) window1_->Hide();
  else if (!window1_->Visible()) window1_->Show();
}
