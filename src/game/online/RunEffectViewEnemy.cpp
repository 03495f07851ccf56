/*
 * Plays the end of an online race on the opponent's panel, pays the bonus for early wins and opens
 * the result dialog. ResetView arms the panel, and StartView then accepts one result and keeps it
 * in mesWin, stringTitle and bonusCoins. HideEffect reads these to choose the message, the model's
 * pose and the stage colours, so it has to follow StartView. The dialog's okay button updates the
 * saved score and coins before the main page is reset.
 */
#include "game/online/RunEffectViewEnemy.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/EventLog.h"
#include "engine/ui/IconLibrary.h"
#include "game/core/LanguageFont.h"
#include "game/core/Modules.h"
#include "game/runner/HeroController.h"
#include "game/text/AllLanguages.h"
#include "game/ui/PageHighScore.h"
#include "game/ui/PageMainGame.h"

namespace qm {

namespace {

constexpr int kWinMessage = 0;
constexpr int kLoseMessage = 1;

// Rows rise in wins, and paidAfter is the row's index plus one, because bonusWin doubles as the
// index of the first unpaid entry in kMilestoneCoins.
struct Milestone {
  int wins;
  int paidAfter;  // bonusWin once it is paid
};
constexpr Milestone kMilestones[] = {{3, 1}, {10, 2}, {30, 3}};
// What each milestone adds, paid also when a later milestone is reached first.
constexpr int kMilestoneCoins[] = {1000, 5000, 10000};

// Null when no page is set or it is of another type, so callers test the result.
PageMainGame* MainPage() { return dynamic_cast<PageMainGame*>(Modules::pageMainGame.get()); }

HeroController* Runner() {
  GameObject* character = Modules::mainCharacter.get();
  return character ? character->GetComponent<HeroController>() : nullptr;
}

void Show(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.get()) o->SetActive(shown);
}

}  // namespace

FirstWinsBonus FirstWinsBonusFor(int newTotalWin, int bonusWin) {
  FirstWinsBonus result{0, bonusWin, 0};
  if (newTotalWin > kMaxCountedWins) return result;
  // The highest milestone reached decides; the lower ones not yet paid come with it.
  for (int reached = static_cast<int>(std::size(kMilestones)) - 1; reached >= 0; --reached) {
    if (newTotalWin < kMilestones[reached].wins) continue;
    // Paid up to this milestone already: 12 wins with bonusWin 2 pay nothing, and the lower rows
    // need no look because their paidAfter is smaller.
    if (bonusWin >= kMilestones[reached].paidAfter) return result;
    // With 10 wins and bonusWin 0, reached is 1 and entries 0 and 1 are summed, 1000 + 5000 = 6000
    // coins; with bonusWin 1 only the 5000 are added. The max keeps a negative bonusWin from
    // indexing before the array.
    for (int m = std::max(bonusWin, 0); m <= reached; ++m) result.coins += kMilestoneCoins[m];
    result.bonusWin = kMilestones[reached].paidAfter;
    result.milestone = kMilestones[reached].wins;
    return result;
  }
  return result;
}

RunEffectViewEnemy::RunEffectViewEnemy() {
  RegisterMessage("ResetView", &RunEffectViewEnemy::ResetView);
  RegisterMessage("StartView", &RunEffectViewEnemy::StartView);
  RegisterMessage("HideEffect", &RunEffectViewEnemy::HideEffect);
}

void RunEffectViewEnemy::ResetView() {
  if (ui::Image* avatar = avatarEnemy.get()) {
    const SpriteRef& sprite = Modules::fbEnemyAvatar.empty() ? Modules::iconAvatarNull : Modules::fbEnemyAvatar;
    avatar->sprite = ui::IconLibrary::Of(engine()).Find(sprite);
  }
  // A win or lose trigger not yet consumed could otherwise start the old result's animation in the
  // new race.
  if (auto* animator = gameObject().GetComponent<anim::Animator>()) {
    animator->ResetTrigger("TriWin");
    animator->ResetTrigger("TriLose");
    animator->SetTrigger("TriClose");
  }
  if (ui::RawImage* view = imageCheck.get()) {
    // Both picture sources are cleared, or the previous opponent's last view would stay on the
    // panel.
    view->texture = 0;
    view->renderTexture.reset();
  }
  Show(imageLoading, true);
  statusRun = false;
}

