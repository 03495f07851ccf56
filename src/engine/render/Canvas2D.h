#pragma once
// The 2D drawing surface the UI draws on: textured, coloured quads in screen pixels (origin at the
// bottom left, y up), clipped by a stack of rectangles. The GL renderer draws them over the 3D
// scene each frame; a recording canvas serves headless runs and tests.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace qm {

using TextureId = uint32_t;  // 0 is the built-in white texture

enum class PixelFormat { Rgba8, Alpha8 };

struct RectF {
  float x = 0, y = 0, width = 0, height = 0;  // bottom-left corner and size
  bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
  RectF Intersect(const RectF& o) const;
};

struct Quad2D {
  Vec2 corners[4];   // bottom-left, bottom-right, top-right, top-left, in pixels
  Vec2 uvMin{0, 0};  // texture coordinates of the bottom-left corner
  Vec2 uvMax{1, 1};  // and of the top-right corner
  Color colors[4];   // per corner, same order (a vertical gradient sets bottom and top)
  TextureId texture = 0;
  bool alphaTexture = false;  // texture holds coverage only (glyphs): colour comes from the quad
};

class Canvas2D {
 public:
  virtual ~Canvas2D() = default;

  // Pixels come with row 0 at the top, as pictures are stored (null pixels: transparent black);
  // (x, y) of an update is counted from the top-left too. Texture coordinates run from (0, 0) at
  // the picture's bottom-left to (1, 1) at its top-right, so the default uvMin/uvMax show it
  // upright. Alpha8 textures sample as white with the byte as alpha.
  virtual TextureId CreateTexture(int width, int height, PixelFormat format, const void* pixels) = 0;
  virtual void UpdateTexture(TextureId id, int x, int y, int width, int height, const void* pixels) = 0;
  virtual void DestroyTexture(TextureId id) = 0;

  // Size of the drawable surface in pixels.
  virtual Vec2 size() const = 0;

  // Quads drawn between a push and its pop are cut to the rectangle (nested clips intersect).
  virtual void PushClip(const RectF& rect) = 0;
  virtual void PopClip() = 0;
  virtual void Draw(const Quad2D& quad) = 0;
};

// Keeps what was drawn in the last frame, for headless runs and tests.
class RecordingCanvas2D final : public Canvas2D {
 public:
  explicit RecordingCanvas2D(Vec2 size = {480, 800}) : size_(size) {}

  TextureId CreateTexture(int, int, PixelFormat, const void*) override { return nextTexture_++; }
  void UpdateTexture(TextureId, int, int, int, int, const void*) override {}
  void DestroyTexture(TextureId) override {}
  Vec2 size() const override { return size_; }
  void SetSize(Vec2 size) { size_ = size; }
  void PushClip(const RectF& rect) override;
  void PopClip() override;
  void Draw(const Quad2D& quad) override;

  struct Recorded {
    Quad2D quad;
    RectF clip;
    bool clipped;
  };
  const std::vector<Recorded>& drawn() const { return drawn_; }
  void Clear() { drawn_.clear(); }

 private:
  Vec2 size_;
  TextureId nextTexture_ = 1;
  std::vector<RectF> clips_;
  std::vector<Recorded> drawn_;
};

}  // namespace qm
