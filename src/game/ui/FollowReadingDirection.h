#pragma once
// Keeps a text on the side its language reads from: the alignment it was given is for languages
// read from the left; in a language read from the right (Arabic) left and right swap. Follows
// Modules::indexLanguage as it changes.
#include "engine/core/Component.h"
#include "engine/ui/UiTypes.h"

namespace qm {

class FollowReadingDirection : public ComponentOf<FollowReadingDirection> {
 public:
  void Awake() override;
  void Update() override;

  // Whether the interface language at this index reads from the right.
  static bool ReadsFromRight(int indexLanguage);
  // `alignment` with left and right swapped.
  static ui::TextAnchor Mirrored(ui::TextAnchor alignment);

 private:
  ui::TextAnchor designed_ = ui::TextAnchor::UpperLeft;
  int shownLanguage_ = -1;
};

}  // namespace qm
