#pragma once
// A board model that takes the look of the selected board (Modules::codeSkisUse) whenever it is
// shown: the first entry of listHoverboard with that code gives the mesh and the material of the
// parent object's renderer. Without a matching entry the model keeps its look.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace qm {

struct SetupMeshHoverboard {
  SetupMeshHoverboard() = default;
  SetupMeshHoverboard(std::string id_, std::shared_ptr<Mesh> mesh_, MaterialPtr material_)
      : id(std::move(id_)), mesh(std::move(mesh_)), material(std::move(material_)) {}
  std::string id;  // a board code
  std::shared_ptr<Mesh> mesh;
  MaterialPtr material;
};

class ChangeMeshHoverboard : public ComponentOf<ChangeMeshHoverboard> {
 public:
  std::vector<SetupMeshHoverboard> listHoverboard;

  void OnEnable() override;
  // Puts the entry of the selected board on the parent's renderer; false without one.
  bool ApplySelectedBoard();
};

}  // namespace qm
