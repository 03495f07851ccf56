/*
 * Reapplies a text's alignment whenever the language index differs from the last one handled. Each
 * change starts from the alignment stored in Awake, not from the current one, so repeated
 * switching cannot flip the text to the wrong side.
 */
#include "game/ui/FollowReadingDirection.h"

#include "engine/ui/Text.h"
#include "game/core/Modules.h"
#include "game/text/AllLanguages.h"

namespace qm {

bool FollowReadingDirection::ReadsFromRight(int indexLanguage) {
  // The range test must come first because it guards the table access; an index outside the table,
  // such as -1, counts as read from the left.
  return indexLanguage >= 0 && indexLanguage < static_cast<int>(AllLanguages::languageCount) &&
         AllLanguages::listLangTag[static_cast<size_t>(indexLanguage)] == "ar";
}

ui::TextAnchor FollowReadingDirection::Mirrored(ui::TextAnchor alignment) {
  using A = ui::TextAnchor;
  switch (alignment) {
    case A::UpperLeft:
      return A::UpperRight;
    case A::UpperRight:
      return A::UpperLeft;
    case A::MiddleLeft:
      return A::MiddleRight;
    case A::MiddleRight:
      return A::MiddleLeft;
    case A::LowerLeft:
      return A::LowerRight;
    case A::LowerRight:
      return A::LowerLeft;
    default:
      // Centred alignments have no side to swap.
      return alignment;
  }
}

void FollowReadingDirection::Awake() {
  if (const auto* text = gameObject().GetComponent<ui::Text>()) designed_ = text->alignment;
}

void FollowReadingDirection::Update() {
  const int language = Modules::indexLanguage;
  // shownLanguage_ starts at -1, so the first Update applies the alignment for any valid index.
  if (language == shownLanguage_) return;
  shownLanguage_ = language;
  if (auto* text = gameObject().GetComponent<ui::Text>())
    text->alignment = ReadsFromRight(language) ? Mirrored(designed_) : designed_;
}

}  // namespace qm