void RunEffectViewEnemy::StartView(bool gameWin) {
  if (statusRun) return;
  // Set before the result is handled, so a repeated call can't count the win or loss twice;
  // ResetView clears it for the next race.
  statusRun = true;
  if (gameWin)
    ShowWin();
  else
    ShowLoss();
  if (audioEffect) Modules::PlayAudioClipFree(audioEffect, false);
  if (EventLog::enabled()) {
    EventLog::Emit("race", {{"result", gameWin ? "win" : "lose"}, {"bonusCoins", bonusCoins}});
  }
}

void RunEffectViewEnemy::ShowResult(std::string_view trigger, std::string_view text, const Color& color) {
  if (auto* animator = gameObject().GetComponent<anim::Animator>()) {
    // A trigger still pending, such as the TriClose from ResetView, could pull the animator away
    // from the result set below.
    for (std::string_view other : {"TriWin", "TriLose", "TriClose"}) {
      if (other != trigger) animator->ResetTrigger(other);
    }
    animator->SetTrigger(trigger);
  }
  if (ui::Text* message = textMessage.get()) {
    message->SetText(std::string(text));
    message->color = color;
  }
}

void RunEffectViewEnemy::ShowLoss() {
  ShowResult("TriLose", "YOU\nLOSE", colorLose);
  Modules::loseNow += 1;
  mesWin = false;
}

void RunEffectViewEnemy::ShowWin() {
  ShowResult("TriWin", "YOU\nWIN", colorWin);
  Modules::winNow += 1;
  mesWin = true;
  // Cleared ahead of the cap check, so a win that pays nothing doesn't show an earlier win's title
  // and coins.
  stringTitle.clear();
  bonusCoins = 0;
  // winNow has counted this win already, but once totalWin is 100 it stays there and nothing is
  // saved. The 100th win still passes, as totalWin is 99 at this point.
  if (Modules::totalWin >= kMaxCountedWins) return;
  PayFirstWinsBonus();
  Modules::SaveBonusWinFirst();
}

void RunEffectViewEnemy::PayFirstWinsBonus() {
  // The count goes up first because FirstWinsBonusFor expects a total that includes this win: 2
  // earlier wins become 3 and reach the first milestone.
  Modules::totalWin += 1;
  const FirstWinsBonus bonus = FirstWinsBonusFor(Modules::totalWin, Modules::bonusWin);
  if (bonus.milestone == 0) return;
  // Only the paid state changes here; the coins wait in bonusCoins until HideEffect hands them to
  // the message.
  Modules::bonusWin = bonus.bonusWin;
  bonusCoins = bonus.coins;
  std::string title(AllLanguages::playWinXTimes[Modules::indexLanguage]);
  // The first '?' of the translated title is the slot for the milestone, 3, 10 or 30; a title
  // without one is used unchanged.
  if (const size_t mark = title.find('?'); mark != std::string::npos) {
    title.replace(mark, 1, std::to_string(bonus.milestone));
  }
  stringTitle = title;
}

void RunEffectViewEnemy::HideEffect() {
  gameObject().SetActive(false);
  Show(Modules::panelHighScoreNow, true);
  PageMainGame* page = MainPage();
  if (page) Show(page->containUIPlay, false);
  if (mesWin) {
    // The coins are paid by the message, once it shows them.
    if (HeroController* runner = Runner()) runner->SetStopGame();
    Modules::ShowMessageWinLose(kWinMessage, stringTitle, bonusCoins);
  } else {
    Modules::ShowMessageWinLose(kLoseMessage, "", 0);
  }
  // The model is placed and the colours are set before the stage is switched on, so it appears
  // with this race's result.
  ShowResultModel();
  if (GameObject* stage = Modules::parentResultOnline.get()) {
    if (auto* colors = stage->GetComponent<ColorBGWinLose>()) colors->SetColor(mesWin);
    stage->SetActive(true);
  }
  if (GameObject* box = Modules::resultOnlineBox.get()) {
    box->SetActive(true);
    if (auto* dialog = box->GetComponent<MessageResultOnline>()) dialog->ShowMessageBox();
  }
  Modules::startViewOnline = false;
}

