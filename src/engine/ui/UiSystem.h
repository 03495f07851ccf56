#pragma once
// The UI system: lays out and draws every canvas of the engine, answers "what is under this
// pixel", and owns what UI drawing needs: textures (kept in memory so they survive a change of
// drawing surface), the text engine's fonts, glyph atlas and layouter.
//
//   auto& ui = UiSystem::Of(engine);      // created on first use
//   ui.SetTarget(&rendererCanvas);        // default: a RecordingCanvas2D of 480 x 800 pixels
//
// A pass walks each canvas (lowest sortingOrder first) parents before children: places each
// rectangle, runs content size fitters and layout groups, maps the rectangle to pixels, and in
// a draw pass draws the graphic, clipping the children of masks. The system draws in its
// LateFrame step, after every component's LateUpdate and before the renderer turns the frame's
// quads into pixels (over the 3D scene), unless a renderer takes over (SetDrawnByRenderer) and
// calls DrawAll itself.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Canvas2D.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/UiTypes.h"

namespace qm::ui {

class Canvas;
class CanvasGroup;
class ContentSizeFitter;
class Graphic;
class LayoutGroup;
class Mask;
class MeshEffect;
class RectTransform;

class UiSystem final : public EngineSystem {
 public:
  explicit UiSystem(Engine& engine);
  Engine& engine() const { return engine_; }
  ~UiSystem() override;
  // The engine's UI system, added on first use.
  static UiSystem& Of(Engine& engine);

  // Drawing surface: the one set here, else the engine's renderer's canvas, else the system's
  // own recording canvas. nullptr drops the one set here. Textures follow the surface.
  void SetTarget(Canvas2D* target) { target_ = target; }
  Canvas2D& target();
  RecordingCanvas2D& recordingCanvas() { return *own_; }
  Vec2 screenSize() { return target().size(); }

  void SetDrawnByRenderer(bool on) { drawnByRenderer_ = on; }
  void LateFrame() override;
  // Lays out and draws every canvas now. A recording surface of our own or set here is cleared
  // first (the renderer clears its own at the start of a frame).
  void DrawAll();
  // Lays out every canvas without drawing (rectangles and pixel maps up to date).
  void UpdateLayout();
  // The topmost graphic that takes presses under the pixel, or nullptr.
  Graphic* Raycast(Vec2 screen);

  // Textures of the UI. The pixels are kept, so a new drawing surface gets them again.
  UiTextureId CreateTexture(int width, int height, PixelFormat format, const void* pixels);
  void UpdateTexture(UiTextureId id, int x, int y, int width, int height, const void* pixels);
  void DestroyTexture(UiTextureId id);
  TextureId ResolveTexture(UiTextureId id);

  // Text engine, started on first use (font lookup is slow).
  text::FontLibrary& fonts();
  text::GlyphAtlas& atlas();
  text::TextLayouter& layouter();
  text::TextLayout& scratchLayout() { return scratchLayout_; }
  text::FontId ResolveFont(const UiFont& font);
  // Uploads the glyph atlas pages that changed since the last call.
  void SyncGlyphAtlas();
  TextureId AtlasTexture(std::uint16_t page);

  void ObjectDestroyed(GameObject& object) override { parts_.erase(&object); }

  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);
  size_t canvasCount() const { return canvases_.size(); }

  // Counter of layout passes (layout groups memoise sizes per pass).
  unsigned pass() const { return pass_; }
  size_t quadsDrawn() const { return quadsDrawn_; }

 private:
  enum class Mode { Layout, Draw, Hit };
  // The UI components of one object, looked up by type once and kept until its components change.
  struct Parts {
    unsigned version = 0;
    Canvas* canvas = nullptr;
    RectTransform* rect = nullptr;
    ContentSizeFitter* fitter = nullptr;
    LayoutGroup* group = nullptr;
    CanvasGroup* canvasGroup = nullptr;
    Mask* mask = nullptr;
    Graphic* graphic = nullptr;
    std::vector<MeshEffect*> effects;
  };
  const Parts& PartsOf(GameObject& object);
  struct WalkState {
    Mat4 pixelFromWorld;
    float scale = 1;
    float alpha = 1;
    bool blocks = true;
    bool clipped = false;
    RectF clip{};
  };
  struct TextureEntry {
    int width = 0, height = 0;
    PixelFormat format = PixelFormat::Rgba8;
    std::vector<std::uint8_t> pixels;
    TextureId id = 0;
    bool alive = false;
  };

  void WalkAll(Mode mode);
  void WalkCanvas(Canvas& canvas, Mode mode);
  void Walk(GameObject& go, const RectF& parentRect, const WalkState& state, Mode mode, GameObject& root);
  void DrawGraphic(Graphic& g, RectTransform& rt, const WalkState& state);
  void UploadTexture(TextureEntry& e);
  void SwitchSurface(Canvas2D* surface);

  Engine& engine_;
  std::unique_ptr<RecordingCanvas2D> own_;
  Canvas2D* target_ = nullptr;
  Canvas2D* surface_ = nullptr;      // the surface our textures live on
  Canvas2D* walkSurface_ = nullptr;  // the surface of the walk under way
  bool drawnByRenderer_ = false;
  std::vector<Canvas*> canvases_;
  std::vector<Canvas*> sorted_;
  unsigned pass_ = 0;
  size_t quadsDrawn_ = 0;
  std::vector<Quad2D> scratch_;
  std::unordered_map<const GameObject*, Parts> parts_;

  std::vector<TextureEntry> textures_;  // index = UiTextureId - 1

  std::unique_ptr<text::FontLibrary> fonts_;
  std::unique_ptr<text::GlyphAtlas> atlas_;
  std::unique_ptr<text::TextLayouter> layouter_;
  text::TextLayout scratchLayout_;
  std::unordered_map<std::string, text::FontId> fontCache_;
  std::vector<TextureId> atlasTextures_;
  std::vector<std::uint8_t> uploadScratch_;

  // Hit test.
  Vec2 hitPoint_{0, 0};
  Graphic* hit_ = nullptr;
};

// Registers the `click PATH` script command (presses the button at the object path).
void RegisterUiScriptCommands();

}  // namespace qm::ui
