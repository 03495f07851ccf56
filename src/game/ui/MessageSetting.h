#pragma once
// The settings dialog of the main page: language, music, sound effects, effect level, swipe
// sensitivity, opponent source, world bending and location, the privacy policy and quitting.
//
// Every change is written into Modules, saved at once (Modules::SaveSettingValue, or
// SaveUseLocation for the location switch) and applied at once: the music restarts at its new
// volume, sound effects stop, the world-bending object is shown or hidden, the swipe distances
// follow the slider, the country lookup starts or stops. Each change is the event `setting`
// {name, value}. The dialog holds no state of its own; StartShowMessage draws it from Modules,
// and the language list sends it again after a switch so the open dialog is relabelled.
//
// Opened from PageMainGame::ButtonSettingClick (shown, "TriOpen", then StartShowMessage); the
// back key closes it like its close button while no dialog above it (the language list) is open.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace qm {

class MessageSetting : public ComponentOf<MessageSetting> {
 public:
  // Values shown beside the labels.
  Ref<ui::Text> valueLanguage, valueVolumeBG, valueVolumeAT, valueReducedEffect, valueSkyEffect, valueCountryEnemy,
      valueCurvedWorld, valueLocation;
  Ref<ui::Image> iconFlag;
  Ref<ui::Slider> sliderSensitivity;  // 0 ... 1
  Ref<GameObject> listLanguages;      // the language list dialog
  Ref<GameObject> curvedWorld;        // the world-bending controller's object: hidden, the world is straight
  Ref<GameObject> musicObject;        // where the background music plays (the main page's object)
  Ref<GameObject> countryPlayer;      // told "LocationChanged" when the location switch moves
  Ref<ui::Text> textTitle, textLanguage, textBGMusic, textAGMusic, textLevelEffect, textSkyEffect, textSensitivity,
      textCompetitor, textCurvedWorld, textLocation, textButtonPrivacyPolicy, textButtonQuitGame;
  Ref<ui::Text> textNote;  // says when the privacy policy could not be opened

  MessageSetting();

  void StartShowMessage();
  void ButtonLanguageClick();
  void ButtonVolumeBGClick();
  void ButtonVolumeATClick();
  void ButtonReducedEffects();
  void SliderSensitivity();
  void ButtonCountryEnemy();
  void ButtonCurvedWorld();
  void ButtonLocation();
  void ButtonCloseMessage();
  void ButtonPrivacyPolicy();
  void ButtonQuitGame();

  void Update() override;
  void RemapRefs(RefRemapper& remap) override;

 private:
  void ShowValues();
  // Saves the settings, logs the change and plays the button sound (`withSound`).
  void Changed(std::string_view name, int value, bool withSound = true);
  long long openedFrame_ = -1;
};

}  // namespace qm
