#pragma once
// The OpenGL ES 3.0 renderer. Each frame: every camera in order of depth (clear, opaque batches
// nearest first, the sky behind them, then transparent batches and particles back to front), then
// the canvas over the screen, then the picture is presented (and read back first when a
// screenshot is due). Below a render scale of 1 the cameras draw into a smaller offscreen picture
// that is stretched over the window before the canvas is drawn at full resolution.
//
// Batching: mesh renderers that share a material are merged into one draw call. Small meshes
// (up to kStreamVertexLimit vertices) are transformed into world space on the CPU each frame and
// streamed in one buffer per camera; larger meshes keep their own buffers and draw one call each.
// Particles become camera-facing quads in the same stream.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace qm {

class GlCanvas2D;
struct GlState;

class GlRenderer final : public Renderer {
 public:
  static constexpr size_t kStreamVertexLimit = 2048;

  // The window's GL context must be current.
  GlRenderer(Engine& engine, Window& window);
  ~GlRenderer() override;

  bool drawsPixels() const override { return true; }
  Canvas2D& canvas() override;
  Vec2 screenSize() override;
  bool ReadPixels(RenderTexture& target, int x, int y, int width, int height, PixelImage& out) override;

  // When off, only frames with a screenshot due or a draw requested are drawn (headless runs skip
  // the rest).
  bool drawEveryFrame = true;
  // When off, frames are drawn but not shown (tests read the picture back instead).
  bool presentFrames = true;

  void BeginFrame() override;
  void Render() override;
  // Draws the cameras and the canvas now, without presenting.
  void DrawFrame();
  // The screen as the last DrawFrame left it (read before it is presented).
  bool ReadScreen(PixelImage& out);

  Window& window() { return window_; }
  // Size in pixels of the picture the cameras drew into last frame: the window's drawable at the
  // render scale (the window's own framebuffer at scale 1).
  glm::ivec2 sceneSize() const { return sceneSize_; }
  // The drawable size times the scale, each side rounded and at least one pixel.
  static glm::ivec2 ScaledSceneSize(glm::ivec2 screen, float scale);
  const char* glRendererName() const;

 protected:
  TextureId BackendCreateTexture(int w, int h, PixelFormat f, const void* px, TextureWrap wrap) override;
  void BackendUpdateTexture(TextureId id, int x, int y, int w, int h, const void* px) override;
  void BackendDestroyTexture(TextureId id) override;

 private:
  friend class GlCanvas2D;
  unsigned GlTexture(TextureId id) const;
  void DrawCamera(Camera& camera, unsigned screenFbo, glm::ivec2 screenSize);
  unsigned SceneFramebuffer(glm::ivec2 size);
  void ReleaseSceneFramebuffer();
  void DrawSky(const Camera& camera, const Mat4& projection);
  void DrawCanvas();
  void PurgeCaches();

  Window& window_;
  std::unique_ptr<GlState> gl_;
  std::unique_ptr<GlCanvas2D> canvas_;
  glm::ivec2 sceneSize_{0, 0};
};

}  // namespace qm
