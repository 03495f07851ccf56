#pragma once
// Shows a mesh with a material at its object's transform.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSlot.h"

namespace qm {

class MeshRenderer : public ComponentOf<MeshRenderer> {
 public:
  MeshRenderer() = default;
  MeshRenderer(std::shared_ptr<Mesh> m, MaterialPtr mat) : mesh(std::move(m)), material(std::move(mat)) {}

  std::shared_ptr<Mesh> mesh;
  MaterialPtr material;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { OnDisable(); }
  ~MeshRenderer() override { OnDisable(); }

  RenderSlot renderSlot;
};

// The one directional light of a scene: it shines along its object's forward (+z) direction.
class Light : public ComponentOf<Light> {
 public:
  Color color{1.0f, 0.96f, 0.9f, 1.0f};
  float intensity = 1.0f;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { OnDisable(); }
  ~Light() override { OnDisable(); }

  RenderSlot renderSlot;
};

}  // namespace qm
