#pragma once
// The start scene's resource list: hands the shared icons, fonts, definitions and sounds to the
// global state and the language tables when it starts, and shows the waiting caption.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/core/ListChallengeClass.h"
#include "game/core/ListMissionsClass.h"
#include "game/core/ResourceRefs.h"
#include "game/text/AllLanguages.h"

namespace qm {

class ListResourcesGame : public ComponentOf<ListResourcesGame> {
 public:
  std::vector<SpriteRef> listIconLang;  // one flag per language
  std::vector<FontFace> listFontLangA;  // per language: titles, buttons, numbers
  std::vector<FontFace> listFontLangB;  // per language: body texts
  std::vector<SpriteRef> listIconItem;
  std::vector<SpriteRef> listIconBonus;
  std::vector<ListMissionsClass> listMissions;
  std::vector<ListChallengeClass> listChallenge;
  SpriteRef iconHeadStart;
  SpriteRef iconScoreBooster;
  SpriteRef iconAvatarNull;

  std::vector<Ref<AudioSource>> audioSource;
  AudioClipRef audioBackgrond, audioRoadBonus, audioMenuMusic, audioButton, audioTapPlay, audioOpenBox, audioSwipeMove, audioSwipeUp,
      audioSwipeDown, audioUpSkis, audioCollider, audioColliderDie, audioSurprise, audioShowMessage, audioRocket,
      audioCable, audioTrapoline, audioBrokenGlass, audioParReborn, audioParColSkis, audioBonusText, audioEatBonusBox,
      audioPoStart, audioPoNear, audioPoFar;

  Ref<ui::Text> textWaitAMoment;  // the waiting caption

  static constexpr int kTargetFrameRate = 60;

  void Start() override;
};

}  // namespace qm
