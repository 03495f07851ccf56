#pragma once
// Keeps an element on the side its language reads from: the placement it was given (point
// anchors) is for languages read from the left; in a language read from the right (Arabic) it
// is mirrored about the parent's vertical middle, so a row's label stands at the right and its
// value at the left. Follows Modules::indexLanguage as it changes. Only the x of the anchors,
// the pivot and the anchored position change.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace qm {

class MirrorForReadingDirection : public ComponentOf<MirrorForReadingDirection> {
 public:
  void Awake() override;
  void Update() override;

 private:
  Vec2 anchor_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 position_{0, 0};
  int shownLanguage_ = -1;
};

}  // namespace qm
