#pragma once
// The main page's menu dialogs on the dialog canvas, each hidden, with the standard dialog
// animation, handed to the page's fields:
//
//   MesSetting      MessageSetting   mesSetting       the settings, with the language list above it
//   MesListLanguage                  listLanguageBox  (content/scenes/LanguageListDialog)
//   RateBox         MessageRate      rateBox
//   ShareFBBox      MessageShareFB   shareFBBox       the best score to share
//   GetKeysBox      CooldownKey      getKeysBox       free key after a rewarded video
//   GetSkisBox      CooldownSkis     getSkisBox       free hoverboards after a rewarded video
//
// A dialog is a dimmed backdrop that takes every press and its "Box"; buttons send their
// handler's name to the dialog object, where the component registered it.
#include "content/scenes/MainPageLayout.h"
#include "engine/core/Engine.h"
#include "engine/ui/Text.h"

namespace qm::content {

// The dimmed backdrop and its "Box"; the box gets a close button at its top right that sends
// `closeMessage` to `closeReceiver` (null: the dialog).
GameObject& MakeDialogBox(Engine& engine, const char* name, GameObject& canvas, Vec2 size, const char* closeMessage,
                          GameObject* closeReceiver = nullptr);
// The standard pop-in and pop-out on "Box"; leaves the dialog hidden.
void FinishDialog(GameObject& dialog);
GameObject& BoxOf(GameObject& dialog);
// The dialog's gold title along the top of its box.
ui::Text& Title(Engine& engine, GameObject& box, float width);

// `sceneRoot` is searched for the objects the settings act on (the world-bending controller
// "CurvedWorld", the country lookup "GetCountryPlayer"), which must be built before.
void AddMenuDialogs(Engine& engine, MainPageScene& scene, GameObject& sceneRoot);

}  // namespace qm::content
