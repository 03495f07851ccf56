/*
 * Keeps a material's named properties as two unsorted lists of name and value pairs and builds the
 * ready-made kinds. Setters and getters share one linear search by exact name, and a setter
 * overwrites a match before it thinks of appending, so a name occurs at most once per list. A
 * float and a colour may carry the same name without clashing.
 */
#include "engine/render/Material.h"

#include <algorithm>

namespace qm {

namespace {
// Returns the end iterator when no name matches; callers must test for it before reading the
// value.
template <class V>
auto FindNamed(V& list, std::string_view name) {
  return std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.first == name; });
}
}  // namespace

void Material::SetFloat(std::string_view n, float value) {
  auto it = FindNamed(floats_, n);
  if (it != floats_.end())
    it->second = value;
  else
    floats_.emplace_back(std::string(n), value);
}

float Material::GetFloat(std::string_view n, float fallback) const {
  auto it = FindNamed(floats_, n);
  return it != floats_.end() ? it->second : fallback;
}

bool Material::HasFloat(std::string_view n) const { return FindNamed(floats_, n) != floats_.end(); }

void Material::SetColor(std::string_view n, const Color& value) {
  auto it = FindNamed(colors_, n);
  if (it != colors_.end())
    it->second = value;
  else
    colors_.emplace_back(std::string(n), value);
}

Color Material::GetColor(std::string_view n, const Color& fallback) const {
  auto it = FindNamed(colors_, n);
  return it != colors_.end() ? it->second : fallback;
}

bool Material::HasColor(std::string_view n) const { return FindNamed(colors_, n) != colors_.end(); }

std::shared_ptr<Material> Material::Lit(const Color& color, std::string name) {
  auto m = std::make_shared<Material>(std::move(name));
  // Lighting and blending stay at the member defaults, lit and Opaque.
  m->color = color;
  return m;
}

std::shared_ptr<Material> Material::Unlit(const Color& color, std::string name) {
  auto m = std::make_shared<Material>(std::move(name));
  m->color = color;
  m->lit = false;
  return m;
}

std::shared_ptr<Material> Material::Transparent(const Color& color, TextureId texture, std::string name) {
  auto m = std::make_shared<Material>(std::move(name));
  m->color = color;
  m->texture = texture;
  m->lit = false;
  // This makes transparent() true, since it holds for every mode but Opaque.
  m->blend = BlendMode::Alpha;
  return m;
}

}  // namespace qm
