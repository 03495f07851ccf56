/*
 * Places an element according to the reading direction of the current language, doing work only
 * when the language changes. Awake keeps the original placement and Update derives from that copy,
 * not from the current values, so switching back and forth never mirrors twice.
 */
#include "game/ui/MirrorForReadingDirection.h"

#include "engine/ui/RectTransform.h"
#include "game/core/Modules.h"
#include "game/ui/FollowReadingDirection.h"

namespace qm {

void MirrorForReadingDirection::Awake() {
  if (const auto* rect = gameObject().GetComponent<ui::RectTransform>()) {
    anchor_ = rect->anchorMin();
    pivot_ = rect->pivot();
    position_ = rect->anchoredPosition();
  }
}

void MirrorForReadingDirection::Update() {
  const int language = Modules::indexLanguage;
  if (language == shownLanguage_) return;
  shownLanguage_ = language;
  auto* rect = gameObject().GetComponent<ui::RectTransform>();
  if (!rect) return;
  const bool mirrored = FollowReadingDirection::ReadsFromRight(language);
  // Mirrored, an anchor x of 0.25 becomes 0.75, a pivot x of 0 becomes 1 and a position x of 20
  // becomes -20.
  const Vec2 anchor = mirrored ? Vec2{1.0f - anchor_.x, anchor_.y} : anchor_;
  rect->SetAnchors(anchor, anchor);
  rect->SetPivot(mirrored ? Vec2{1.0f - pivot_.x, pivot_.y} : pivot_);
  rect->SetAnchoredPosition(mirrored ? Vec2{-position_.x, position_.y} : position_);
}

}  // namespace qm
