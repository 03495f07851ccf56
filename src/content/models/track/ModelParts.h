#pragma once
// What the track's model files share: the one lit vertex-colour material, the mesh cache keyed by
// shape and size, and showing a mesh under a model object.
#include <functional>
#include <memory>
#include <string>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace qm::content::models::detail {

using MeshKey = std::tuple<std::string, float, float, float>;

const MaterialPtr& TrackMaterial();
// The mesh of that key, built by `build` the first time it is asked for.
std::shared_ptr<Mesh> Cached(const MeshKey& key, const std::function<void(MeshBuilder&)>& build);
// A child "Mesh" of parent drawing the mesh with the track material.
void Show(GameObject& parent, const std::shared_ptr<Mesh>& mesh);

}  // namespace qm::content::models::detail
