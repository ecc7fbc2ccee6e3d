/*
 * Wraps a tab widget whose pages are empty placeholders, while the real controls belong to the
 * window and are only shown or hidden. A user's tab click and a call to SetValue both end in
 * SetValue, which updates the widget, reapplies visibility, and fires Change only on a real
 * change.
 */
#include "platform/TabPanel.h"

#include <QFrame>
#include <QTabWidget>
#include <QWidget>

namespace fw {

TabPanel::TabPanel(Window& owner, const std::vector<std::string>& tabs) : Control(owner), tabs_(tabs) {
  auto* w = new QTabWidget;
  // Six Japanese captions fit the laid-out width only with tighter tabs than the style's.
  w->setStyleSheet("QTabBar::tab { padding: 3px 7px; }");
  for (const std::string& tab : tabs) w->addTab(new QWidget, QString::fromStdString(tab));
  QObject::connect(w, &QTabWidget::currentChanged, [this](int page) {
    // SetValue stores value_ before moving the widget, so the signal it causes is ignored here; -1
    // (no tabs) is ignored too.
    if (page >= 0 && page != value_) SetValue(page);
  });
  AttachPeer(w);
}

std::string TabPanel::Caption(int page) const {
  return page >= 0 && page < PanelCount() ? tabs_[static_cast<size_t>(page)] : std::string();
}

void TabPanel::SetValue(int page) {
  if (page < 0 || page >= PanelCount()) return;
  const bool changed = page != value_;
  value_ = page;
  // Moved only when different, so no needless currentChanged is emitted.
  if (auto* w = static_cast<QTabWidget*>(Peer()); w && w->currentIndex() != page) w->setCurrentIndex(page);
  ShowPage();
  if (changed && Change) Change();
}

void TabPanel::Append(Control& control, int page) {
  members_.emplace_back(&control, page);
  // Visibility is set at once, so a control added to a hidden page never flashes.
  control.SetVisible(page == value_);
}

void TabPanel::ShowPage() {
  for (auto& [control, page] : members_) control->SetVisible(page == value_);
}

Separator::Separator(Window& owner) : Control(owner) {
  auto* w = new QFrame;
  w->setFrameShape(QFrame::HLine);
  w->setFrameShadow(QFrame::Sunken);
  AttachPeer(w);
}

}  // namespace fw
