/*
 * Builds the language list dialog: a dimmed cover holding a box with a title, a scrolling list and
 * a close button. MessageListLanguage sits on the root and is given the title and the list's
 * content holder, where the template row already waits. The dialog is returned inactive;
 * LanguageEntry opens it by activating it, firing "TriOpen" and calling StartShowMessage.
 */
#include "content/scenes/LanguageListDialog.h"

#include "content/scenes/SceneUi.h"
#include "content/skin/InterfaceSkin.h"
#include "engine/anim/DialogController.h"
#include "engine/render/VectorArt.h"
#include "engine/ui/Button.h"
#include "engine/ui/IconLibrary.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/text/ButtonLanguage.h"
#include "game/text/MessageListLanguage.h"

namespace qm::content {

namespace {

constexpr Color kListBack{0.08f, 0.13f, 0.22f, 1.0f};
constexpr Color kRow{1.0f, 1.0f, 1.0f, 0.07f};
constexpr Color kButton{0.93f, 0.36f, 0.20f, 1.0f};
constexpr Color kTextColour{1.0f, 1.0f, 1.0f, 1.0f};

constexpr Vec2 kBoxSize{440, 720};
constexpr float kRowHeight = 48;   // room for the tall Arabic line at the names' size
constexpr Vec2 kFlagSize{51, 34};  // the flags' 3:2
// Text stays on one line and shrinks to fit, down to size 12, so a long language name does not
// spill into a second line of its fixed-height row.
ui::Text& Label(GameObject& object, int fontSize, ui::TextAnchor alignment) {
  ui::Text& text = AddText(object, "", fontSize, kTextColour);
  text.alignment = alignment;
  text.wrap = false;
  text.bestFit = true;
  text.minSize = 12;
  return text;
}

// The template row: a pressable strip with the flag on the left and the name beside it.
GameObject& BuildTemplateRow(Engine& engine, GameObject& content) {
  // The row, its flag and its name are named by MessageListLanguage's constants, which keeps both
  // sides in agreement.
  GameObject& row = engine.CreateObject(std::string(MessageListLanguage::kTemplateRow), &content);
  row.AddComponent<ui::RectTransform>();
  row.AddComponent<ui::LayoutElement>().preferredHeight = kRowHeight;
  skin::Round(AddImage(row, kRow), skin::kRadiusSmall).raycastTarget = true;
  auto& button = row.AddComponent<ui::Button>();
  button.onClick.AddMessage(row, "ClickButton");
  row.AddComponent<ButtonLanguage>();

  GameObject& avatar = engine.CreateObject(std::string(MessageListLanguage::kRowAvatar), &row);
  avatar.AddComponent<ui::RectTransform>().Place({0, 0.5f}, kFlagSize, {14, 0});
  AddImage(avatar, Color(1, 1, 1, 1));
  GameObject& name = engine.CreateObject(std::string(MessageListLanguage::kRowName), &row);
  // The left inset is the flag's own 14, its width 51 and a gap of 16, so the name starts at 81,
  // clear of the flag's right edge at 65.
  name.AddComponent<ui::RectTransform>().Stretch(14 + kFlagSize.x + 16, 0, 12, 0);
  Label(name, 24, ui::TextAnchor::MiddleLeft);
  return row;
}

}  // namespace

GameObject& BuildLanguageListDialog(Engine& engine, GameObject& canvas) {
  GameObject& dialog = MakeStretched(engine, "MesListLanguage", canvas);
  AddImage(dialog, kDialogDim).raycastTarget = true;  // presses do not reach the page below
  auto& list = dialog.AddComponent<MessageListLanguage>();

  GameObject& box = MakeRect(engine, "Box", dialog, {0.5f, 0.5f}, kBoxSize);
  skin::Panel(box, kDialogBox, skin::kRadiusLarge, skin::Depth::Floating).raycastTarget = true;

  GameObject& title = engine.CreateObject("TextTitle", &box);
  title.AddComponent<ui::RectTransform>().Place({0.5f, 1}, {kBoxSize.x - 40, 66}, {0, -6});
  list.textTitle = &Label(title, skin::kTitle, ui::TextAnchor::MiddleCenter);

  GameObject& scroll = engine.CreateObject("Scroll", &box);
  // The title takes the top 6 + 66 = 72 units of the box and the close button the bottom 18 + 56 =
  // 74, so the vertical insets of 84 and 76 clear both.
  scroll.AddComponent<ui::RectTransform>().Stretch(16, 84, 16, 76);
  AddImage(scroll, kListBack).raycastTarget = true;  // drags anywhere on the list scroll it
  GameObject& content = MakeScrollList(engine, scroll, true, {6, 6, 6, 6}, 2);
  BuildTemplateRow(engine, content);
  list.contentList = &content;

  GameObject& close = MakeRect(engine, "ButtonClose", box, {0.5f, 0}, {180, 56}, {0, 18});
  AddImage(close, kButton).raycastTarget = true;
  // The message goes to the dialog root, which holds the list component, not to the button itself.
  close.AddComponent<ui::Button>().onClick.AddMessage(dialog, "CloseListLanguage");
  GameObject& icon = MakeRect(engine, "Icon", close, {0.5f, 0.5f}, {36, 36});
  AddImage(icon, Color(1, 1, 1, 1)).sprite = CloseIcon(engine);

  // The pop is bound to the child by its name, so renaming "Box" above means changing it here as
  // well.
  anim::DialogController::Attach(dialog, {.popTarget = "Box"});
  dialog.SetActive(false);
  return dialog;
}

}  // namespace qm::content
