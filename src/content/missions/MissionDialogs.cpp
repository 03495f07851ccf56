/*
 * Builds the object trees of the mission and challenge dialogs, the two run banners and the reward
 * panel, and stores each root in Modules. Both dialogs take the same path: the controller is added
 * to the page, BuildFrame creates the common parts under the canvas and writes pointers to them
 * into the controller, the box's own builder adds what goes in the content area, and FinishDialog
 * attaches the animation and hides the result. The banners and the reward panel are plain trees on
 * the HUD, also hidden at the end. Texts are created empty and the item icons without a sprite, to
 * be filled in later.
 */
#include "content/missions/MissionDialogs.h"

#include "content/icons/ItemIcons.h"
#include "content/scenes/SceneUi.h"
#include "content/skin/InterfaceSkin.h"
#include "engine/anim/DialogController.h"
#include "engine/render/VectorArt.h"
#include "engine/ui/Button.h"
#include "engine/ui/IconLibrary.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Modules.h"
#include "game/missions/ChallengeController.h"
#include "game/missions/MissionsController.h"
#include "game/missions/RewardPanelTimer.h"

namespace qm::content {

namespace {

constexpr Color kBoxEdge{0.98f, 0.78f, 0.20f, 1.0f};
constexpr Color kContentBack{0.08f, 0.13f, 0.22f, 1.0f};
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr Color kSoft{0.80f, 0.86f, 0.95f, 1.0f};
constexpr Color kGold{1.0f, 0.82f, 0.25f, 1.0f};
constexpr Color kBanner{0.05f, 0.09f, 0.17f, 0.82f};

constexpr Vec2 kBoxSize{430, 560};
// 430 - 48 = 382, which leaves 24 on each side.
constexpr float kInner = kBoxSize.x - 48;  // width of the texts inside the box
constexpr Vec2 kContentSize{kInner, 190};
constexpr Vec2 kIconSize{96, 96};

ui::Text& Label(GameObject& object, int fontSize, Color colour, bool wrap) {
  ui::Text& text = AddText(object, "", fontSize, colour);
  text.wrap = wrap;
  text.bestFit = true;  // long translations shrink rather than spill out of the box
  // Multiplying first keeps the integer division useful: size 28 gives 84 / 5 = 16, whereas 3 / 5
  // on its own would be 0.
  text.minSize = fontSize * 3 / 5;
  return text;
}

ui::Text& TextAt(Engine& engine, const char* name, GameObject& parent, Vec2 anchor, Vec2 size, Vec2 position,
                 int fontSize, Color colour, bool wrap) {
  return Label(MakeRect(engine, name, parent, anchor, size, position), fontSize, colour, wrap);
}

// Draws the arrow on the first call and registers it under kName; later calls find it in the
// library and skip the drawing.
ui::Sprite ArrowIcon(Engine& engine) {
  constexpr const char* kName = "IconArrowRight";
  ui::IconLibrary& icons = ui::IconLibrary::Of(engine);
  if (!icons.Has(kName)) {
    VectorArt arrow(1, 1);
    arrow.Rect(0.1f, 0.4f, 0.5f, 0.2f, kWhite).Polygon({{0.55f, 0.18f}, {0.92f, 0.5f}, {0.55f, 0.82f}}, kWhite);
    icons.Register(kName, RasterizeVectorArt(arrow, 48, 48));
  }
  return icons.Find(kName);
}

// What both dialogs have: backdrop, framed box, title, info line, content area, empty-state text,
// note, the accept / drop button and the close button. Returns the content area.
GameObject& BuildFrame(Engine& engine, GameObject& dialog, RecordDialog& controller) {
  AddImage(dialog, kDialogDim).raycastTarget = true;  // presses do not reach the page below
  // The frame is 8 larger than the box in both directions and the inner panel is inset by 4 on
  // each side, so the inside is exactly kBoxSize and the frame shows as an edge 4 wide. The inner
  // corner radius is 4 smaller for the same reason, to keep the edge even around the corners.
  GameObject& frame = MakeRect(engine, "Box", dialog, {0.5f, 0.5f}, kBoxSize + Vec2{8, 8});
  skin::Panel(frame, kBoxEdge, skin::kRadiusLarge, skin::Depth::Floating).raycastTarget = true;
  GameObject& box = MakeStretched(engine, "Inner", frame);
  box.GetComponent<ui::RectTransform>()->Stretch(4, 4, 4, 4);
  skin::Round(AddImage(box, kDialogBox), skin::kRadiusLarge - 4.0f);

  controller.messageBox = &dialog;
  // From here the offsets count down from the top edge of the box, each being the one before plus
  // its height and a gap: 14 + 64 + 4 = 82 for the info line, 82 + 60 + 10 = 152 for the content
  // area, 152 + 190 + 14 = 356 for the note. A changed height means moving everything below it.
  // The title is 80 narrower than the other texts to keep clear of the close button.
  controller.textTitle =
      &TextAt(engine, "TextTitle", box, {0.5f, 1}, {kInner - 80, 64}, {0, -14}, skin::kTitle, kGold, false);
  controller.textInfo = &TextAt(engine, "TextInfo", box, {0.5f, 1}, {kInner, 60}, {0, -82}, skin::kLabel, kWhite, true);

  GameObject& content = MakeRect(engine, "Content", box, {0.5f, 1}, kContentSize, {0, -152});
  skin::Round(AddImage(content, kContentBack), skin::kRadius);
  controller.parentContent = &content;
  // A child of the box, not of the content area, so it can be shown while that area is hidden. It
  // covers the same place with a margin of 12: the offset is 152 + 12 and the size is 24 less in
  // each direction.
  controller.textNoContent = &TextAt(engine, "TextNoContent", box, {0.5f, 1}, kContentSize - Vec2{24, 24}, {0, -164},
                                     skin::kHeading, kSoft, true);
  controller.textNote = &TextAt(engine, "TextNote", box, {0.5f, 1}, {kInner, 92}, {0, -356}, skin::kBody, kSoft, true);

  GameObject& button = MakeRect(engine, "ButtonApplyCancel", box, {0.5f, 0}, {240, 64}, {0, 24});
  ui::Image& buttonImage = AddImage(button, controller.colorApply);
  buttonImage.raycastTarget = true;
  controller.imageButApplyCancel = &buttonImage;
  // The buttons live under the canvas and the controller on the page, so one may outlive the
  // other. The handlers therefore hold a Ref and check it on every click; once the controller is
  // gone, a click does nothing.
  Ref<RecordDialog> handle(&controller);
  button.AddComponent<ui::Button>().onClick.AddListener([handle] {
    if (RecordDialog* c = handle.get()) c->ButtonApplyCancelClick();
  });
  skin::StyleButton(button, buttonImage);
  controller.textApplyCancel =
      &TextAt(engine, "TextApplyCancel", button, {0.5f, 0.5f}, {220, 52}, {0, 0}, 28, kWhite, false);

  GameObject& close = MakeRect(engine, "ButtonClose", box, {1, 1}, {52, 52}, {-10, -10});
  ui::Image& closeFace = AddImage(close, Color(0.85f, 0.25f, 0.22f, 1.0f));
  closeFace.raycastTarget = true;
  close.AddComponent<ui::Button>().onClick.AddListener([handle] {
    if (RecordDialog* c = handle.get()) c->ButtonCloseClick();
  });
  skin::StyleButton(close, closeFace);
  AddImage(MakeRect(engine, "Icon", close, {0.5f, 0.5f}, {30, 30}), kWhite).sprite = CloseIcon(engine);
  return content;
}

// Call this last, when the tree is complete. The popTarget has to stay equal to the name
// BuildFrame gives the framed box, and the dialog starts hidden until something opens it.
void FinishDialog(GameObject& dialog) {
  anim::DialogController::Attach(dialog, {.popTarget = "Box"});
  dialog.SetActive(false);
}

GameObject& BuildMissionsBox(Engine& engine, GameObject& page, GameObject& canvas) {
  GameObject& dialog = MakeStretched(engine, "MissionsBox", canvas);
  // The controller has to exist before BuildFrame, which reads its apply colour and fills in its
  // fields.
  auto& controller = page.AddComponent<MissionsController>();
  GameObject& content = BuildFrame(engine, dialog, controller);
  // 0.5 * 382 - 80 = 111, so the required item sits 111 left of the middle and the result 111
  // right. With icons 96 wide, that leaves 63 on each side of the middle for the arrow, which
  // takes 28.
  const float side = 0.5f * kContentSize.x - 80;
  auto iconAt = [&](const char* name, float x) -> ui::Image& {
    ui::Image& image = AddImage(MakeRect(engine, name, content, {0.5f, 0.5f}, kIconSize, {x, 22}), kWhite);
    image.preserveAspect = true;
    return image;
  };
  controller.iconRequire = &iconAt("IconRequire", -side);
  controller.iconResult = &iconAt("IconResult", side);
  controller.numRequire =
      &TextAt(engine, "NumRequire", content, {0.5f, 0.5f}, {150, 44}, {-side, -56}, 32, kWhite, false);
  controller.numResult = &TextAt(engine, "NumResult", content, {0.5f, 0.5f}, {150, 44}, {side, -56}, 32, kGold, false);
  GameObject& arrow = MakeRect(engine, "Arrow", content, {0.5f, 0.5f}, {56, 56}, {0, 10});
  AddImage(arrow, kSoft).sprite = ArrowIcon(engine);
  controller.arrow = &arrow;
  FinishDialog(dialog);
  return dialog;
}

GameObject& BuildChallengeBox(Engine& engine, GameObject& page, GameObject& canvas) {
  GameObject& dialog = MakeStretched(engine, "ChallengeBox", canvas);
  auto& controller = page.AddComponent<ChallengeController>();
  GameObject& content = BuildFrame(engine, dialog, controller);
  ui::Text& word =
      TextAt(engine, "TextValueText", content, {0.5f, 0.5f}, kContentSize - Vec2{24, 40}, {0, 0}, 64, kGold, false);
  controller.textValueText = &word;
  FinishDialog(dialog);
  return dialog;
}

// The mission banner: the item's icon and "count/total".
GameObject& BuildMissionBanner(Engine& engine, GameObject& hud) {
  GameObject& panel = MakeRect(engine, "PanelMissions", hud, {0, 1}, {150, 56}, {12, -150});
  skin::Panel(panel, kBanner, skin::kRadius, skin::Depth::Raised);
  AddImage(MakeRect(engine, "IconMissions", panel, {0, 0.5f}, {44, 44}, {8, 0}), kWhite).preserveAspect = true;
  // The widths fill the banner exactly: 8 + 44 for the icon, a gap of 4, then 86 + 8 for the text
  // make 150.
  ui::Text& count = Label(MakeRect(engine, "TextMissions", panel, {1, 0.5f}, {86, 48}, {-8, 0}), 28, kWhite, false);
  count.alignment = ui::TextAnchor::MiddleCenter;
  panel.SetActive(false);
  return panel;
}

// The challenge banner: one letter per child of "Content", copies of the template "Text".
GameObject& BuildChallengeBanner(Engine& engine, GameObject& hud) {
  GameObject& panel = MakeRect(engine, "PanelChallenge", hud, {0.5f, 1}, {440, 60}, {0, -210});
  // Mid blue, so both the yellow letters found and the dark blue ones still to find stand out.
  skin::Panel(panel, Color(0.42f, 0.62f, 0.88f, 0.88f), skin::kRadius, skin::Depth::Raised);
  GameObject& content = MakeStretched(engine, "Content", panel);
  // The row sets the size of its children from their LayoutElement, and with force expand off the
  // letters stay together in the middle instead of spreading over the banner. At 36 per letter and
  // 4 between them, 11 letters take 11 * 36 + 10 * 4 = 436 of the 440 available.
  auto& row = content.AddComponent<ui::HorizontalLayoutGroup>();
  row.spacing = 4;
  row.childAlignment = ui::TextAnchor::MiddleCenter;
  row.childControlWidth = true;
  row.childControlHeight = true;
  row.childForceExpandWidth = false;
  GameObject& letter = engine.CreateObject("Text", &content);
  // Copies of this template take its size and font along, so the look of all the letters is set
  // here.
  letter.AddComponent<ui::RectTransform>();
  auto& size = letter.AddComponent<ui::LayoutElement>();
  size.preferredWidth = 36;
  size.preferredHeight = 52;
  ui::Text& text = AddText(letter, "", 40, kWhite);
  text.wrap = false;
  panel.SetActive(false);
  return panel;
}

// The reward panel: a backdrop, then (as its second child) the title, the icon and "xN".
GameObject& BuildRewardPanel(Engine& engine, GameObject& hud) {
  GameObject& panel = MakeRect(engine, "PanelBonus", hud, {0.5f, 0.5f}, {280, 200}, {0, 120});
  // The backdrop is created before the content, which puts it behind the texts and the icon and
  // makes the content the second child. Keep this order.
  skin::Panel(MakeStretched(engine, "Back", panel), kBanner, skin::kRadiusLarge, skin::Depth::Floating);
  GameObject& content = MakeStretched(engine, "Content", panel);
  // The heights add up to the panel's 200: 6 and 44 for the title, 88 for the icon, a gap of 6,
  // then 50 and 6 for the value. The icon is raised by 6 to fit between the two texts.
  Label(MakeRect(engine, "TextTitle", content, {0.5f, 1}, {260, 44}, {0, -6}), 28, kGold, false);
  AddImage(MakeRect(engine, "Icon", content, {0.5f, 0.5f}, {88, 88}, {0, 6}), kWhite).preserveAspect = true;
  Label(MakeRect(engine, "TextValue", content, {0.5f, 0}, {260, 50}, {0, 6}), 40, kGold, false);
  panel.AddComponent<RewardPanelTimer>();
  panel.SetActive(false);
  return panel;
}

}  // namespace

// The position in the list stands for the reward kind, so reordering it would show the wrong
// picture for a reward. The entries are made from icon names such as "ItemCoin"; nothing is drawn
// or registered here.
std::vector<SpriteRef> RewardIcons() {
  std::vector<SpriteRef> icons;
  for (TypeItems kind :
       {TypeItems::coin, TypeItems::key, TypeItems::hoverboard, TypeItems::headStart, TypeItems::scoreBooster})
    icons.push_back(ItemIconName(kind));
  return icons;
}

// Both controllers end up on the same page object. A second call builds new boxes and points the
// globals at them without removing the earlier ones.
void AddMissionDialogs(Engine& engine, GameObject& page, GameObject& canvas) {
  Modules::missionsBox = &BuildMissionsBox(engine, page, canvas);
  Modules::challengeBox = &BuildChallengeBox(engine, page, canvas);
}

// Calling this again likewise adds a second set to the HUD and redirects the globals.
void AddMissionBanners(Engine& engine, GameObject& hud) {
  Modules::panelMissions = &BuildMissionBanner(engine, hud);
  Modules::panelChallenge = &BuildChallengeBanner(engine, hud);
  Modules::panelBonus = &BuildRewardPanel(engine, hud);
}

}  // namespace qm::content
