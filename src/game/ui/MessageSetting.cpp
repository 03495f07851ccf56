/*
 * Maps the controls of the settings dialog to values in Modules. A typical handler works out the
 * next value, writes it to Modules, applies it where something must react at once, and ends in
 * Changed, which saves, redraws, logs and clicks. The redraw reads Modules, so a value has to be
 * written there before Changed or ShowValues is called. The location switch follows its own path
 * because it has a separate save, choosing a language is left to the list dialog, and the privacy
 * and quit buttons change no setting.
 */
#include "game/ui/MessageSetting.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/EventLog.h"
#include "engine/ui/IconLibrary.h"
#include "game/core/LanguageFont.h"
#include "game/core/Modules.h"
#include "game/text/AllLanguages.h"
#include "game/text/MessageListLanguage.h"
#include "game/ui/BrowserLink.h"
#include "game/ui/DialogBackKey.h"
#include "game/ui/DialogLabels.h"
#include "game/ui/DialogOpening.h"

namespace qm {

namespace {

void Label(const Ref<ui::Text>& label, const LangText& key) { SetDialogLabel(label, key); }

// Only 1 counts as on; any other value reads as off.
const LangText& OnOff(int value) { return value == 1 ? AllLanguages::menuOn : AllLanguages::menuOff; }

// The stored number grows as the effects shrink: 0 is high and 2 is low. A value outside 1 and 2
// reads as high.
const LangText& EffectLevel(int value) {
  if (value == 2) return AllLanguages::menuLow;
  if (value == 1) return AllLanguages::menuMedium;
  return AllLanguages::menuHigh;
}

// Any value other than 1 becomes 1, so a stray stored number is back to 0 or 1 after one press.
int Toggled(int value) { return value == 1 ? 0 : 1; }

}  // namespace

MessageSetting::MessageSetting() {
  RegisterMessage("StartShowMessage", &MessageSetting::StartShowMessage);
  RegisterMessage("ButtonLanguageClick", &MessageSetting::ButtonLanguageClick);
  RegisterMessage("ButtonVolumeBGClick", &MessageSetting::ButtonVolumeBGClick);
  RegisterMessage("ButtonVolumeATClick", &MessageSetting::ButtonVolumeATClick);
  RegisterMessage("ButtonReducedEffects", &MessageSetting::ButtonReducedEffects);
  RegisterMessage("SliderSensitivity", &MessageSetting::SliderSensitivity);
  RegisterMessage("ButtonCountryEnemy", &MessageSetting::ButtonCountryEnemy);
  RegisterMessage("ButtonCurvedWorld", &MessageSetting::ButtonCurvedWorld);
  RegisterMessage("ButtonLocation", &MessageSetting::ButtonLocation);
  RegisterMessage("ButtonCloseMessage", &MessageSetting::ButtonCloseMessage);
  RegisterMessage("ButtonPrivacyPolicy", &MessageSetting::ButtonPrivacyPolicy);
  RegisterMessage("ButtonQuitGame", &MessageSetting::ButtonQuitGame);
}

void MessageSetting::StartShowMessage() {
  // Update passes this frame to BackKeyCloses. It is recorded anew when the language list sends
  // StartShowMessage again to the open dialog.
  openedFrame_ = engine().time().frameCount;
  const auto language = static_cast<size_t>(Modules::indexLanguage);
  // A negative index turns into a huge size_t and fails the range check, so the flag then keeps
  // its present sprite.
  if (ui::Image* flag = iconFlag.get(); flag && language < AllLanguages::listIconLang.size())
    flag->sprite = ui::IconLibrary::Of(engine()).Find(AllLanguages::listIconLang[language]);
  Label(textTitle, AllLanguages::menuSetting);
  Label(textLanguage, AllLanguages::menuLanguage);
  Label(textBGMusic, AllLanguages::menuBGMusic);
  Label(textAGMusic, AllLanguages::menuActionSound);
  Label(textLevelEffect, AllLanguages::menuLevelEffect);
  Label(textSkyEffect, AllLanguages::menuSkyEffect);
  Label(textSensitivity, AllLanguages::menuSensitivity);
  Label(textCompetitor, AllLanguages::menuCompititor);
  Label(textCurvedWorld, AllLanguages::menuCurvedWorld);
  Label(textLocation, AllLanguages::menuLocation);
  Label(textButtonPrivacyPolicy, AllLanguages::menuPrivacyPolicy);
  Label(textButtonQuitGame, AllLanguages::menuQuitGame);
  // Clears a failure message left by an earlier press of the privacy button.
  if (ui::Text* note = textNote.get()) note->SetText("");
  ShowValues();
  // Set without notifying, because a notification would run SliderSensitivity and save and log a
  // change the player did not make. A stored 65 puts the slider at 0.65.
  if (ui::Slider* slider = sliderSensitivity.get())
    slider->SetValueWithoutNotify(static_cast<float>(Modules::valueSensitivity) / 100.0f);
}

// Redraws the value column from Modules alone, so it can be called after any change without
// knowing which one it was.
void MessageSetting::ShowValues() {
  if (ui::Text* value = valueLanguage.get()) {
    value->SetText(std::string(AllLanguages::listLangShort[Modules::indexLanguage]));
    value->font = TitleFontOf(Modules::indexLanguage);
  }
  Label(valueVolumeBG, OnOff(Modules::volumeBackground));
  Label(valueVolumeAT, OnOff(Modules::volumeAction));
  Label(valueReducedEffect, EffectLevel(Modules::reducedEffect));
  Label(valueSkyEffect, OnOff(Modules::skyEffect));
  Label(valueCountryEnemy, Modules::countryEnemy == 0 ? AllLanguages::menuFriend : AllLanguages::menuCountry);
  Label(valueCurvedWorld, OnOff(Modules::curvedWorld));
  Label(valueLocation, OnOff(Modules::useLocation));
}

// The caller must already have written the new value into Modules, since the save and the redraw
// take it from there; the value passed in only goes to the log.
void MessageSetting::Changed(std::string_view name, int value, bool withSound) {
  Modules::SaveSettingValue();
  ShowValues();
  if (EventLog::enabled()) EventLog::Emit("setting", {{"name", std::string(name)}, {"value", value}});
  if (withSound) Modules::PlayAudioClipFree(Modules::audioButton, false);
}

void MessageSetting::ButtonLanguageClick() {
  GameObject* list = listLanguages.get();
  OpenDialog(list, [list] {
    if (auto* languages = list->GetComponent<MessageListLanguage>()) languages->StartShowMessage();
  });
}

void MessageSetting::ButtonVolumeBGClick() {
  // Toggled before the music is restarted below, so that the restart plays at the new setting.
  Modules::volumeBackground = Toggled(Modules::volumeBackground);
  GameObject* music = musicObject.get();
  // The main page's object stands in when no music object is set. If that is missing too, music
  // stays null and the clip falls back to the menu's.
  if (!music)
    if (Component* page = Modules::pageMainGame.get()) music = &page->gameObject();
  // Restarted so the new volume is heard (or silence is) at once: the music that was on, or the
  // menu's.
  const AudioSource* source = music ? music->GetComponent<AudioSource>() : nullptr;
  const AudioClipRef clip = source && source->clip() ? source->clip() : Modules::MenuMusic();
  Modules::PlayAudioClipLoop(clip, music);
  Changed("volumeBackground", Modules::volumeBackground);
}

void MessageSetting::ButtonVolumeATClick() {
  Modules::volumeAction = Toggled(Modules::volumeAction);
  Changed("volumeAction", Modules::volumeAction);
}

void MessageSetting::ButtonReducedEffects() {
  // High (0) -> Low (2) -> Medium (1) -> High.
  Modules::reducedEffect = Modules::reducedEffect == 0 ? 2 : Modules::reducedEffect - 1;
  Changed("reducedEffect", Modules::reducedEffect);
}

void MessageSetting::SliderSensitivity() {
  ui::Slider* slider = sliderSensitivity.get();
  if (!slider) return;
  // Rounded rather than cut off: 0.65 as a float times 100 comes to just under 65, and truncation
  // would store 64.
  Modules::valueSensitivity = RoundToEven(static_cast<double>(slider->value()) * 100.0);
  Modules::UpdateValueSensitivity();
  // The one caller that passes false: moving the slider makes no button sound.
  Changed("valueSensitivity", Modules::valueSensitivity, false);
}

void MessageSetting::ButtonCountryEnemy() {
  // Tests against 0 instead of using Toggled, to match ShowValues, where 0 is the friend setting
  // and everything else is country. A stray 2 therefore goes to 0, while Toggled would give 1 and
  // leave the label unchanged.
  Modules::countryEnemy = Modules::countryEnemy != 0 ? 0 : 1;
  Changed("countryEnemy", Modules::countryEnemy);
}

void MessageSetting::ButtonCurvedWorld() {
  Modules::curvedWorld = Toggled(Modules::curvedWorld);
  // The setting is changed and saved even when there is no bending object to switch.
  if (GameObject* bend = curvedWorld.get()) bend->SetActive(Modules::curvedWorld == 1);
  Changed("curvedWorld", Modules::curvedWorld);
}

// Does by hand what Changed does, because this value has its own save function. It is saved before
// the country object is told, so whatever that object reads, from Modules or from storage, is
// already the new value.
void MessageSetting::ButtonLocation() {
  Modules::useLocation = Toggled(Modules::useLocation);
  Modules::SaveUseLocation();
  if (GameObject* country = countryPlayer.get()) country->SendMessage("LocationChanged");
  ShowValues();
  if (EventLog::enabled()) EventLog::Emit("setting", {{"name", "useLocation"}, {"value", Modules::useLocation}});
  Modules::PlayAudioClipFree(Modules::audioButton, false);
}

void MessageSetting::ButtonCloseMessage() { CloseDialog(&gameObject(), true); }

void MessageSetting::ButtonPrivacyPolicy() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  const bool opened = OpenInBrowser("privacy policy", PrivacyPolicyAddress());
  if (ui::Text* note = textNote.get()) {
    // Written on every press, so a success after a failure clears the old message.
    note->SetText(opened ? "" : std::string(AllLanguages::menuLinkFailed[Modules::indexLanguage]));
    note->font = BodyFontOf(Modules::indexLanguage);
  }
}