void RunEffectViewEnemy::ShowResultModel() {
  // The old model goes first, even on the path below that places none, so results of earlier races
  // don't pile up on the stage.
  if (GameObject* old = modelResultOnline.get()) engine().Destroy(*old);
  modelResultOnline.reset();
  HeroController* runner = Runner();
  GameObject* parent = Modules::parentResultOnline.get();
  GameObject* model = runner ? (mesWin ? runner->modelIdelWin : runner->modelIdelLose).get() : nullptr;
  if (!parent) return;
  if (!model) {
    // A character without result models of its own: the chosen character stands in, cheering or
    // dismayed.
    GameObject* shown = CreateHeroCopy(engine(), Modules::codeHeroUse, parent, parent->transform().position(),
                                       {0.0f, 180.0f, 0.0f}, 1);
    if (auto* hero = shown ? shown->GetComponent<HeroController>() : nullptr)
      hero->CallAniMenu(mesWin ? hero->aniIdleMenu : hero->aniOhNoMenu, 1.0f, true);
    modelResultOnline = shown;
    return;
  }
  GameObject& copy = engine().Clone(*model, parent);
  // The source may be inactive or offset on the runner, so the copy is switched on and aligned
  // with the parent's origin, rotation and scale.
  copy.SetActive(true);
  copy.transform().SetLocalPosition({0, 0, 0});
  copy.transform().SetLocalEulerAngles({0, 0, 0});
  copy.transform().SetLocalScale({1, 1, 1});
  modelResultOnline = &copy;
}

void ColorBGWinLose::SetColor(bool winStatus) {
  if (matBackground) matBackground->color = winStatus ? winBackground : loseBackground;
  if (matGlow) matGlow->color = winStatus ? winGlow : loseGlow;
}

MessageResultOnline::MessageResultOnline() {
  RegisterMessage("ShowMessageBox", &MessageResultOnline::ShowMessageBox);
  RegisterMessage("UpdateLanguages", &MessageResultOnline::UpdateLanguages);
  RegisterMessage("ButtonOkayClick", &MessageResultOnline::ButtonOkayClick);
}

// The label is refreshed on each opening, so a language changed since the last race shows up.
void MessageResultOnline::ShowMessageBox() { UpdateLanguages(); }

void MessageResultOnline::UpdateLanguages() {
  if (ui::Text* okay = textButOkay.get()) {
    okay->SetText(std::string(AllLanguages::playBonusButton[Modules::indexLanguage]));
    okay->font = TitleFontOf(Modules::indexLanguage);
  }
}

void MessageResultOnline::ButtonOkayClick() {
  Modules::CheckShowAds();
  Modules::UpdateIndexRunTerrain();
  // A score equal to or below the best leaves the saved one alone, while the coins are added
  // either way. Both are stored before ResetGame runs at the end.
  if (Modules::scorePlayer > Modules::totalScore) {
    Modules::totalScore = Modules::scorePlayer;
    Modules::SaveScore();
  }
  Modules::totalCoin += Modules::coinPlayer;
  Modules::SaveCoin();
  gameObject().SetActive(false);
  Modules::autoTapPlay = false;
  if (PageMainGame* page = MainPage()) page->ResetGame();
}

ButtonRoom::ButtonRoom() { RegisterMessage("ClickButton", &ButtonRoom::ClickButton); }

void ButtonRoom::ClickButton() {
  GameObject* layer = networkManagerBox.get();
  // A missing layer and a message nobody took both count as not joined; the error text tells them
  // apart.
  const bool joined = layer && layer->SendMessage("ButtonJoinSelect", nameRoom);
  if (!joined) {
    EventLog::EmitAlways(
        "race", {{"error", layer ? "the multiplayer layer does not take ButtonJoinSelect" : "no multiplayer layer"},
                 {"room", nameRoom}});
  }
}

}  // namespace qm
