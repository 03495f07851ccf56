#pragma once
// The canvas of the GL renderer: quads are collected during the frame, in order, into batches
// that share a texture and a clip rectangle; the renderer draws them over the 3D picture (one
// draw call per batch, the clip as a scissor rectangle).
#include <vector>

#include "engine/render/Canvas2D.h"

namespace qm {

class GlRenderer;

class GlCanvas2D final : public Canvas2D {
 public:
  explicit GlCanvas2D(GlRenderer& renderer) : renderer_(renderer) {}

  TextureId CreateTexture(int width, int height, PixelFormat format, const void* pixels) override;
  void UpdateTexture(TextureId id, int x, int y, int width, int height, const void* pixels) override;
  void DestroyTexture(TextureId id) override;
  Vec2 size() const override { return size_; }
  void PushClip(const RectF& rect) override;
  void PopClip() override;
  void Draw(const Quad2D& quad) override;

  struct Vertex {
    Vec2 position;
    Vec2 uv;
    uint32_t color;
  };
  struct Batch {
    TextureId texture = 0;
    bool clipped = false;
    RectF clip;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
  };
  // Starts a frame: forgets the last one's quads and clips.
  void BeginFrame(Vec2 size);
  const std::vector<Vertex>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  const std::vector<Batch>& batches() const { return batches_; }

 private:
  GlRenderer& renderer_;
  Vec2 size_{0, 0};
  std::vector<RectF> clips_;
  std::vector<Vertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<Batch> batches_;
};

}  // namespace qm
