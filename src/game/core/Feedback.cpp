// Shared presentation helpers of a run: the one-shot sound player with the climbing coin pitch, the
// looping music, the floating "+N" effect and the race and bonus-road banners.
#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSourcePool.h"
#include "engine/core/Engine.h"
#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/ui/GradientEffect.h"
#include "engine/ui/Text.h"
#include "game/core/LanguageFont.h"
#include "game/core/Modules.h"
#include "game/ui/ButtonItemBuy.h"
#include "game/ui/ButtonStatus.h"

namespace qm {

namespace {

constexpr float kCoinThrottle = 0.1f;  // seconds: at most ten coin sounds a second
constexpr float kCoinStreak = 0.5f;    // seconds: a coin within this of the last keeps climbing

// Without an engine the clock reads 0, which is also the value the coin timers use for "no coin
// yet".
float Now() {
  Engine* engine = Engine::CurrentOrNull();
  return engine ? static_cast<float>(engine->time().time) : 0.0f;
}

constexpr Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Color kOrange{1.0f, 0.59f, 0.0f, 1.0f};
// Both banners share these two types; any other value takes the last branch of the method that
// receives it.
constexpr int kWinMessage = 0;
constexpr int kLoseMessage = 1;

// Text i under the banner's second child, which holds the banner's lines.
ui::Text* BannerText(GameObject& banner, size_t i) {
  // A missing child, line or text component gives null, which SetBannerLine and ShowBannerLine
  // accept, so callers pass the result on without a check.
  GameObject* lines = banner.GetChild(1);
  GameObject* line = lines ? lines->GetChild(i) : nullptr;
  return line ? line->GetComponent<ui::Text>() : nullptr;
}

// Sets the text in the title font of the current language. A null gradientEnd leaves the line's
// gradient as it is, which the coin lines rely on.
void SetBannerLine(ui::Text* text, std::string_view value, const Color* gradientEnd) {
  if (!text) return;
  text->SetText(std::string(value));
  text->font = TitleFontOf(Modules::indexLanguage);
  if (!gradientEnd) return;
  if (auto* gradient = text->gameObject().GetComponent<ui::GradientEffect>()) gradient->endColor = *gradientEnd;
}

void ShowBannerLine(ui::Text* text, bool shown) {
  if (text) text->gameObject().SetActive(shown);
}

void RunBanner(GameObject& banner, std::string_view state) {
  banner.SetActive(true);
  if (auto* animator = banner.GetComponent<anim::Animator>()) animator->Play(state);
}

std::string_view Localised(const LangText& text) { return text[Modules::indexLanguage]; }

}  // namespace

void Modules::PlayAudioClipFree(const AudioClipRef& audio, bool typeCoin) {
  if (!audio || volumeAction < 1) return;
  const float now = Now();
  if (typeCoin) {
    // A throttled coin returns before it touches the pitch or oldTime. With coins at 10.00, 10.05
    // and 10.12 s the second is dropped, and the third plays because it is measured from the
    // first. The test against 0 lets the very first coin through however early it comes.
    if (now - oldTimePlayCoin < kCoinThrottle && oldTimePlayCoin > 0.0f) return;
    // The first coin, or one at least 0.5 s after the last that passed the throttle, starts again
    // at minPitchCoin. Otherwise the pitch climbs by numChangePith and stays at maxPitchCoin once
    // it gets there.
    if (oldTime == 0.0f || now - oldTime >= kCoinStreak)
      pitchCoin = minPitchCoin;
    else
      pitchCoin = std::min(pitchCoin + numChangePith, maxPitchCoin);
    oldTime = now;
  }
  AudioSource* source = FirstFreeSource(audioSource);
  if (!source) return;
  source->SetClip(audio);
  source->SetLoop(false);
  if (typeCoin) {
    source->SetPitch(pitchCoin);
    // Stamped only when a source was found, so a coin that found none does not throttle the next
    // one, although it has already moved the pitch and oldTime.
    oldTimePlayCoin = now;
    if (EventLog::enabled()) EventLog::Emit("coin_sound", {{"pitch", pitchCoin}});
  } else {
    // The sources are shared with the coin sounds, so the pitch a coin left behind must be put
    // back.
    source->SetPitch(1.0f);
  }
  source->Play();
}

void Modules::PlayAudioClipLoop(const AudioClipRef& audio, GameObject* tran) {
  if (!tran) return;
  AudioSource* source = tran->GetComponent<AudioSource>();
  if (!source) source = &tran->AddComponent<AudioSource>();
  source->SetClip(audio);
  // The volume setting is an integer, so the clamp leaves only silent (0) or full (1). At 0 the
  // loop is still started, just without sound.
  source->SetVolume(static_cast<float>(std::clamp(volumeBackground, 0, 1)));
  source->SetLoop(true);
  source->Play();
}

GameObject* Modules::ShowPanelEffectAddPoint(int pointAdd, Vec3 location, GameObject* parent, float timeDestroy) {
  GameObject* original = panelEffectAddPoint.get();
  if (!original || !parent) return nullptr;
  Engine& engine = Engine::Current();
  GameObject& copy = engine.Clone(*original, parent);
  copy.transform().SetLocalPosition(location);
  copy.transform().SetLocalRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
  // The copy is activated explicitly, so the template itself can stay hidden.
  copy.SetActive(true);
  if (GameObject* label = copy.FindChild(kAddPointLabel))
    if (auto* text = label->GetComponent<ui::Text>()) text->SetText("+" + std::to_string(pointAdd));
  // The removal is already scheduled when the copy is returned, so a caller must not keep the
  // pointer beyond timeDestroy seconds.
  engine.Destroy(copy, timeDestroy);
  if (EventLog::enabled()) EventLog::Emit("effect_add_point", {{"value", pointAdd}, {"parent", parent->name()}});
  return &copy;
}

void Modules::ShowMessageWinLose(int typeMessage, std::string_view textTitle, int valueBonus) {
  GameObject* banner = panelTextEffectWinLose.get();
  if (!banner) return;
  banner->SetActive(true);
  ui::Text* result = BannerText(*banner, 0);
  // A type other than won or lost keeps the text the banner already shows and only refreshes its
  // font for the current language.
  if (typeMessage == kWinMessage)
    SetBannerLine(result, Localised(AllLanguages::playYouWin), &kGreen);
  else if (typeMessage == kLoseMessage)
    SetBannerLine(result, Localised(AllLanguages::playYouLose), &kRed);
  else if (result)
    result->font = TitleFontOf(indexLanguage);
  // The coin lines need both an amount of at least 1 and a title: a bonus of 50 with an empty
  // title is neither shown nor banked, and the event reports it as 0.
  const bool withBonus = valueBonus >= 1 && !textTitle.empty();
  ui::Text* title = BannerText(*banner, 1);
  ui::Text* bonus = BannerText(*banner, 2);
  // The banner object is reused, so both lines are switched every time; otherwise a race without a
  // bonus would still show the lines of an earlier one.
  ShowBannerLine(title, withBonus);
  ShowBannerLine(bonus, withBonus);
  if (withBonus) {
    SetBannerLine(title, textTitle, nullptr);
    SetBannerLine(bonus, "+" + std::to_string(valueBonus) + " " + std::string(Localised(AllLanguages::playCoins)),
                  nullptr);
    // The coins are banked and saved here, so a caller must not add them as well.
    totalCoin = totalCoin + valueBonus;
    SaveCoin();
  }
  RunBanner(*banner, kStateWinLoseRun);
  if (EventLog::enabled())
    EventLog::Emit("banner", {{"which", "winLose"}, {"type", typeMessage}, {"bonus", withBonus ? valueBonus : 0}});
}

void Modules::ShowMessageBonusRoad(int typeMessage) {
  GameObject* banner = panelTextEffectBonus.get();
  if (!banner) return;
  // oldTypeMessage outlives the banner, so it counts only while the banner is active. A showing
  // win banner also drops a later lose banner, while a bonus-road banner gives way to any type.
  if (banner->activeSelf() && (oldTypeMessage == kWinMessage || oldTypeMessage == kLoseMessage)) {
    if (EventLog::enabled())
      EventLog::Emit("banner_dropped", {{"which", "bonusRoad"}, {"type", typeMessage}, {"showing", oldTypeMessage}});
    return;
  }
  banner->SetActive(true);
  ui::Text* top = BannerText(*banner, 0);
  ui::Text* bottom = BannerText(*banner, 1);
  if (typeMessage == kWinMessage) {
    SetBannerLine(top, Localised(AllLanguages::playWinTop), &kGreen);
    SetBannerLine(bottom, Localised(AllLanguages::playWinDown), &kGreen);
  } else if (typeMessage == kLoseMessage) {
    SetBannerLine(top, Localised(AllLanguages::playLoseTop), &kRed);
    SetBannerLine(bottom, Localised(AllLanguages::playLoseDown), &kRed);
  } else {
    SetBannerLine(top, Localised(AllLanguages::playBonus), &kOrange);
    SetBannerLine(bottom, Localised(AllLanguages::playRoad), &kOrange);
  }
  RunBanner(*banner, kStateBonusRoadRun);
  // Recorded only for a banner that was really shown; a dropped one leaves the type on screen in
  // place for the next check.
  oldTypeMessage = typeMessage;
  if (EventLog::enabled()) EventLog::Emit("banner", {{"which", "bonusRoad"}, {"type", typeMessage}});
}

void Modules::SetAllowHoverbike(bool valueSet) {
  if (allowUseHoverbike == valueSet) return;
  // The head-start button reads the flag when pressed; its lock shows the player why it does not.
  allowUseHoverbike = valueSet;
  // Only direct children of the column are examined, and buttons for other items are passed over.
  // The lock is the inverse of the flag: allowed means unlocked.
  if (GameObject* column = containButtonBuy.get())
    for (Transform* child : column->transform().children())
      if (auto* button = child->gameObject().GetComponent<ButtonItemBuy>(); button && button->IsHeadStart())
        button->ShowLock(!valueSet);
  if (EventLog::enabled()) EventLog::Emit("allow_hoverbike", {{"allowed", valueSet}});
}

void Modules::SetStatusButShareVideo(GameObject* objButton) {
  if (!objButton) return;
  auto* status = objButton->GetComponent<ButtonStatus>();
  if (!status) {
    log::Warning(objButton->Path() + ": a video button without a ButtonStatus cannot be enabled");
    return;
  }
  status->Enable();
}

}  // namespace qm
