/*
 * Holds either a QImage painted directly or a recording of drawing operations that is replayed
 * into the image when pixels are asked for. An optional mask picture, black to show and white to
 * hide, is folded into alpha by Composed, which SaveAsPNG writes out. Graphics opens a painter on
 * the image lazily, but only for non-recorded pictures.
 */
#include "platform/Picture.h"

#include "platform/RegularFile.h"

#include <QImage>
#include <QPainter>
#include <QString>

#include "platform/qt/Replay.h"

namespace fw {

struct Picture::Impl {
  QImage image;
  std::unique_ptr<Picture> mask;
  std::unique_ptr<QPainter> painter;
  std::unique_ptr<fw::Graphics> graphics;
  std::shared_ptr<Recording> recording;
  size_t renderedOps = 0;
  bool rendered = false;
};

// Sizes below 1 become 1; the picture starts white.
Picture::Picture(int width, int height) : impl_(std::make_unique<Impl>()) {
  impl_->image = QImage(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
  impl_->image.fill(Qt::white);
}

Picture::~Picture() {
  // The Graphics was built on the painter's pointer, so it goes first, and the painter ends before
  // the image it paints into is freed.
  impl_->graphics.reset();
  impl_->painter.reset();
  impl_->mask.reset();
}

std::unique_ptr<Picture> Picture::Recorded(int width, int height, std::optional<FixedMetrics> metrics) {
  // The pixels of a recorded picture are made only when someone asks for them.
  auto picture = std::make_unique<Picture>(1, 1);
  // The backing image stays 1×1 until Image renders it; Width and Height report the size given to
  // the recording's Graphics.
  picture->impl_->recording = std::make_shared<Recording>();
  picture->impl_->recording->metrics = metrics;
  picture->impl_->graphics = std::make_unique<fw::Graphics>(picture->impl_->recording.get(),
                                                            std::max(1, width), std::max(1, height));
  return picture;
}

std::shared_ptr<const Recording> Picture::GetRecording() const { return impl_->recording; }

std::unique_ptr<Picture> Picture::Open(const std::string& path) {
  std::string bytes;
  // A file that cannot be read, or bytes Qt cannot decode, give null.
  if (!ReadRegularFile(path, bytes)) return nullptr;
  QImage image;
  if (!image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size())))
    return nullptr;
  auto picture = std::make_unique<Picture>(image.width(), image.height());
  // An image with alpha keeps it (premultiplied); one without it becomes plain RGB32.
  picture->impl_->image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                        : QImage::Format_RGB32);
  return picture;
}

int Picture::Width() const { return impl_->recording ? impl_->graphics->Width() : impl_->image.width(); }
int Picture::Height() const { return impl_->recording ? impl_->graphics->Height() : impl_->image.height(); }

fw::Graphics& Picture::Graphics() {
  // A recorded picture already has its Graphics, so no painter is ever opened on its image.
  if (!impl_->graphics) {
    impl_->painter = std::make_unique<QPainter>(&impl_->image);
    impl_->graphics = std::make_unique<fw::Graphics>(impl_->painter.get(), Width(), Height());
  }
  return *impl_->graphics;
}

const QImage& Picture::Image() const {
  // Replays whenever the operation count differs from the last render. With 10 operations rendered
  // and 2 more drawn, 12 ≠ 10, so the whole recording is replayed onto a fresh white image.
  if (impl_->recording && (!impl_->rendered || impl_->renderedOps != impl_->recording->ops.size())) {
    impl_->image = QImage(Width(), Height(), QImage::Format_RGB32);
    impl_->image.fill(Qt::white);
    QPainter painter(&impl_->image);
    qt::Replay(painter, *impl_->recording);
    impl_->rendered = true;
    impl_->renderedOps = impl_->recording->ops.size();
  }
  // Raster painting writes straight into the pixels, so they can be read while the
  // picture's own painter stays open.
  return impl_->image;
}

Color Picture::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return {};
  QRgb p = Image().pixel(x, y);
  return {qRed(p), qGreen(p), qBlue(p)};
}

bool Picture::SaveAsPNG(const std::string& path) const {
  return Composed().save(QString::fromStdString(path), "PNG");
}

Picture& Picture::Mask() {
  if (!impl_->mask) {
    impl_->mask = std::make_unique<Picture>(Width(), Height());
    // Black means shown, so a new mask hides nothing until something is drawn on it.
    impl_->mask->impl_->image.fill(Qt::black);
  }
  return *impl_->mask;
}

bool Picture::HasMask() const { return impl_->mask != nullptr; }

QImage Picture::Composed() const {
  if (!impl_->mask) return Image();
  QImage out = Image().convertToFormat(QImage::Format_ARGB32);
  const QImage& mask = impl_->mask->Image();
  for (int y = 0; y < out.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      // Mask grey 0 leaves alpha whole, 255 clears it, and 128 scales alpha 255 down to 127.
      // Pixels beyond the mask stay shown.
      const int shown = (x < mask.width() && y < mask.height()) ? 255 - qGray(mask.pixel(x, y)) : 255;
      line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), qAlpha(line[x]) * shown / 255);
    }
  }
  return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

int Picture::Alpha(int x, int y) const {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return 0;
  int alpha = qAlpha(impl_->image.pixel(x, y));
  // The same mask scaling as Composed, applied to this one pixel.
  if (impl_->mask) alpha = alpha * (255 - qGray(impl_->mask->Image().pixel(x, y))) / 255;
  return alpha;
}

}  // namespace fw
