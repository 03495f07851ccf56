#pragma once
// How a surface is drawn: colour, texture, vertex colours, lighting, transparency, world bend, and
// named float and colour properties (the sky reads "_Rotation", "_TopColor", ...). Materials are
// shared: changing one changes every renderer that uses it, which is what a "material colour"
// change in the game means.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Canvas2D.h"

namespace qm {

enum class ShaderKind {
  Standard,  // colour x texture x vertex colour, optionally lit, fogged and bent
  Sky,       // procedural sky dome; see RenderSettings::skybox
};

enum class BlendMode { Opaque, Alpha, Additive };

class Material {
 public:
  Material() = default;
  explicit Material(std::string name) : name(std::move(name)) {}

  std::string name;
  ShaderKind shader = ShaderKind::Standard;
  Color color{1, 1, 1, 1};
  TextureId texture = 0;  // 0: plain white
  bool vertexColors = true;
  bool lit = true;
  // Strength of the rim light (RenderSettings::rimColor) on lit surfaces seen edge-on, so a
  // figure stands out from any background; 0: none.
  float rimLight = 0.0f;
  bool fog = true;
  // The world bend moves this material's vertices (track, props, characters); off for the sky,
  // screen overlays and anything that must stay put.
  bool worldBend = true;
  BlendMode blend = BlendMode::Opaque;
  bool doubleSided = false;
  // Transparent materials draw after opaque ones, back to front; within a queue, lower first.
  int renderQueue = 0;

  bool transparent() const { return blend != BlendMode::Opaque; }

  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name, float fallback = 0.0f) const;
  bool HasFloat(std::string_view name) const;
  void SetColor(std::string_view name, const Color& value);
  Color GetColor(std::string_view name, const Color& fallback = {}) const;
  bool HasColor(std::string_view name) const;

  // Ready-made kinds.
  static std::shared_ptr<Material> Lit(const Color& color, std::string name = "Lit");
  static std::shared_ptr<Material> Unlit(const Color& color, std::string name = "Unlit");
  static std::shared_ptr<Material> Transparent(const Color& color, TextureId texture = 0,
                                               std::string name = "Transparent");

 private:
  std::vector<std::pair<std::string, float>> floats_;
  std::vector<std::pair<std::string, Color>> colors_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace qm
