#pragma once
// A coin in flight to a magnet (MagnetController adds it). While it carries this component no
// magnet takes the coin again, the runner's touch ignores it and its segment leaves it alone. It
// flies straight at the target in equal steps per physics step and, within radiusEnd, counts as
// one coin taken; when the target goes away (the magnet model removed) or the run ends, the coin
// is put back and hidden without being counted.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace qm {

class MagnetController;
class Transform;

class MoveToMagnet : public ComponentOf<MoveToMagnet> {
 public:
  Ref<GameObject> myMagnet;  // the target; not owned
  float speedMove = 0.1f;
  float radiusEnd = 0.1f;
  Ref<GameObject> oldParent;   // the coin's segment when the pull began
  Ref<MagnetController> from;  // the magnet that started the pull (for its log)

  void Start() override;
  void FixedUpdate() override;
  void RemapRefs(RefRemapper& remap) override;
  // Puts the coin back on its segment, hidden, and removes this component.
  void DestroyMe();

 private:
  void Caught();
  bool done_ = false;
};

}  // namespace qm
