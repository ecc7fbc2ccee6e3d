#pragma once
// An off-screen picture: white when made, drawn into through its Graphics, drawn onto
// controls and other pictures, read from and written to PNG files. A picture read from
// a file keeps its transparency; a mask, made on demand, gives any picture one: black
// shows the picture, white hides it, greys lie between.
#include <memory>
#include <optional>
#include <string>

#include "platform/Graphics.h"

class QImage;

namespace fw {

class Picture {
 public:
  Picture(int width, int height);
  ~Picture();
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  // A picture that keeps its drawing as vectors; metrics as its Recording describes.
  static std::unique_ptr<Picture> Recorded(int width, int height,
                                           std::optional<FixedMetrics> metrics = std::nullopt);
  // The drawing of a recorded picture; null for a raster one.
  std::shared_ptr<const Recording> GetRecording() const;

  // A picture read from a file; null when it is missing or unreadable.
  static std::unique_ptr<Picture> Open(const std::string& path);

  int Width() const;
  int Height() const;
  // The picture's own drawing context, alive as long as the picture.
  fw::Graphics& Graphics();
  Color Pixel(int x, int y) const;
  // 255 opaque, 0 transparent: the mask's word where there is one, else the pixels'.
  int Alpha(int x, int y) const;
  bool SaveAsPNG(const std::string& path) const;

  // The mask, black (everything shows) when first asked for.
  Picture& Mask();
  bool HasMask() const;

  // Platform internals: the pixels, with any drawing in progress finished (a recorded
  // picture is rendered at one pixel a unit).
  const QImage& Image() const;
  // The pixels with the mask applied as their transparency.
  QImage Composed() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace fw
