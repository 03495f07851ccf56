#pragma once
// The icons of the interface by name: pictures registered once (drawn from vector art at
// start-up, or decoded from files) and handed out as sprites, each turned into a UI texture the
// first time something shows it.
//
//   IconLibrary::Of(engine).Register("FlagJP", RasterizeVectorArt(art, 72, 48));
//   image.sprite = IconLibrary::Of(engine).Find("FlagJP");
#include <map>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiTypes.h"

namespace qm::ui {

class IconLibrary final : public EngineSystem {
 public:
  explicit IconLibrary(Engine& engine) : engine_(engine) {}
  ~IconLibrary() override;
  // The engine's icon library, added on first use.
  static IconLibrary& Of(Engine& engine);

  // Adds or replaces an icon. The picture must be RGBA8 with width x height pixels
  // (std::invalid_argument naming the icon otherwise).
  void Register(std::string name, PixelImage picture);
  bool Has(std::string_view name) const { return icons_.find(name) != icons_.end(); }
  // The registered picture, or null.
  const PixelImage* Picture(std::string_view name) const;
  size_t size() const { return icons_.size(); }

  // The icon as a sprite of its whole picture. An unknown name gives the invalid sprite (an
  // image then shows its plain colour) and a warning naming it, once per name.
  Sprite Find(std::string_view name);

 private:
  struct Icon {
    PixelImage picture;
    UiTextureId texture = 0;  // 0 until first shown
  };
  Engine& engine_;
  std::map<std::string, Icon, std::less<>> icons_;
  std::map<std::string, bool, std::less<>> warned_;
};

}  // namespace qm::ui
