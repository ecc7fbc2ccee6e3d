#include "platform/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace fw {

std::string Clipboard::Text() {
  QClipboard* c = QGuiApplication::clipboard();
  return c ? c->text(QClipboard::Clipboard).toStdString() : std::string();
}

bool Clipboard::TextAvailable() {
  QClipboard* c = QGuiApplication::clipboard();
  const QMimeData* data = c ? c->mimeData(QClipboard::Clipboard) : nullptr;
  return data && data->hasText();
}

void Clipboard::SetText(const std::string& text) {
  if (QClipboard* c = QGuiApplication::clipboard()) c->setText(QString::fromStdString(text), QClipboard::Clipboard);
}

}  // namespace fw
