/*
 * Builds the menu's dialogs in code, hidden at first, and stores them in the page fields through
 * which the menu buttons reach them. Each dialog starts as a dimmed blocker with a "Box" and a
 * close button, gets its content and its message component, and is then given its animation and
 * switched off. Buttons and the slider hold no callbacks: they send a message name to the dialog
 * object, where the component added to it answers. Those names are plain strings, so a renamed
 * handler has to be changed here too. The settings and the language list also point at each other,
 * so both are built before they are linked.
 */
#include "content/scenes/MenuDialogs.h"

#include <string>

#include "content/pages/PageKit.h"
#include "content/scenes/LanguageListDialog.h"
#include "content/scenes/SceneUi.h"
#include "content/skin/InterfaceSkin.h"
#include "engine/anim/DialogController.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/text/MessageListLanguage.h"
#include "game/ui/CooldownReward.h"
#include "game/ui/MessageRate.h"
#include "game/ui/MessageSetting.h"
#include "game/ui/MessageShareFB.h"
#include "game/ui/MirrorForReadingDirection.h"

namespace qm::content {

using namespace page_style;

namespace {

constexpr Color kGold{1.0f, 0.82f, 0.25f, 1.0f};
constexpr Color kValueButton{0.13f, 0.42f, 0.86f, 1.0f};
constexpr Color kQuitButton{0.80f, 0.24f, 0.20f, 1.0f};
constexpr Color kTrack{0.06f, 0.10f, 0.18f, 1.0f};

// The height is budgeted from the top: nine rows from 76 down to 580, two buttons down to 688,
// then the note from 702 to 736. Only 14 units are free between the last button and the note, so
// one more row of 56 needs a taller box.
constexpr Vec2 kSettingBox{440, 744};
constexpr float kRowHeight = 56;
// Negative because offsets from a top anchor go down: the title takes 10 to 66 units below the
// box's top, so the first row starts 10 units under it.
constexpr float kFirstRow = -76;
constexpr Vec2 kValueSize{164, 44};

}  // namespace

// `closeReceiver` may be null, and the close message then goes to the dialog itself; pass an
// object when the handler lives elsewhere. The caller still has to add the content and call
// FinishDialog, as the dialog is returned active and without its animation.
GameObject& MakeDialogBox(Engine& engine, const char* name, GameObject& canvas, Vec2 size, const char* closeMessage,
                          GameObject* closeReceiver) {
  GameObject& dialog = MakeStretched(engine, name, canvas);
  AddImage(dialog, kDialogDim).raycastTarget = true;  // presses do not reach the page below
  GameObject& box = MakeRect(engine, "Box", dialog, {0.5f, 0.5f}, size);
  skin::Panel(box, kDialogBox, skin::kRadiusLarge, skin::Depth::Floating).raycastTarget = true;
  // Covers the 8 to 56 units from the box's right edge, which is why titles are made 120 narrower
  // than the box: centred, they stop 60 units from each side.
  GameObject& close = MakeRect(engine, "ButtonClose", box, {1, 1}, {48, 48}, {-8, -8});
  ui::Image& closeFace = AddImage(close, kQuitButton);
  closeFace.raycastTarget = true;
  close.AddComponent<ui::Button>().onClick.AddMessage(closeReceiver ? *closeReceiver : dialog, closeMessage);
  skin::StyleButton(close, closeFace, skin::kRadius);
  AddImage(MakeRect(engine, "Icon", close, {0.5f, 0.5f}, {28, 28}), kText).sprite = CloseIcon(engine);
  return dialog;
}

// The last step of building a dialog. The animation pops the child named "Box", so that name must
// stay the same here, in MakeDialogBox and in BoxOf.
void FinishDialog(GameObject& dialog) {
  anim::DialogController::Attach(dialog, {.popTarget = "Box"});
  dialog.SetActive(false);
}

// For dialogs from MakeDialogBox only: the result is dereferenced unchecked, so a dialog without a
// "Box" child must not be passed.
GameObject& BoxOf(GameObject& dialog) { return *dialog.FindChild("Box"); }

ui::Text& Title(Engine& engine, GameObject& box, float width) {
  return FitLabel(MakeRect(engine, "TextTitle", box, {0.5f, 1}, {width, 56}, {0, -10}), skin::kTitle,
                  ui::TextAnchor::MiddleCenter, kGold);
}

namespace {

// One row of the settings: its label on the reading side's start and its value at the end.
struct SettingRow {
  // References to scene objects, not copies, so a SettingRow can be a short-lived local while the
  // settings keep pointers to the label.
  GameObject& row;
  ui::Text& label;
};

// `index` counts rows from 0 at the top. Row 2 sits at -76 - 2 * 56 = -188; the plate is 50 high
// in a step of 56, which leaves 6 units between rows.
SettingRow MakeRow(Engine& engine, GameObject& box, const char* name, int index) {
  GameObject& row = MakeRect(engine, name, box, {0.5f, 1}, {kSettingBox.x - 32, kRowHeight - 6},
                             {0, kFirstRow - static_cast<float>(index) * kRowHeight});
  skin::Round(AddImage(row, Color(1, 1, 1, 0.05f)), skin::kRadiusSmall);
  // The width is 440 - 32 - 164 - 24 = 220, so the label spans 10 to 230 of the 408-unit row, and
  // the value button, starting at 240, stays clear of it by 10.
  GameObject& label = MakeRect(engine, "Label", row, {0, 0.5f}, {kSettingBox.x - 32 - kValueSize.x - 24, 48}, {10, 0});
  label.AddComponent<MirrorForReadingDirection>();
  return {row, FitLabel(label, 20, ui::TextAnchor::MiddleLeft)};
}

// The value at the row's end: at the left in a language read from the right.
GameObject& ValueBox(GameObject& object) {
  object.AddComponent<MirrorForReadingDirection>();
  return object;
}

// A row whose value is a button that sends `message` to the dialog.
ui::Text& ValueButton(Engine& engine, SettingRow& row, GameObject& dialog, const char* message) {
  // The object is named "Value", and the language row finds it by that name to put the flag
  // inside.
  MadeButton made =
      MakeButton(engine, "Value", row.row, {1, 0.5f}, kValueSize, {-4, 0}, kValueButton, &dialog, message);
  ValueBox(made.object);
  return made.label;
}

// Assembles the slider by hand: the track takes the presses, and the fill and the handle share one
// area so that both are measured along the same length.
void BuildSensitivityRow(Engine& engine, SettingRow& row, GameObject& dialog, MessageSetting& setting) {
  GameObject& slider = ValueBox(MakeRect(engine, "Slider", row.row, {1, 0.5f}, {kValueSize.x - 16, 22}, {-12, 0}));
  ui::Image& track = AddImage(slider, kTrack);
  track.raycastTarget = true;
  // Half of the 22-unit height, which makes the ends of the track round; the handle's 17 is
  // likewise half of its 34, giving a circle.
  skin::Round(track, 11.0f);
  GameObject& area = MakeStretched(engine, "FillArea", slider);
  GameObject& fill = MakeStretched(engine, "Fill", area);
  skin::Round(AddImage(fill, kPlay), 11.0f);
  GameObject& handle = MakeRect(engine, "Handle", area, {0.5f, 0.5f}, {34, 34});
  skin::Panel(handle, kText, 17.0f, skin::Depth::Raised);
  auto& control = slider.AddComponent<ui::Slider>();
  control.fillRect = fill.GetComponent<ui::RectTransform>();
  control.handleRect = handle.GetComponent<ui::RectTransform>();
  // Sent to the dialog, not to the slider's own object, because MessageSetting sits on the dialog.
  control.onValueChanged.AddMessage(dialog, "SliderSensitivity");
  setting.sliderSensitivity = &control;
}

GameObject& BuildSettingDialog(Engine& engine, GameObject& canvas) {
  GameObject& dialog = MakeDialogBox(engine, "MesSetting", canvas, kSettingBox, "ButtonCloseMessage");
  GameObject& box = BoxOf(dialog);
  auto& setting = dialog.AddComponent<MessageSetting>();
  setting.textTitle = &Title(engine, box, kSettingBox.x - 120);

  // Shared by the single rows and by toggleRow, which captures it by reference. The order of the
  // calls below is therefore the order on screen, and the final value places the buttons.
  int index = 0;
  SettingRow language = MakeRow(engine, box, "RowLanguage", index++);
  setting.textLanguage = &language.label;
  ui::Text& code = ValueButton(engine, language, dialog, "ButtonLanguageClick");
  setting.valueLanguage = &code;
  // Makes room for the flag, which covers 10 to 58 from the button's left edge; the language text
  // starts at 62.
  code.gameObject().GetComponent<ui::RectTransform>()->Stretch(62, 2, 8, 2);
  GameObject& flag = MakeRect(engine, "Flag", *language.row.FindChild("Value"), {0, 0.5f}, {48, 32}, {10, 0});
  setting.iconFlag = &AddImage(flag, kText);

  // Pointers to members let one loop fill a different pair of MessageSetting fields for each row.
  // The table is split into `before` and `after` because the sky and sensitivity rows, built
  // differently, stand between them.
  struct Toggle {
    const char* name;
    const char* message;
    Ref<ui::Text> MessageSetting::*label;
    Ref<ui::Text> MessageSetting::*value;
  };
  const Toggle before[] = {
      {"RowMusic", "ButtonVolumeBGClick", &MessageSetting::textBGMusic, &MessageSetting::valueVolumeBG},
      {"RowSound", "ButtonVolumeATClick", &MessageSetting::textAGMusic, &MessageSetting::valueVolumeAT},
      {"RowEffects", "ButtonReducedEffects", &MessageSetting::textLevelEffect, &MessageSetting::valueReducedEffect},
  };
  const Toggle after[] = {
      {"RowCompetitor", "ButtonCountryEnemy", &MessageSetting::textCompetitor, &MessageSetting::valueCountryEnemy},
      {"RowCurvedWorld", "ButtonCurvedWorld", &MessageSetting::textCurvedWorld, &MessageSetting::valueCurvedWorld},
      {"RowLocation", "ButtonLocation", &MessageSetting::textLocation, &MessageSetting::valueLocation},
  };
  auto toggleRow = [&](const Toggle& t) {
    SettingRow row = MakeRow(engine, box, t.name, index++);
    setting.*(t.label) = &row.label;
    setting.*(t.value) = &ValueButton(engine, row, dialog, t.message);
  };
  for (const Toggle& t : before) toggleRow(t);

  // The sky effect is shown, not chosen.
  SettingRow sky = MakeRow(engine, box, "RowSky", index++);
  setting.textSkyEffect = &sky.label;
  setting.valueSkyEffect = &FitLabel(ValueBox(MakeRect(engine, "Value", sky.row, {1, 0.5f}, kValueSize, {-4, 0})),
                                     skin::kBody, ui::TextAnchor::MiddleCenter, kSoftText);

  SettingRow sensitivity = MakeRow(engine, box, "RowSensitivity", index++);
  setting.textSensitivity = &sensitivity.label;
  BuildSensitivityRow(engine, sensitivity, dialog, setting);
  for (const Toggle& t : after) toggleRow(t);

  // With all nine rows made, index is 9 and this gives -76 - 504 - 8 = -588. It has to be computed
  // after the last row, or the buttons would cover rows. The quit button follows 54 lower, 8 units
  // under the 46-high first one.
  const float buttonsTop = kFirstRow - static_cast<float>(index) * kRowHeight - 8;
  setting.textButtonPrivacyPolicy = &MakeButton(engine, "ButtonPrivacyPolicy", box, {0.5f, 1}, {320, 46},
                                                {0, buttonsTop}, kCard, &dialog, "ButtonPrivacyPolicy")
                                         .label;
  setting.textButtonQuitGame = &MakeButton(engine, "ButtonQuitGame", box, {0.5f, 1}, {320, 46}, {0, buttonsTop - 54},
                                           kQuitButton, &dialog, "ButtonQuitGame")
                                    .label;
  setting.textNote = &FitParagraph(MakeRect(engine, "TextNote", box, {0.5f, 0}, {kSettingBox.x - 40, 34}, {0, 8}), 16,
                                   ui::TextAnchor::MiddleCenter, kError);
  FinishDialog(dialog);
  return dialog;
}

// Title, a note and one wide button, for the rate dialog (and dialogs shaped like it).
struct NoteDialog {
  GameObject& dialog;
  ui::Text& title;
  ui::Text& note;
  ui::Text& button;
  ui::Image& buttonImage;
};

// Leaves the dialog active and unfinished, so callers can add their component and move or add
// parts before calling FinishDialog.
NoteDialog BuildNoteDialog(Engine& engine, GameObject& canvas, const char* name, const char* buttonMessage) {
  constexpr Vec2 kBox{410, 340};
  GameObject& dialog = MakeDialogBox(engine, name, canvas, kBox, "ButtonCloseClick");
  GameObject& box = BoxOf(dialog);
  ui::Text& title = Title(engine, box, kBox.x - 120);
  // Ends 230 units below the top, 24 above the button, whose upper edge is at 340 - 26 - 60 = 254.
  ui::Text& note = FitParagraph(MakeRect(engine, "TextNote", box, {0.5f, 1}, {kBox.x - 48, 150}, {0, -80}), 22,
                                ui::TextAnchor::MiddleCenter);
  MadeButton button = MakeButton(engine, "Button", box, {0.5f, 0}, {260, 60}, {0, 26}, kPlay, &dialog, buttonMessage);
  return {dialog, title, note, button.label, button.image};
}

// A note dialog run by `Message`, which shows its title, note and button label.
template <class Message>
GameObject& BuildMessageNoteDialog(Engine& engine, GameObject& canvas, const char* name, const char* buttonMessage) {
  // `Message` needs the fields textTitle, textNote and textButton. The reward components name
  // theirs differently and also take a progress bar, hence their own builder below.
  NoteDialog made = BuildNoteDialog(engine, canvas, name, buttonMessage);
  auto& message = made.dialog.AddComponent<Message>();
  message.textTitle = &made.title;
  message.textNote = &made.note;
  message.textButton = &made.button;
  FinishDialog(made.dialog);
  return made.dialog;
}

GameObject& BuildRateDialog(Engine& engine, GameObject& canvas) {
  return BuildMessageNoteDialog<MessageRate>(engine, canvas, "RateBox", "ButtonRateClick");
}

GameObject& BuildShareDialog(Engine& engine, GameObject& canvas) {
  return BuildMessageNoteDialog<MessageShareFB>(engine, canvas, "ShareFBBox", "ButtonShareClick");
}

template <class Reward>
GameObject& BuildFreeRewardDialog(Engine& engine, GameObject& canvas, const char* name) {
  NoteDialog made = BuildNoteDialog(engine, canvas, name, "ButtonViewAdsClick");
  auto& reward = made.dialog.AddComponent<Reward>();
  reward.messageBox = &made.dialog;
  reward.textTitle = &made.title;
  reward.textInfo = &made.note;
  reward.textStatus = &made.button;
  reward.imageButton = &made.buttonImage;
  // Shortens the note for the progress bar: it now ends at 76 + 120 = 196, and the bar starts at
  // 340 - 108 - 22 = 210. At its first size it would have reached 230, over the bar.
  made.note.gameObject().GetComponent<ui::RectTransform>()->Place({0.5f, 1}, {362, 120}, {0, -76});
  GameObject& bar = MakeRect(engine, "Progress", BoxOf(made.dialog), {0.5f, 0}, {300, 22}, {0, 108});
  skin::Round(AddImage(bar, kTrack), 4.0f);
  ui::Image& fill = AddImage(MakeStretched(engine, "Fill", bar), kGold);
  // Filled horizontally, so progress is shown by how much of the full-width image is drawn,
  // without resizing its rectangle.
  fill.type = ui::Image::Type::Filled;
  fill.fillMethod = ui::Image::FillMethod::Horizontal;
  reward.runProgress = &fill;
  FinishDialog(made.dialog);
  return made.dialog;
}

}  // namespace

// Run after the track and the location object exist under `sceneRoot`: both are looked up by name
// once, here, and a name not found leaves its field null. The page's navigation entries refer to
// fields set here, such as mesSetting and shareFBBox.
void AddMenuDialogs(Engine& engine, MainPageScene& scene, GameObject& sceneRoot) {
  PageMainGame& page = scene.page;
  GameObject& setting = BuildSettingDialog(engine, scene.dialogs);
  // Above the settings, which open it.
  GameObject& languages = BuildLanguageListDialog(engine, scene.dialogs);
  languages.GetComponent<MessageListLanguage>()->settingBox = &setting;
  auto& settings = *setting.GetComponent<MessageSetting>();
  settings.listLanguages = &languages;
  settings.musicObject = &page.gameObject();
  settings.curvedWorld = sceneRoot.FindDescendant("CurvedWorld");
  settings.countryPlayer = sceneRoot.FindDescendant("GetCountryPlayer");
  page.mesSetting = &setting;
  page.listLanguageBox = &languages;
  page.rateBox = &BuildRateDialog(engine, scene.dialogs);
  page.shareFBBox = &BuildShareDialog(engine, scene.dialogs);
  page.getKeysBox = &BuildFreeRewardDialog<CooldownKey>(engine, scene.dialogs, "GetKeysBox");
  page.getSkisBox = &BuildFreeRewardDialog<CooldownSkis>(engine, scene.dialogs, "GetSkisBox");
}

}  // namespace qm::content
