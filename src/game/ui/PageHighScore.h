#pragma once
// The new-high-score page: the selected character runs into view while the new best score counts
// up; a tap (or the back key) goes on to the mystery boxes of the run, or to the leaderboard.
// The character is a display copy of its template in the page's own studio (`parentHero`, which a
// camera of the page films), so the run's world behind the page is left as it is.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Text.h"
#include "game/ui/RemapAll.h"

namespace qm {

class PageHighScore : public ComponentOf<PageHighScore> {
 public:
  Ref<ui::Text> textHighScore;  // carries an EffectUpScore
  Vec3 pointBeginHero{0.0f, 0.0f, 0.0f};
  Vec3 pointShowHero{0.0f, 0.0f, 0.0f};
  Vec3 angleBeginHero{0.0f, 0.0f, 0.0f};
  float speedMove = 3.0f;
  Ref<GameObject> myHero;
  Ref<ui::Text> textTitleHighScore, textTapToContinue;
  Ref<GameObject> parentHero;      // where the character stands; Modules::containHighScore when empty
  AudioClipRef audioNewHighScore;  // played as the page opens

  PageHighScore();
  void Update() override;
  // The studio films only while the page is shown.
  void OnDisable() override;
  void RemapRefs(RefRemapper& remap) override {
    RemapAll(remap, textHighScore, myHero, textTitleHighScore, textTapToContinue, parentHero);
  }

  void CallStart();
  void ChangeAllLanguage();
  void TapToContinue();
  void MovePageOver();

 private:
  void CreateHero();
};

// A display copy of the character template whose idHero is `code` (none when no template has it),
// shown under `parent` at `position` with `angles`, in menu pose `pose`.
GameObject* CreateHeroCopy(Engine& engine, std::string_view code, GameObject* parent, Vec3 position, Vec3 angles,
                           int pose);

}  // namespace qm
