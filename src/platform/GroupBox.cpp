#include "platform/GroupBox.h"

#include <QGroupBox>

namespace fw {

GroupBox::GroupBox(Window& owner, const std::string& caption) : Control(owner), caption_(caption) {
  auto* w = new QGroupBox(QString::fromStdString(caption));
  AttachPeer(w);
  w->lower();  // behind the controls laid over it
}

}  // namespace fw
