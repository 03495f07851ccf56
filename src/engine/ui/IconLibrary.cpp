/*
 * Stores pictures by name and turns one into a UI texture only when Find first asks for it.
 * Sprites of the same name share that texture. Register may run before or after this: with a
 * texture already made, it also brings the texture in line with the new picture.
 */
#include "engine/ui/IconLibrary.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/ui/UiSystem.h"

namespace qm::ui {

IconLibrary::~IconLibrary() = default;

IconLibrary& IconLibrary::Of(Engine& engine) {
  if (IconLibrary* library = engine.GetSystem<IconLibrary>()) return *library;
  return engine.AddSystem(std::make_unique<IconLibrary>(engine));
}

void IconLibrary::Register(std::string name, PixelImage picture) {
  // Widening to size_t before multiplying keeps big pictures from overflowing int; 72 x 48 needs
  // 13,824 bytes.
  if (picture.width < 1 || picture.height < 1 ||
      picture.rgba.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4) {
    throw std::invalid_argument("icon '" + name + "': the picture is not " + std::to_string(picture.width) + " x " +
                                std::to_string(picture.height) + " RGBA pixels");
  }
  auto found = icons_.find(name);
  if (found == icons_.end()) {
    icons_.emplace(std::move(name), Icon{std::move(picture), 0});
    return;
  }
  Icon& icon = found->second;
  if (icon.texture != 0) {
    UiSystem& ui = UiSystem::Of(engine_);
    // Equal size keeps the texture id, so sprites already handed out show the new pixels.
    // Otherwise the id returns to 0 and callers need a fresh Find.
    if (icon.picture.width == picture.width && icon.picture.height == picture.height) {
      ui.UpdateTexture(icon.texture, 0, 0, picture.width, picture.height, picture.rgba.data());
    } else {
      ui.DestroyTexture(icon.texture);
      icon.texture = 0;
    }
  }
  icon.picture = std::move(picture);
}

const PixelImage* IconLibrary::Picture(std::string_view name) const {
  const auto found = icons_.find(name);
  return found == icons_.end() ? nullptr : &found->second.picture;
}

Sprite IconLibrary::Find(std::string_view name) {
  const auto found = icons_.find(name);
  if (found == icons_.end()) {
    // emplace reports true only for a new key, hence one warning per name. An empty name gives the
    // invalid sprite silently.
    if (!name.empty() && warned_.emplace(std::string(name), true).second) {
      log::Warning("no icon named '" + std::string(name) + "'");
    }
    return {};
  }
  Icon& icon = found->second;
  if (icon.texture == 0) {
    icon.texture = UiSystem::Of(engine_).CreateTexture(icon.picture.width, icon.picture.height, PixelFormat::Rgba8,
                                                       icon.picture.rgba.data());
  }
  Sprite sprite;
  sprite.texture = icon.texture;
  sprite.size = {static_cast<float>(icon.picture.width), static_cast<float>(icon.picture.height)};
  return sprite;
}

}  // namespace qm::ui
