/*
 * Copies the references held by a scene component into the static fields of Modules and
 * AllLanguages once, at Start, so later code reads them there and needs no link to this component.
 * The waiting caption is filled last because its font comes from the lists copied first. The
 * language index is read here too, so the profile has to be loaded before.
 */
#include "game/core/ListResourcesGame.h"

#include "engine/core/Application.h"
#include "game/core/LanguageFont.h"
#include "game/core/Modules.h"

namespace qm {

void ListResourcesGame::Start() {
  // Each assignment replaces the whole list. Empty font lists are allowed: the font helpers then
  // use the built-in faces.
  AllLanguages::listIconLang = listIconLang;
  AllLanguages::listFontLangA = listFontLangA;
  AllLanguages::listFontLangB = listFontLangB;

  Modules::listIconItem = listIconItem;
  Modules::listIconBonus = listIconBonus;
  Modules::listMissions = listMissions;
  Modules::listChallenge = listChallenge;
  Modules::iconHeadStart = iconHeadStart;
  Modules::iconScoreBooster = iconScoreBooster;
  Modules::iconAvatarNull = iconAvatarNull;

  // PlayAudioClipFree takes its sources from this list, so one-shot sounds need it filled.
  Modules::audioSource = audioSource;
  Modules::audioBackgrond = audioBackgrond;
  Modules::audioRoadBonus = audioRoadBonus;
  Modules::audioMenuMusic = audioMenuMusic;
  Modules::audioButton = audioButton;
  Modules::audioTapPlay = audioTapPlay;
  Modules::audioOpenBox = audioOpenBox;
  Modules::audioSwipeMove = audioSwipeMove;
  Modules::audioSwipeUp = audioSwipeUp;
  Modules::audioSwipeDown = audioSwipeDown;
  Modules::audioUpSkis = audioUpSkis;
  Modules::audioCollider = audioCollider;
  Modules::audioColliderDie = audioColliderDie;
  Modules::audioSurprise = audioSurprise;
  Modules::audioShowMessage = audioShowMessage;
  Modules::audioRocket = audioRocket;
  Modules::audioCable = audioCable;
  Modules::audioTrapoline = audioTrapoline;
  Modules::audioBrokenGlass = audioBrokenGlass;
  Modules::audioParReborn = audioParReborn;
  Modules::audioParColSkis = audioParColSkis;
  Modules::audioBonusText = audioBonusText;
  Modules::audioEatBonusBox = audioEatBonusBox;
  Modules::audioPoStart = audioPoStart;
  Modules::audioPoNear = audioPoNear;
  Modules::audioPoFar = audioPoFar;

  if (ui::Text* caption = textWaitAMoment.get()) {
    caption->SetText(std::string(AllLanguages::menuWaitMoment[Modules::indexLanguage]));
    // BodyFontOf reads the listFontLangB registered above, so this must stay after that copy.
    caption->font = BodyFontOf(Modules::indexLanguage);
  }
  Application::targetFrameRate = kTargetFrameRate;
  Application::vSyncCount = 0;
}

}  // namespace qm
