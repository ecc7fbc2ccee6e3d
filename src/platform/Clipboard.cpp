/*
 * Moves text and private data between the program's UTF-8 strings and the CLIPBOARD mode of Qt's
 * clipboard. Every call goes through Board, so with no QGuiApplication the queries answer false or
 * "" and the setters do nothing. Private data sits under a MIME type that MimeOf builds from the
 * caller's type, beside plain text other programs can read. Large strings are converted into
 * buffers sized once by hand, while smaller ones use Qt's own conversions.
 */
#include "platform/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QStringDecoder>
#include <QStringEncoder>

#include "platform/System.h"

namespace fw::Clipboard {
namespace {

// qGuiApp is null before the application object exists and after it is destroyed; callers then get
// null and skip the clipboard.
QClipboard* Board() { return qGuiApp ? QGuiApplication::clipboard() : nullptr; }

// The caller's type follows a fixed prefix, so "zlvo" and any other type each get a distinct
// format name.
QString MimeOf(const std::string& type) { return QString::fromStdString("application/x-zelvo-" + type); }

// A whole grid copied is tens of megabytes: its conversions write into buffers made once,
// at their final size, on huge pages, instead of ones that grow and fault page by page.
constexpr size_t kLarge = size_t{4} << 20;

QString ToQString(const std::string& text) {
  if (text.size() < kLarge) return QString::fromStdString(text);
  // UTF-16 never needs more units than UTF-8 has bytes.
  QString out(static_cast<qsizetype>(text.size()), Qt::Uninitialized);
  AdviseHugePages(out.data(), text.size() * sizeof(QChar));
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  // appendToBuffer returns the end of what it wrote. For example, "héllo" is 6 bytes, so 6 units
  // are made and truncate keeps the 5 that were filled.
  const QChar* end = decoder.appendToBuffer(out.data(), QByteArrayView(text.data(), text.size()));
  out.truncate(end - out.constData());
  return out;
}

std::string ToStdString(const QString& text) {
  const qsizetype units = text.size();
  // Below kLarge / 3 units the result stays under kLarge bytes, because one UTF-16 unit never
  // makes more than 3 UTF-8 bytes.
  if (units < static_cast<qsizetype>(kLarge / 3)) return text.toStdString();
  // The UTF-8 length, exactly for well-formed text and never short of it otherwise.
  size_t bytes = 0;
  const char16_t* u = reinterpret_cast<const char16_t*>(text.constData());
  // For example, "é", "€" and then a surrogate pair count 2 + 3 + 4 = 9 bytes. A surrogate without
  // its partner counts 3 bytes.
  for (qsizetype i = 0; i < units; ++i) {
    const char16_t c = u[i];
    if (c < 0x80) bytes += 1;
    else if (c < 0x800) bytes += 2;
    else if (QChar::isHighSurrogate(c) && i + 1 < units && QChar::isLowSurrogate(u[i + 1])) bytes += 4, ++i;
    else bytes += 3;
  }
  std::string out;
  out.reserve(bytes);
  // The advice comes after reserve has set the final capacity and before resize first writes into
  // it.
  AdviseHugePages(out.data(), bytes);
  out.resize(bytes);
  QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
  char* end = encoder.appendToBuffer(out.data(), text);
  // Trims the string to what the encoder actually wrote.
  out.resize(static_cast<size_t>(end - out.data()));
  return out;
}

}  // namespace

bool HasText() {
  QClipboard* board = Board();
  // mimeData can be null, so each query checks it before use.
  const QMimeData* data = board ? board->mimeData(QClipboard::Clipboard) : nullptr;
  return data && data->hasText();
}

std::string Text() {
  QClipboard* board = Board();
  return board ? ToStdString(board->text(QClipboard::Clipboard)) : std::string();
}

void SetText(const std::string& text) {
  if (QClipboard* board = Board()) board->setText(ToQString(text), QClipboard::Clipboard);
}

bool HasRawData(const std::string& type) {
  QClipboard* board = Board();
  const QMimeData* data = board ? board->mimeData(QClipboard::Clipboard) : nullptr;
  return data && data->hasFormat(MimeOf(type));
}

std::string RawData(const std::string& type) {
  QClipboard* board = Board();
  const QMimeData* data = board ? board->mimeData(QClipboard::Clipboard) : nullptr;
  // QMimeData::data gives an empty array when the format is missing, which becomes "" here.
  return data ? data->data(MimeOf(type)).toStdString() : std::string();
}

void SetTextAndRawData(const std::string& text, const std::string& type, const std::string& data) {
  QClipboard* board = Board();
  if (!board) return;
  // setMimeData takes ownership of this object, so it is neither kept nor deleted here.
  auto* mime = new QMimeData;
  mime->setText(ToQString(text));
  mime->setData(MimeOf(type), QByteArray::fromStdString(data));
  board->setMimeData(mime, QClipboard::Clipboard);
}

}  // namespace fw::Clipboard