void MessageSetting::ButtonQuitGame() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  // Logged ahead of Quit so that the request is on record before the shutdown begins.
  if (EventLog::enabled()) EventLog::Emit("quit_requested", {{"from", "settings"}});
  Application::Quit();
}

void MessageSetting::Update() {
  if (!BackKeyCloses(gameObject(), openedFrame_)) return;
  // The language list above answers its own.
  if (GameObject* list = listLanguages.get(); list && list->activeSelf()) return;
  ButtonCloseMessage();
}

// Hands each Ref member of the class to remap. A Ref added to the class needs adding here too, or
// remapping passes it by.
void MessageSetting::RemapRefs(RefRemapper& remap) {
  for (Ref<ui::Text>* text : {&valueLanguage,
                              &valueVolumeBG,
                              &valueVolumeAT,
                              &valueReducedEffect,
                              &valueSkyEffect,
                              &valueCountryEnemy,
                              &valueCurvedWorld,
                              &valueLocation,
                              &textTitle,
                              &textLanguage,
                              &textBGMusic,
                              &textAGMusic,
                              &textLevelEffect,
                              &textSkyEffect,
                              &textSensitivity,
                              &textCompetitor,
                              &textCurvedWorld,
                              &textLocation,
                              &textButtonPrivacyPolicy,
                              &textButtonQuitGame,
                              &textNote})
    remap(*text);
  remap(iconFlag);
  remap(sliderSensitivity);
  remap(listLanguages);
  remap(curvedWorld);
  remap(musicObject);
  remap(countryPlayer);
}

}  // namespace qm
