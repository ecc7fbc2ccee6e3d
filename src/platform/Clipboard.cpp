#include "platform/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace fw::Clipboard {
namespace {

QClipboard* Board() { return qGuiApp ? QGuiApplication::clipboard() : nullptr; }

QString MimeOf(const std::string& type) { return QString::fromStdString("application/x-zelvo-" + type); }

}  // namespace

bool HasText() {
  QClipboard* board = Board();
  const QMimeData* data = board ? board->mimeData(QClipboard::Clipboard) : nullptr;
  return data && data->hasText();
}

std::string Text() {
  QClipboard* board = Board();
  return board ? board->text(QClipboard::Clipboard).toStdString() : std::string();
}

void SetText(const std::string& text) {
  if (QClipboard* board = Board()) board->setText(QString::fromStdString(text), QClipboard::Clipboard);
}

bool HasRawData(const std::string& type) {
  QClipboard* board = Board();
  const QMimeData* data = board ? board->mimeData(QClipboard::Clipboard) : nullptr;
  return data && data->hasFormat(MimeOf(type));
}

std::string RawData(const std::string& type) {
  QClipboard* board = Board();
  const QMimeData* data = board ? board->mimeData(QClipboard::Clipboard) : nullptr;
  return data ? data->data(MimeOf(type)).toStdString() : std::string();
}

void SetTextAndRawData(const std::string& text, const std::string& type, const std::string& data) {
  QClipboard* board = Board();
  if (!board) return;
  auto* mime = new QMimeData;
  mime->setText(QString::fromStdString(text));
  mime->setData(MimeOf(type), QByteArray::fromStdString(data));
  board->setMimeData(mime, QClipboard::Clipboard);
}

}  // namespace fw::Clipboard
