/*
 * Turns the frame's quads into one vertex array, one index array and a list of batches, while
 * texture calls go straight to the renderer. BeginFrame has to come before the frame's first Draw,
 * as it empties all of them.
 */
#include "engine/render/GlCanvas2D.h"

#include "engine/render/GlRenderer.h"
#include "engine/render/Mesh.h"

namespace qm {

TextureId GlCanvas2D::CreateTexture(int width, int height, PixelFormat format, const void* pixels) {
  return renderer_.CreateTexture(width, height, format, pixels);
}

void GlCanvas2D::UpdateTexture(TextureId id, int x, int y, int width, int height, const void* pixels) {
  renderer_.UpdateTexture(id, x, y, width, height, pixels);
}

void GlCanvas2D::DestroyTexture(TextureId id) { renderer_.DestroyTexture(id); }

void GlCanvas2D::PushClip(const RectF& rect) {
  clips_.push_back(clips_.empty() ? rect : clips_.back().Intersect(rect));
}

void GlCanvas2D::PopClip() {
  if (!clips_.empty()) clips_.pop_back();
}

void GlCanvas2D::BeginFrame(Vec2 size) {
  size_ = size;
  clips_.clear();
  vertices_.clear();
  indices_.clear();
  batches_.clear();
}

void GlCanvas2D::Draw(const Quad2D& quad) {
  const bool clipped = !clips_.empty();
  const RectF clip = clipped ? clips_.back() : RectF{};
  if (clipped && (clip.width <= 0 || clip.height <= 0)) return;  // nothing of it can show
  // Only the last batch may grow: joining an earlier one with the same texture would draw this
  // quad beneath those in between. Textures A, B, A therefore make three batches.
  const bool sameBatch =
      !batches_.empty() && batches_.back().texture == quad.texture && batches_.back().clipped == clipped &&
      (!clipped || (batches_.back().clip.x == clip.x && batches_.back().clip.y == clip.y &&
                    batches_.back().clip.width == clip.width && batches_.back().clip.height == clip.height));
  if (!sameBatch) batches_.push_back({quad.texture, clipped, clip, static_cast<uint32_t>(indices_.size()), 0});
  const Vec2 uvs[4] = {quad.uvMin, {quad.uvMax.x, quad.uvMin.y}, quad.uvMax, {quad.uvMin.x, quad.uvMax.y}};
  const uint32_t base = static_cast<uint32_t>(vertices_.size());
  for (int i = 0; i < 4; ++i) vertices_.push_back({quad.corners[i], uvs[i], PackColor(quad.colors[i])});
  // Two triangles share the diagonal from corner 0 to corner 2. The second quad of a frame has
  // base 4 and adds 4, 5, 6, 4, 6, 7.
  indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  batches_.back().indexCount += 6;
}

}  // namespace qm
