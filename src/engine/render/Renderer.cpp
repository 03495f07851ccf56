/*
 * Keeps track of the components a scene draws, caches the ids of shared textures and turns queued
 * screenshot requests into files or failures. Each registered component stores its renderer and
 * its index in that renderer's list, so registration, removal and teardown must keep lists and
 * slots in step. The first frame walks the object tree to pick up components enabled earlier.
 * Texture calls check their arguments here before they reach the backend, with id 0 standing for
 * no texture. The null renderer shares this bookkeeping but fails its screenshots.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/core/Script.h"
#include "engine/render/Png.h"

namespace qm {

namespace {

// Registering twice with the same owner changes nothing, so self-registration and the tree walk
// can both reach a component.
template <class T>
void AddTo(std::vector<T*>& list, T& item, Renderer* owner) {
  if (item.renderSlot.renderer == owner && item.renderSlot.index >= 0) return;
  // An item has a single slot, so it leaves its old renderer first; otherwise that list would keep
  // a pointer the slot no longer describes.
  if (item.renderSlot.renderer) item.renderSlot.renderer->Unregister(item);
  item.renderSlot.renderer = owner;
  item.renderSlot.index = static_cast<int>(list.size());
  list.push_back(&item);
}

// Removes in constant time by moving the last item into the gap, so order is not kept: taking A
// from [A, B, C] leaves [C, B]. An item whose slot does not match this list is left alone.
template <class T>
void RemoveFrom(std::vector<T*>& list, T& item) {
  const int i = item.renderSlot.index;
  if (i < 0 || i >= static_cast<int>(list.size()) || list[static_cast<size_t>(i)] != &item) return;
  list[static_cast<size_t>(i)] = list.back();
  list[static_cast<size_t>(i)]->renderSlot.index = i;
  list.pop_back();
  // The slot is reset after the move because the item may itself be the last one, in which case
  // the line that updates the moved index has just written to it.
  item.renderSlot.renderer = nullptr;
  item.renderSlot.index = -1;
}

// Clears the slots as well as the list, so components that outlive the renderer do not call
// Unregister through a dangling pointer.
template <class T>
void Forget(std::vector<T*>& list) {
  for (T* t : list) {
    t->renderSlot.renderer = nullptr;
    t->renderSlot.index = -1;
  }
  list.clear();
}

Json SizeJson(Vec2 size) { return Json{{"width", size.x}, {"height", size.y}}; }

}  // namespace

Json FrameTimingJson(const FrameTimingSummary& s) {
  return Json{{"frames", s.frames}, {"fps", s.fps}, {"p50Ms", s.p50Ms}, {"p99Ms", s.p99Ms}, {"maxMs", s.maxMs}};
}

Renderer::Renderer(Engine& engine) : engine_(engine) {
  dump_ = DumpSection("render", [this] {
    const RenderSettings& rs = settings_;
    const WorldBend& b = rs.bend;
    Json skyRotation;  // null without a sky
    if (rs.skybox) skyRotation = rs.skybox->GetFloat("_Rotation");
    return Json{
        {"drawsPixels", drawsPixels()},
        {"cameras", cameras_.size()},
        {"meshRenderers", meshRenderers_.size()},
        {"particleSystems", particleSystems_.size()},
        {"drawCalls", stats_.drawCalls},
        {"fog", Json{{"on", rs.fog}, {"start", rs.fogStartDistance}, {"end", rs.fogEndDistance}}},
        {"bend",
         Json{{"on", b.enabled}, {"bendX", b.bendX}, {"bendY", b.bendY}, {"biasX", b.biasX}, {"biasY", b.biasY}}},
        {"skyRotation", std::move(skyRotation)},
        {"palette", rs.paletteName},
        {"toonBands", rs.toonBands},
        {"screen", SizeJson(screenSize())},
        {"renderScale", renderScale_},
        {"frameTiming", FrameTimingJson(frameTiming_.Summary())}};
  });
}

Renderer::~Renderer() {
  Forget(cameras_);
  Forget(meshRenderers_);
  Forget(lights_);
  Forget(particleSystems_);
}

Renderer& Renderer::Of(Engine& engine) {
  if (Renderer* r = Find(engine)) return *r;
  return engine.AddSystem(std::make_unique<NullRenderer>(engine));
}

void Renderer::SetRenderScale(float scale) {
  // Clamping alone would let NaN through, so a scale that is not finite falls back to full
  // resolution. A scale of 0.1 becomes 0.25.
  renderScale_ = std::isfinite(scale) ? std::clamp(scale, kMinRenderScale, 1.0f) : 1.0f;
}

void Renderer::Register(Camera& c) { AddTo(cameras_, c, this); }
void Renderer::Unregister(Camera& c) { RemoveFrom(cameras_, c); }
void Renderer::Register(MeshRenderer& r) { AddTo(meshRenderers_, r, this); }
void Renderer::Unregister(MeshRenderer& r) { RemoveFrom(meshRenderers_, r); }
void Renderer::Register(Light& l) { AddTo(lights_, l, this); }
void Renderer::Unregister(Light& l) {
  // Keep the remaining lights in the order they were enabled: the first one lights the scene.
  const int i = l.renderSlot.index;
  if (i < 0 || i >= static_cast<int>(lights_.size()) || lights_[static_cast<size_t>(i)] != &l) return;
  lights_.erase(lights_.begin() + i);
  // Erasing shifts the later lights down one place. With a stale index, a light's next Unregister
  // would fail the check above and leave its pointer in the list.
  for (size_t k = static_cast<size_t>(i); k < lights_.size(); ++k) lights_[k]->renderSlot.index = static_cast<int>(k);
  l.renderSlot.renderer = nullptr;
  l.renderSlot.index = -1;
}
void Renderer::Register(ParticleSystem& p) { AddTo(particleSystems_, p, this); }
void Renderer::Unregister(ParticleSystem& p) { RemoveFrom(particleSystems_, p); }

void Renderer::BeginFrame() {
  // The walk happens once per renderer; components enabled later register themselves.
  if (adopted_) return;
  adopted_ = true;
  for (GameObject* root : engine_.roots()) AdoptTree(*root);
}

void Renderer::AdoptTree(GameObject& object) {
  // An inactive object ends the walk for its whole subtree.
  if (!object.activeInHierarchy()) return;
  for (const auto& c : object.components()) {
    if (!c->enabled() || !c->awoken()) continue;
    if (auto* cam = dynamic_cast<Camera*>(c.get()))
      Register(*cam);
    else if (auto* mr = dynamic_cast<MeshRenderer*>(c.get()))
      Register(*mr);
    else if (auto* light = dynamic_cast<Light*>(c.get()))
      Register(*light);
    else if (auto* ps = dynamic_cast<ParticleSystem*>(c.get()))
      Register(*ps);
  }
  for (Transform* child : object.transform().children()) AdoptTree(child->gameObject());
}

TextureId Renderer::CreateTexture(int width, int height, PixelFormat format, const void* pixels, TextureWrap wrap) {
  if (width <= 0 || height <= 0) {
    log::Error("texture of " + std::to_string(width) + " x " + std::to_string(height) +
               " pixels: size must be positive");
    return 0;
  }
  return BackendCreateTexture(width, height, format, pixels, wrap);
}

void Renderer::UpdateTexture(TextureId id, int x, int y, int width, int height, const void* pixels) {
  if (id == 0 || width <= 0 || height <= 0 || !pixels) return;
  BackendUpdateTexture(id, x, y, width, height, pixels);
}

void Renderer::DestroyTexture(TextureId id) {
  if (id == 0) return;
  // Cached ids are forgotten along with the texture, so the next request makes a new one instead
  // of returning a destroyed id.
  if (id == softSpot_) softSpot_ = 0;
  for (TextureId& t : procedural_)
    if (t == id) t = 0;
  BackendDestroyTexture(id);
}

TextureId Renderer::softSpotTexture() {
  if (softSpot_) return softSpot_;
  constexpr int kSize = 64;
  std::vector<uint8_t> px(kSize * kSize * 4);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // Samples at pixel centres, mapped to -1..1 so the spot is symmetric: x = 0 gives -0.984 and
      // x = 63 gives 0.984. Corners lie beyond radius 1, where the clamp makes them fully
      // transparent.
      const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
      const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
      const float r = std::sqrt(dx * dx + dy * dy);
      const float a = std::clamp(1.0f - r, 0.0f, 1.0f);
      uint8_t* p = &px[static_cast<size_t>(y * kSize + x) * 4];
      p[0] = p[1] = p[2] = 255;
      // Smoothstep flattens the falloff at the centre and the rim, so no edge shows. Halfway out,
      // a = 0.5 gives 0.25 * 2 * 255 = 127.5, stored as 128.
      p[3] = static_cast<uint8_t>(std::lround(a * a * (3.0f - 2.0f * a) * 255.0f));
    }
  }
  softSpot_ = CreateTexture(kSize, kSize, PixelFormat::Rgba8, px.data());
  return softSpot_;
}

TextureId Renderer::proceduralTexture(ProceduralPattern pattern) {
  // A reference into the cache, so the assignment below fills it. If creation returns 0, the next
  // call tries again.
  TextureId& id = procedural_[static_cast<size_t>(pattern)];
  if (!id) {
    const std::vector<uint8_t> px = ProceduralPicture(pattern);
    id = CreateTexture(kProceduralTextureSize, kProceduralTextureSize, PixelFormat::Rgba8, px.data(),
                       TextureWrap::Repeat);
  }
  return id;
}

void Renderer::MakeProceduralTextures() {
  for (int i = 0; i < kProceduralPatternCount; ++i) proceduralTexture(static_cast<ProceduralPattern>(i));
}

TextureId Renderer::TextureOf(RenderTexture& target) {
  // The texture starts without pixel data, and its id is kept in the target, so later calls return
  // the same one.
  if (!target.texture_) target.texture_ = CreateTexture(target.width(), target.height(), PixelFormat::Rgba8, nullptr);
  return target.texture_;
}

void Renderer::RequestScreenshot(std::string path) { pendingScreenshots_.push_back(std::move(path)); }

// A null screen means there is no picture: each pending path then gets a failed result carrying
// the failure text.
void Renderer::FinishScreenshots(const PixelImage* screen, const std::string& failure) {
  std::vector<std::string> paths;
  // The queue is emptied before the loop, so a request made from inside onScreenshot waits for a
  // later call and does not disturb this iteration.
  paths.swap(pendingScreenshots_);
  for (const std::string& path : paths) {
    ScreenshotResult r;
    r.path = path;
    if (screen) {
      r.width = screen->width;
      r.height = screen->height;
      r.ok = WritePng(path, *screen, &r.error);
    } else {
      r.error = failure;
    }
    if (!r.ok) log::Error("screenshot '" + path + "': " + r.error);
    if (EventLog::enabled())
      EventLog::Emit("screenshot",
                     {{"file", path}, {"ok", r.ok}, {"width", r.width}, {"height", r.height}, {"error", r.error}});
    if (onScreenshot) onScreenshot(r);
  }
}

void Renderer::RegisterScriptCommands() {
  ScriptCommands::Register({"screenshot", 1, 1, "FILE (a .png file)",
                            [](const ScriptCommand::Args& a) -> std::string {
                              const std::string& f = a[0];
                              // Five characters means at least one before the extension: "a.png"
                              // passes, ".png" does not. The length test must come first, as
                              // size() - 4 would wrap round on a shorter name. The comparison is
                              // case-sensitive, so "a.PNG" is refused.
                              if (f.size() < 5 || f.compare(f.size() - 4, 4, ".png") != 0)
                                return "screenshot: '" + f + "' is not a .png file name";
                              return {};
                            },
                            [](const ScriptCommand::Args& a) {
                              Engine* e = Engine::CurrentOrNull();
                              Renderer* r = e ? Find(*e) : nullptr;
                              if (!r) {
                                log::Error("screenshot '" + a[0] + "': no renderer");
                                return;
                              }
                              r->RequestScreenshot(a[0]);
                            },
                            false, true});
}

void NullRenderer::BeginFrame() {
  Renderer::BeginFrame();
  canvas_.Clear();
}

void NullRenderer::Render() {
  // The per-frame counts go back to zero while the running frame total carries on.
  stats_ = RenderStats{0, 0, 0, 0, stats_.framesRendered + 1};
  // Failing the requests here gives each one a result and keeps screenshotPending from staying
  // true.
  if (!pendingScreenshots_.empty())
    FinishScreenshots(nullptr, "this run draws no pictures (headless without a screenshot)");
}

}  // namespace qm
