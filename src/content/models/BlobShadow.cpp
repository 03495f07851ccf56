#include "content/models/BlobShadow.h"

#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

namespace qm::content {

GameObject& BuildBlobShadow(Engine& engine, float radius, GameObject* parent) {
  // Each renderer has its own textures, so the material is made for this engine's renderer.
  auto material = Material::Transparent({0, 0, 0, 0.55f}, Renderer::Of(engine).softSpotTexture(), "BlobShadow");
  material->vertexColors = false;
  MeshBuilder b;
  b.AddFlatQuad({-radius, 0, -radius}, {radius, 0, -radius}, {radius, 0, radius}, {-radius, 0, radius}, {0, 1, 0});
  GameObject& shadow = engine.CreateObject("BlobShadow", parent);
  shadow.AddComponent<MeshRenderer>(b.Build(), material);
  return shadow;
}

}  // namespace qm::content
