/*
 * Lays out, draws and hit-tests the canvases with one shared tree walk, run in one of three modes.
 * Each walk places the rectangles again, so drawing and raycasts work on current positions without
 * a separate layout call. Textures and glyph pages are held in memory and mirrored on the current
 * drawing surface; target() notices when that surface changes and uploads them again. Callers hold
 * UiTextureIds, which outlive such a change, while the surface's own ids do not.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Mask.h"
#include "engine/ui/UiEventSystem.h"

namespace qm::ui {

// UiEventSystem's constructor does not ask for a UiSystem, so the two cannot create each other in
// a circle while this object is not yet added to the engine.
UiSystem::UiSystem(Engine& engine) : engine_(engine), own_(std::make_unique<RecordingCanvas2D>()) {
  RegisterUiScriptCommands();
  UiEventSystem::Of(engine);  // presses need somewhere to go as soon as there is UI
}

UiSystem::~UiSystem() = default;

UiSystem& UiSystem::Of(Engine& engine) {
  if (UiSystem* s = engine.GetSystem<UiSystem>()) return *s;
  return engine.AddSystem(std::make_unique<UiSystem>(engine));
}

// Outside a walk the surface is chosen anew on each call, so a renderer that appears later or a
// new SetTarget takes effect at the next use.
Canvas2D& UiSystem::target() {
  if (walkSurface_) return *walkSurface_;
  Canvas2D* surface = target_;
  if (!surface)
    if (Renderer* renderer = Renderer::Find(engine_)) surface = &renderer->canvas();
  if (!surface) surface = own_.get();
  if (surface != surface_) SwitchSurface(surface);
  return *surface;
}

// surface_ is set before the uploads because UploadTexture and SyncGlyphAtlas call target()
// themselves; with the old value still in place they would end up here again without end.
void UiSystem::SwitchSurface(Canvas2D* surface) {
  // The new surface knows none of our textures yet.
  surface_ = surface;
  for (TextureEntry& e : textures_)
    if (e.alive) UploadTexture(e);
  // An empty list makes SyncGlyphAtlas create each page in full, whether or not it is marked
  // dirty.
  atlasTextures_.clear();
  if (atlas_) SyncGlyphAtlas();
}

void UiSystem::LateFrame() {
  if (!drawnByRenderer_) DrawAll();
}

void UiSystem::DrawAll() {
  Canvas2D& surface = target();
  if (target_ || &surface == own_.get())
    if (auto* recording = dynamic_cast<RecordingCanvas2D*>(&surface)) recording->Clear();
  quadsDrawn_ = 0;
  WalkAll(Mode::Draw);
}

void UiSystem::UpdateLayout() { WalkAll(Mode::Layout); }

// The walk visits graphics in drawing order and each hit overwrites the one before, so the last
// one left is on top. This costs a full layout pass.
Graphic* UiSystem::Raycast(Vec2 screen) {
  hitPoint_ = screen;
  hit_ = nullptr;
  WalkAll(Mode::Hit);
  return hit_;
}

void UiSystem::AddCanvas(Canvas& canvas) {
  // A canvas added twice would be walked and drawn twice.
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) canvases_.push_back(&canvas);
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
  canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), &canvas), canvases_.end());
}

void UiSystem::WalkAll(Mode mode) {
  // The new number tells fitters and layout groups that sizes remembered from an earlier walk are
  // out of date.
  ++pass_;
  // The surface stays the same for the walk: finding it asks the engine for its renderer, which
  // for every graphic drawn was a tenth of a frame's time.
  struct Restore {
    // Puts back the outer walk's surface, not null, so a walk started inside another leaves the
    // outer one its surface.
    Canvas2D*& slot;
    Canvas2D* outer;
    ~Restore() { slot = outer; }
  } restore{walkSurface_, walkSurface_};
  walkSurface_ = &target();
  // Sorting a copy keeps canvases_ in the order of adding, and the stable sort uses that order for
  // ties: sorting orders 5, 0, 5 are walked as 0, first 5, second 5.
  sorted_ = canvases_;
  std::stable_sort(sorted_.begin(), sorted_.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  for (Canvas* c : sorted_)
    if (c->isActiveAndEnabled()) WalkCanvas(*c, mode);
}

void UiSystem::WalkCanvas(Canvas& canvas, Mode mode) {
  GameObject& root = canvas.gameObject();
  const Vec2 screen = screenSize();
  const float scale = canvas.ScaleFactorFor(screen);
  // The canvas size in its own units: a screen of 960 x 1600 at scale 2 gives 480 x 800.
  const Vec2 size = screen / scale;
  canvas.SetResolved(scale, size);
  // The canvas is laid over the screen whatever its object's Transform says.
  WalkState state;
  state.scale = scale;
  // Read from right to left: undo the root's own transform, scale to pixels, then move the origin
  // to the screen centre. On a 960 x 1600 screen at scale 2, the root's local point (10, 0) lands
  // on pixel (500, 800).
  state.pixelFromWorld = glm::translate(Mat4(1.0f), Vec3(screen * 0.5f, 0.0f)) *
                         glm::scale(Mat4(1.0f), Vec3(scale, scale, 1.0f)) *
                         glm::inverse(root.transform().localToWorldMatrix());
  Walk(root, {}, state, mode, root);
}

// Looks components up again only when the object's component version has changed. ObjectDestroyed
// drops the entry, or a new object at the same address could get stale pointers. The returned
// reference stays valid while Walk adds entries for children, since an unordered_map does not move
// its elements.
const UiSystem::Parts& UiSystem::PartsOf(GameObject& go) {
  auto [it, added] = parts_.try_emplace(&go);
  Parts& p = it->second;
  // A fresh entry has version 0, which might equal the object's version, so it is filled in
  // whatever the numbers say.
  if (!added && p.version == go.componentsVersion()) return p;
  p = Parts{};
  p.version = go.componentsVersion();
  p.canvas = go.GetComponent<Canvas>();
  p.rect = go.GetComponent<RectTransform>();
  p.fitter = go.GetComponent<ContentSizeFitter>();
  p.group = go.GetComponent<LayoutGroup>();
  p.canvasGroup = go.GetComponent<CanvasGroup>();
  p.mask = go.GetComponent<Mask>();
  p.graphic = go.GetComponent<Graphic>();
  p.effects = go.GetComponents<MeshEffect>();
  return p;
}

void UiSystem::Walk(GameObject& go, const RectF& parentRect, const WalkState& parentState, Mode mode,
                    GameObject& root) {
  if (!go.activeSelf()) return;
  const Parts& parts = PartsOf(go);
  // Skips the whole subtree; the nested canvas gets its own walk through canvases_, with its own
  // scale and sorting order.
  if (&go != &root && parts.canvas) return;  // a nested canvas draws on its own
  WalkState state = parentState;
  RectTransform* rt = parts.rect;
  if (rt) {
    if (&go == &root) {
      rt->ResolveAsCanvas(parts.canvas->canvasSize());
    } else {
      rt->Resolve(parentRect);
      // The fitter runs after the rectangle is placed and before it is mapped to pixels, so the
      // map below includes the fitted size.
      if (ContentSizeFitter* fitter = parts.fitter; fitter && fitter->enabled()) fitter->Apply(*this, pass_);
    }
    rt->SetScreenMap(Affine2::FromMatrix(state.pixelFromWorld * go.transform().localToWorldMatrix()));
    // Runs before the loop over the children, which resolve their rectangles against what the
    // group has arranged.
    if (LayoutGroup* group = parts.group; group && group->enabled()) group->Arrange(*this, pass_);
  }
  if (const CanvasGroup* g = parts.canvasGroup; g && g->enabled()) {
    // Nested groups multiply, so 0.5 inside 0.5 gives 0.25. Blocking is different: once a group
    // turns it off, no group further down can turn it on again.
    state.alpha *= g->alpha;
    state.blocks = state.blocks && g->blocksRaycasts;
  }
  const Mask* mask = parts.mask;
  const bool masking = rt && mask && mask->enabled();
  Graphic* graphic = parts.graphic;
  if (rt && graphic && graphic->enabled()) {
    // A hidden mask graphic or one faded to alpha 0 is not drawn, yet the hit test below can still
    // find it.
    if (mode == Mode::Draw && !(masking && !mask->showMaskGraphic) && state.alpha > 0)
      DrawGraphic(*graphic, *rt, state);
    // The clip tested here comes from the ancestors only; an object's own mask is added afterwards
    // and affects just its children.
    if (mode == Mode::Hit && graphic->raycastTarget && state.blocks &&
        (!state.clipped || state.clip.Contains(hitPoint_)) && rt->ContainsScreenPoint(hitPoint_))
      hit_ = graphic;
  }
  if (masking) {
    const RectF area = rt->screenRect();
    // This clip serves the hit test, where nested masks must all contain the point: x from 0 to
    // 100 with an area from 50 to 200 leaves 50 to 100.
    state.clip = state.clipped ? state.clip.Intersect(area) : area;
    state.clipped = true;
    if (mode == Mode::Draw) target().PushClip(area);
  }
  // An object without a RectTransform gives its children an empty parent rectangle, and a mask on
  // it has no effect.
  const RectF childParent = rt ? rt->rect() : RectF{};
  // Children may be added by callbacks while we walk (nothing here calls out, but be safe).
  const auto& children = go.transform().children();
  // The size is read again at each step, so a child appended during the loop is walked in the same
  // pass.
  for (size_t i = 0; i < children.size(); ++i) Walk(children[i]->gameObject(), childParent, state, mode, root);
  // Must pair with the PushClip above under the same condition, or the clip would leak onto later
  // siblings.
  if (masking && mode == Mode::Draw) target().PopClip();
}

// Effects work in local units and run before tint and mapping, so quads they add are tinted, faded
// and moved to screen pixels like the others.
void UiSystem::DrawGraphic(Graphic& g, RectTransform& rt, const WalkState& state) {
  scratch_.clear();
  MeshContext ctx{*this, rt.rect(), state.scale};
  g.PopulateMesh(ctx, scratch_);
  if (scratch_.empty()) return;
  for (MeshEffect* effect : PartsOf(g.gameObject()).effects)
    if (effect->enabled()) effect->ModifyMesh(scratch_, 0);
  Color mul = g.tint;
  // Group fading touches alpha only; the colour channels keep the graphic's own tint.
  mul.a *= state.alpha;
  const Affine2& m = rt.toScreen();
  Canvas2D& canvas = target();
  for (Quad2D& q : scratch_) {
    bool visible = false;
    for (int i = 0; i < 4; ++i) {
      q.corners[i] = m.Apply(q.corners[i]);
      q.colors[i] = Multiply(q.colors[i], mul);
      visible = visible || q.colors[i].a > 0;
    }
    // A quad is dropped only when all four corners are fully transparent; one visible corner of a
    // gradient is enough to draw it.
    if (!visible) continue;
    canvas.Draw(q);
    ++quadsDrawn_;
  }
}

// ---------------------------------------------------------------- textures

UiTextureId UiSystem::CreateTexture(int width, int height, PixelFormat format, const void* pixels) {
  TextureEntry e;
  e.width = width;
  e.height = height;
  e.format = format;
  // Widened before multiplying so that large sizes do not overflow int. A 64 x 32 texture takes
  // 8192 bytes as Rgba8 and 2048 in a format of one byte per pixel.
  const size_t bytes = static_cast<size_t>(width) * height * (format == PixelFormat::Rgba8 ? 4 : 1);
  e.pixels.resize(bytes);
  // With null pixels the texture stays zeroed from the resize.
  if (pixels) std::memcpy(e.pixels.data(), pixels, bytes);
  e.alive = true;
  // Uploaded before it joins textures_: if target() switches surfaces here, the switch uploads the
  // whole list, and this entry would go up twice.
  UploadTexture(e);
  textures_.push_back(std::move(e));
  // The size after the push is the index plus one, so the first texture gets id 1 and 0 stays free
  // for plain white.
  return static_cast<UiTextureId>(textures_.size());
}

void UiSystem::UploadTexture(TextureEntry& e) {
  e.id = target().CreateTexture(e.width, e.height, e.format, e.pixels.data());
}

void UiSystem::UpdateTexture(UiTextureId id, int x, int y, int width, int height, const void* pixels) {
  if (id == 0 || id > textures_.size() || !textures_[id - 1].alive) return;
  TextureEntry& e = textures_[id - 1];
  x = std::clamp(x, 0, e.width);
  y = std::clamp(y, 0, e.height);
  width = std::clamp(width, 0, e.width - x);
  height = std::clamp(height, 0, e.height - y);
  if (width == 0 || height == 0) return;
  const size_t bpp = e.format == PixelFormat::Rgba8 ? 4 : 1;
  const auto* src = static_cast<const std::uint8_t*>(pixels);
  for (int row = 0; row < height; ++row)
    std::memcpy(&e.pixels[((y + row) * static_cast<size_t>(e.width) + x) * bpp], src + row * width * bpp, width * bpp);
  // The kept copy is changed first, so if target() finds a new surface at this point, that surface
  // already receives the changed pixels.
  target().UpdateTexture(e.id, x, y, width, height, pixels);
}

void UiSystem::DestroyTexture(UiTextureId id) {
  if (id == 0 || id > textures_.size() || !textures_[id - 1].alive) return;
  TextureEntry& e = textures_[id - 1];
  target().DestroyTexture(e.id);
  // The slot stays in the list and is not reused, since removing it would shift the index behind
  // every later id.
  e.alive = false;
  e.pixels = {};
}

// Look this up when drawing and do not store the result: a surface switch gives each live texture
// a new id. Unknown and destroyed textures give 0.
TextureId UiSystem::ResolveTexture(UiTextureId id) {
  if (id == 0 || id > textures_.size() || !textures_[id - 1].alive) return 0;
  return textures_[id - 1].id;
}

// ---------------------------------------------------------------- text

text::FontLibrary& UiSystem::fonts() {
  if (!fonts_) fonts_ = std::make_unique<text::FontLibrary>();
  return *fonts_;
}

text::GlyphAtlas& UiSystem::atlas() {
  if (!atlas_) atlas_ = std::make_unique<text::GlyphAtlas>();
  return *atlas_;
}

text::TextLayouter& UiSystem::layouter() {
  // Creates the fonts and the atlas too if needed. layouter_ is declared after both, so it is
  // destroyed before them.
  if (!layouter_) layouter_ = std::make_unique<text::TextLayouter>(fonts(), atlas());
  return *layouter_;
}

// The key joins family, weight number and slant, as in "Noto Sans|", the number, then "|i" or
// "|n". The language is not part of it, so fonts that differ only in language share one id.
text::FontId UiSystem::ResolveFont(const UiFont& font) {
  std::string key = font.family;
  key += '|';
  key += std::to_string(static_cast<int>(font.weight));
  key += font.italic ? "|i" : "|n";
  auto it = fontCache_.find(key);
  if (it != fontCache_.end()) return it->second;
  const text::FontId id = fonts().Find(font.family, font.weight, font.italic);
  fontCache_.emplace(std::move(key), id);
  return id;
}

void UiSystem::SyncGlyphAtlas() {
  if (!atlas_) return;
  Canvas2D& canvas = target();
  for (size_t p = 0; p < atlas_->PageCount(); ++p) {
    const text::AtlasPage& page = atlas_->Page(p);
    if (p >= atlasTextures_.size()) {
      atlasTextures_.push_back(canvas.CreateTexture(page.width, page.height, PixelFormat::Alpha8, page.pixels.data()));
      // The whole page has just been uploaded, so its dirty area would only be sent a second time.
      atlas_->ClearDirty(p);
      continue;
    }
    const text::PixelRect d = page.dirty;
    if (d.Empty()) continue;
    // Rows of the dirty area lie a full page width apart, but the upload buffer holds them back to
    // back: for a 4 x 2 area it has 8 bytes and the second row starts at byte 4.
    uploadScratch_.resize(static_cast<size_t>(d.width) * d.height);
    for (int row = 0; row < d.height; ++row)
      std::memcpy(&uploadScratch_[static_cast<size_t>(row) * d.width],
                  &page.pixels[static_cast<size_t>(d.y + row) * page.width + d.x], static_cast<size_t>(d.width));
    canvas.UpdateTexture(atlasTextures_[p], d.x, d.y, d.width, d.height, uploadScratch_.data());
    atlas_->ClearDirty(p);
  }
}

TextureId UiSystem::AtlasTexture(std::uint16_t page) {
  // Syncs only for a page that has no texture yet. New glyphs on a known page are not uploaded
  // from here; that takes a call to SyncGlyphAtlas.
  if (page >= atlasTextures_.size()) SyncGlyphAtlas();
  return page < atlasTextures_.size() ? atlasTextures_[page] : 0;
}

}  // namespace qm::ui
