#pragma once
// The rendering system. It keeps the lists of cameras, mesh renderers, the light and particle
// systems (the components register themselves while enabled), the render settings, the texture
// registry that materials and the 2D canvas share, screenshots, and frame statistics.
//
// Two kinds: GlRenderer draws with OpenGL ES 3.0; NullRenderer (headless runs without pictures)
// draws nothing and hands out a RecordingCanvas2D. Find it with Renderer::Find(engine).
//
// Per frame, in Render(): every enabled camera in order of depth, then the quads drawn on the
// canvas during the frame over the picture. Draw on the canvas no later than LateFrame (or in
// the Render hook of a system added before the renderer).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/EventLog.h"
#include "engine/core/Json.h"
#include "engine/render/Camera.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/FrameTiming.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"

namespace qm {

struct RenderStats {
  int drawCalls = 0;  // of the last rendered frame, sky and canvas included
  int batches = 0;    // merged groups of mesh renderers and particles
  int triangles = 0;
  int camerasDrawn = 0;
  long long framesRendered = 0;
};

// The figures of a frame-timing summary as the dump and the frame_timing event show them.
Json FrameTimingJson(const FrameTimingSummary& summary);

enum class TextureWrap { Clamp, Repeat };

// Pixels read back from the screen or a render target: RGBA8, rows from the top.
struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  // RGBA of pixel (x, y) with y counted from the top row.
  const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

class Renderer : public EngineSystem {
 public:
  // Adds the "render" section to state dumps (settings and the last frame's statistics).
  explicit Renderer(Engine& engine);
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // The engine's renderer, or null.
  static Renderer* Find(const Engine& engine) { return engine.GetSystem<Renderer>(); }
  // The engine's renderer; adds a NullRenderer when it has none. Do not make the first call from
  // inside a system hook (adding a system while the engine walks its systems is not allowed).
  static Renderer& Of(Engine& engine);

  Engine& engine() const { return engine_; }
  RenderSettings& settings() { return settings_; }
  const RenderSettings& settings() const { return settings_; }
  // True when frames become pixels (GL); false for the null renderer.
  virtual bool drawsPixels() const = 0;

  // The 2D surface the UI draws on this frame.
  virtual Canvas2D& canvas() = 0;
  // The size in pixels the next frame is drawn at (a window resized between frames has it
  // already; the canvas takes it when that frame begins).
  virtual Vec2 screenSize() { return canvas().size(); }

  // Textures, shared by materials and the canvas (ids are the canvas's).
  TextureId CreateTexture(int width, int height, PixelFormat format, const void* pixels,
                          TextureWrap wrap = TextureWrap::Clamp);
  void UpdateTexture(TextureId id, int x, int y, int width, int height, const void* pixels);
  void DestroyTexture(TextureId id);
  // A soft round spot (white, alpha falling to 0 at the rim): particles and blob shadows.
  TextureId softSpotTexture();
  // The repeating texture of a pattern (see ProceduralTextures.h). The GL renderer makes them all
  // when it starts; the null renderer when first asked.
  TextureId proceduralTexture(ProceduralPattern pattern);
  // The texture that shows a render target's picture (created on first use).
  TextureId TextureOf(RenderTexture& target);

  // Reads a rectangle of a render target's last picture (x, y from its bottom left).
  // Returns false when there is nothing to read (null renderer, bad rectangle).
  virtual bool ReadPixels(RenderTexture& target, int x, int y, int width, int height, PixelImage& out) = 0;
  // Draws the next frame even where frames are drawn only for screenshots (headless), so that a
  // render target has a new picture to read. Nothing for the null renderer.
  void RequestDraw() { drawRequested_ = true; }

  // Screenshots: the next rendered frame is written to the PNG file. The result comes through
  // onScreenshot (and the "screenshot" event); failures name the file and the reason.
  struct ScreenshotResult {
    std::string path;
    bool ok = false;
    int width = 0;
    int height = 0;
    std::string error;
  };
  void RequestScreenshot(std::string path);
  bool screenshotPending() const { return !pendingScreenshots_.empty(); }
  std::function<void(const ScreenshotResult&)> onScreenshot;

