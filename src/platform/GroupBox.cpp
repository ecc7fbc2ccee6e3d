/*
 * A captioned frame whose widget lets mouse events pass to what lies beneath; SetCaption keeps the
 * caption and updates the widget when one is attached.
 */
#include "platform/GroupBox.h"

#include <QGroupBox>
#include <QString>

namespace fw {

GroupBox::GroupBox(Window& owner, const std::string& caption) : Control(owner), caption_(caption) {
  auto* w = new QGroupBox(QString::fromStdString(caption));
  w->setAttribute(Qt::WA_TransparentForMouseEvents);
  AttachPeer(w);
}

void GroupBox::SetCaption(const std::string& caption) {
  caption_ = caption;
  if (auto* w = static_cast<QGroupBox*>(Peer())) w->setTitle(QString::fromStdString(caption));
}

}  // namespace fw
