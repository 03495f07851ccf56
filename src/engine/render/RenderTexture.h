#pragma once
// An offscreen picture a camera can draw into and code can read back (the opponent snapshot).
#include <memory>

#include "engine/render/Canvas2D.h"

namespace qm {

class RenderTexture {
 public:
  RenderTexture(int width, int height) : width_(width), height_(height) {}
  int width() const { return width_; }
  int height() const { return height_; }
  // The texture that shows what was drawn (for materials and UI images); the renderer fills it in.
  TextureId texture() const { return texture_; }

 private:
  friend class Renderer;
  friend class GlRenderer;
  int width_;
  int height_;
  TextureId texture_ = 0;
};

using RenderTexturePtr = std::shared_ptr<RenderTexture>;

}  // namespace qm