  const RenderStats& stats() const { return stats_; }
  // The fraction of the window's resolution the cameras draw the screen's picture at (the canvas
  // is always at full resolution); kept within kMinRenderScale..1. The null renderer only keeps it.
  static constexpr float kMinRenderScale = 0.25f;
  void SetRenderScale(float scale);
  float renderScale() const { return renderScale_; }
  // Real-time frame figures; the host loop records them (the dump's render section shows them).
  FrameTiming& frameTiming() { return frameTiming_; }
  const FrameTiming& frameTiming() const { return frameTiming_; }

  // Registration (the components call these while enabled).
  void Register(Camera& c);
  void Unregister(Camera& c);
  void Register(MeshRenderer& r);
  void Unregister(MeshRenderer& r);
  void Register(Light& l);
  void Unregister(Light& l);
  void Register(ParticleSystem& p);
  void Unregister(ParticleSystem& p);
  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<MeshRenderer*>& meshRenderers() const { return meshRenderers_; }
  const std::vector<ParticleSystem*>& particleSystems() const { return particleSystems_; }
  // The light that lights the scene: the first enabled one.
  Light* mainLight() const { return lights_.empty() ? nullptr : lights_.front(); }

  // Adopts components that were enabled before this renderer was added to the engine.
  void BeginFrame() override;

  // Script command "screenshot FILE" (looks up the current engine's renderer when it runs).
  static void RegisterScriptCommands();

 protected:
  // Backends create and destroy their texture objects here.
  virtual TextureId BackendCreateTexture(int width, int height, PixelFormat format, const void* pixels,
                                         TextureWrap wrap) = 0;
  virtual void BackendUpdateTexture(TextureId id, int x, int y, int width, int height, const void* pixels) = 0;
  virtual void BackendDestroyTexture(TextureId id) = 0;
  // Fulfils the pending screenshots from the picture just drawn.
  void FinishScreenshots(const PixelImage* screen, const std::string& failure);
  // Makes every pattern's texture now (a renderer's start-up).
  void MakeProceduralTextures();
  std::vector<std::string> pendingScreenshots_;
  bool drawRequested_ = false;
  RenderStats stats_;

 private:
  void AdoptTree(GameObject& object);
  Engine& engine_;
  RenderSettings settings_;
  std::vector<Camera*> cameras_;
  std::vector<MeshRenderer*> meshRenderers_;
  std::vector<Light*> lights_;
  std::vector<ParticleSystem*> particleSystems_;
  bool adopted_ = false;
  TextureId softSpot_ = 0;
  TextureId procedural_[kProceduralPatternCount] = {};
  FrameTiming frameTiming_;
  float renderScale_ = 1.0f;
  DumpSection dump_;
};

// Headless without pictures: keeps every list and setting, draws nothing.
class NullRenderer final : public Renderer {
 public:
  explicit NullRenderer(Engine& engine, Vec2 screenSize = {480, 800}) : Renderer(engine), canvas_(screenSize) {}
  bool drawsPixels() const override { return false; }
  Canvas2D& canvas() override { return canvas_; }
  RecordingCanvas2D& recordingCanvas() { return canvas_; }
  bool ReadPixels(RenderTexture&, int, int, int, int, PixelImage&) override { return false; }
  // The recording holds the quads of the last frame: cleared as the next frame begins.
  void BeginFrame() override;
  void Render() override;

 protected:
  TextureId BackendCreateTexture(int w, int h, PixelFormat f, const void* px, TextureWrap) override {
    return canvas_.CreateTexture(w, h, f, px);
  }
  void BackendUpdateTexture(TextureId, int, int, int, int, const void*) override {}
  void BackendDestroyTexture(TextureId) override {}

 private:
  RecordingCanvas2D canvas_;
};

}  // namespace qm
