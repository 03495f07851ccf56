/*
 * Builds the five dialogs that can interrupt a run: revive, too few keys, first bonus, resume
 * countdown and pause. Small helpers make the shared parts: a backdrop that blocks presses, a
 * rimmed box, labels, pictures and buttons that send a named message to the dialog's object.
 * MakeDialog comes last in each builder; it adds the animation and hides the dialog. Labels start
 * empty, and their pointers go either to the dialog's own component or to the page, whose code
 * fills them in. The countdown is built before the pause dialog, which needs a reference to it.
 */
#include "content/scenes/RunDialogs.h"

#include <string>

#include "content/icons/DialogIcons.h"
#include "content/pages/ShopIcons.h"
#include "content/scenes/MainPageLayout.h"
#include "content/scenes/SceneUi.h"
#include "content/skin/InterfaceSkin.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/DialogController.h"
#include "engine/ui/Button.h"
#include "engine/ui/IconLibrary.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/MessageBonusFirst.h"
#include "game/ui/MessageBuyKeys.h"
#include "game/ui/MessagePauseGame.h"
#include "game/ui/MessageSaveMe.h"
#include "game/ui/MessageTimeCount.h"

namespace qm::content {

namespace {

constexpr Color kLightDim{0.0f, 0.0f, 0.0f, 0.3f};
constexpr Color kRim{0.98f, 0.78f, 0.22f, 1.0f};
constexpr Color kWell{0.08f, 0.13f, 0.22f, 1.0f};
constexpr Color kGo{0.22f, 0.72f, 0.34f, 1.0f};
constexpr Color kHome{0.93f, 0.36f, 0.20f, 1.0f};
constexpr Color kQuiet{0.38f, 0.44f, 0.54f, 1.0f};
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kCorner = 26;
constexpr float kRimWidth = 4;
constexpr float kButtonCorner = 18;
constexpr Vec2 kCentre{0.5f, 0.5f};

// Takes the engine from the parent, so the helpers below need only the object they build under.
GameObject& Rect(GameObject& parent, const char* name, Vec2 anchor, Vec2 size, Vec2 position = {0, 0}) {
  return MakeRect(parent.engine(), name, parent, anchor, size, position);
}

// A one-line label that shrinks to fit its box rather than overflow it.
ui::Text& Label(GameObject& parent, const char* name, Vec2 size, Vec2 position, int fontSize) {
  GameObject& o = Rect(parent, name, kCentre, size, position);
  ui::Text& text = AddText(o, "", fontSize, kWhite);
  text.wrap = false;
  text.bestFit = true;
  text.minSize = 12;
  return text;
}

ui::Image& Picture(GameObject& parent, const char* name, const ui::Sprite& icon, Vec2 size, Vec2 position,
                   Color color = kWhite) {
  GameObject& o = Rect(parent, name, kCentre, size, position);
  ui::Image& image = AddImage(o, color);
  image.sprite = icon;
  image.preserveAspect = true;
  return image;
}

// The shop's key, as on the counters.
ui::Sprite KeyIcon(Engine& engine) { return ui::IconLibrary::Of(engine).Find(icon::kKey); }

// The full-screen dialog object: a dim backdrop that takes every press, so nothing below reacts.
GameObject& Backdrop(GameObject& canvas, const char* name, Color dim) {
  GameObject& dialog = MakeStretched(canvas.engine(), name, canvas);
  // The image is what takes the press, so it is needed even where the dim is faint.
  AddImage(dialog, dim).raycastTarget = true;
  return dialog;
}

// The rounded box with its gold rim, named "Box" (the part that pops in and out).
GameObject& Box(GameObject& dialog, Vec2 size) {
  Engine& engine = dialog.engine();
  GameObject& rim = Rect(dialog, "Box", kCentre, size);
  (void)engine;
  skin::Panel(rim, kRim, kCorner, skin::Depth::Floating).raycastTarget =
      true;  // a press on the box is not a press beside it
  // The face is smaller by the rim's width on each side, so a 400 x 440 box gets a 392 x 432 face.
  // Its corner radius shrinks by the same 4, from 26 to 22, which keeps the rim evenly wide around
  // the corners.
  const Vec2 inner = size - Vec2(2 * kRimWidth);
  GameObject& face = Rect(rim, "Face", kCentre, inner);
  skin::Round(AddImage(face, kDialogBox), kCorner - kRimWidth);
  // Returns the rim, not the face: content added to it lies over the face and moves with the pop
  // animation, which works on the object named "Box".
  return rim;
}

// A rounded button that sends `message` to `target` when pressed.
GameObject& Button(GameObject& parent, const char* name, Vec2 size, Vec2 position, Color color, GameObject& target,
                   const char* message) {
  GameObject& button = Rect(parent, name, kCentre, size, position);
  ui::Image& face = AddImage(button, color);
  face.raycastTarget = true;
  auto& control = button.AddComponent<ui::Button>();
  // The message is matched by its name at run time, so renaming a handler in the target's
  // component means changing the text passed here too.
  control.onClick.AddMessage(target, message);
  skin::StyleButton(button, face, kButtonCorner);
  return button;
}

// The standard pop-in and pop-out, with the dialog sound as it opens; the closing animation's end
// hides the dialog.
void MakeDialog(GameObject& dialog, const char* popTarget = "Box") {
  dialog.AddComponent<DeactiveMessageBox>();
  anim::DialogAnimation style;
  style.popTarget = popTarget;
  style.openEvents = {"PlayAudioShow"};
  style.closeEvents = {"DeactiveBox"};
  anim::DialogController::Attach(dialog, style);
  // Hidden only after everything is attached; whoever opens the dialog activates it.
  dialog.SetActive(false);
}

GameObject& BuildSaveMe(GameObject& canvas) {
  Engine& engine = canvas.engine();
  GameObject& dialog = Backdrop(canvas, "MesSaveMe", kDialogDim);
  auto& message = dialog.AddComponent<MessageSaveMe>();
  // A press beside the box; the box lies over it, so presses on the box stay the box's.
  GameObject& outside = MakeStretched(engine, "PanelOutside", dialog);
  // Fully transparent, because the dim comes from the backdrop; this image only gives the button
  // an area to be pressed.
  AddImage(outside, Color(0, 0, 0, 0)).raycastTarget = true;
  outside.AddComponent<ui::Button>().onClick.AddMessage(dialog, "PanelOutsideClick");
  GameObject& box = Box(dialog, {400, 440});
  // The revive dialog's labels belong to its own component, unlike those of the key and bonus
  // dialogs, which go to the page.
  message.textSaveMe = &Label(box, "TextSaveMe", {360, 70}, {0, 165}, 46);

  // The revive button is the clock: a ring that empties around the key and its price.
  GameObject& revive = Rect(box, "ButtonSaveMe", kCentre, {230, 230}, {0, 0});
  ui::Image& track = AddImage(revive, kWell);
  track.sprite = DialogIcon(engine, kIconDisc);
  // The whole 230 wide disc takes the press, including the ring around the face.
  track.raycastTarget = true;
  auto& press = revive.AddComponent<ui::Button>();
  press.onClick.AddMessage(dialog, "ButtonSaveMeClick");
  GameObject& ring = Rect(revive, "Cooldown", kCentre, {230, 230});
  ui::Image& fill = AddImage(ring, kRim);
  // The fill starts at the top and runs counterclockwise; MessageSaveMe gets the image through
  // iconCooldown, so it can drive the amount.
  fill.type = ui::Image::Type::Filled;
  fill.fillMethod = ui::Image::FillMethod::Radial360;
  fill.fillOrigin = ui::Image::kOriginTop;
  fill.fillClockwise = false;
  message.iconCooldown = &fill;
  // Lies over the fill in the box's own colour, so whatever part of the fill it covers looks like
  // the box behind it. It must therefore stay between the ring and the face in the order of
  // creation.
  AddImage(Rect(revive, "RingMask", kCentre, {230, 230}), kDialogBox).sprite = DialogIcon(engine, kIconRingMask);
  // 190 wide on a 230 wide disc, which leaves a band of 20 all round for the ring.
  GameObject& faceObject = Rect(revive, "Face", kCentre, {190, 190});
  ui::Image& face = AddImage(faceObject, kGo);
  face.sprite = DialogIcon(engine, kIconDisc);
  // The press feedback goes to the green face rather than to the dark disc that receives the
  // press.
  press.targetGraphic = &face;
  Picture(faceObject, "IconKey", KeyIcon(engine), {96, 96}, {0, 22});
  message.textKey = &Label(faceObject, "TextKey", {120, 60}, {0, -46}, 44);

  // A separate count of the keys owned, below the button; the number on the button's face is the
  // price.
  GameObject& owned = Rect(box, "TotalKey", kCentre, {240, 56}, {0, -170});
  skin::Round(AddImage(owned, kWell), 20);
  Picture(owned, "IconKey", KeyIcon(engine), {52, 52}, {-60, 0});
  message.totalTextKey = &Label(owned, "TextTotalKey", {110, 48}, {30, 0}, 32);
  MakeDialog(dialog);
  return dialog;
}

GameObject& BuildBuyKeys(GameObject& canvas, PageMainGame& page) {
  Engine& engine = canvas.engine();
  GameObject& dialog = Backdrop(canvas, "MesNotEnoughKey", kDialogDim);
  dialog.AddComponent<MessageBuyKeys>();
  GameObject& box = Box(dialog, {420, 380});
  Picture(box, "IconKey", KeyIcon(engine), {110, 110}, {0, 110});
  // The page holds this dialog's texts, so the page must outlive any code that updates them, and
  // MessageBuyKeys itself is given none here.
  page.textNeedKeys = &Label(box, "TextNeedKeys", {380, 60}, {0, 25}, skin::kTitle);
  GameObject& owned = Rect(box, "TotalKey", kCentre, {220, 56}, {0, -45});
  skin::Round(AddImage(owned, kWell), 20);
  Picture(owned, "IconKey", KeyIcon(engine), {48, 48}, {-55, 0});
  page.textTotalKeySave = &Label(owned, "TextTotalKeySave", {100, 48}, {30, 0}, 30);
  // Both buttons are 180 wide with centres at -96 and 96, which leaves a gap of 12 between them.
  GameObject& apply = Button(box, "ButtonApply", {180, 70}, {-96, -130}, kGo, dialog, "ButtonApply");
  page.textButApply = &Label(apply, "Text", {164, 60}, {0, 0}, 28);
  GameObject& cancel = Button(box, "ButtonCancel", {180, 70}, {96, -130}, kQuiet, dialog, "ButtonCancel");
  page.textButCancel = &Label(cancel, "Text", {164, 60}, {0, 0}, 28);
  MakeDialog(dialog);
  return dialog;
}

GameObject& BuildBonusFirst(GameObject& canvas, PageMainGame& page) {
  GameObject& dialog = Backdrop(canvas, "MesBonusFirst", kDialogDim);
  dialog.AddComponent<MessageBonusFirst>();
  GameObject& box = Box(dialog, {420, 420});
  page.textTitleBonusFirst = &Label(box, "TextTitle", {380, 64}, {0, 160}, 38);
  GameObject& content = Rect(box, "TextContent", kCentre, {360, 200}, {0, 20});
  // Unlike the labels, this text keeps its wrapping, since it holds a paragraph; it may shrink to
  // size 14 to fit the box.
  ui::Text& body = AddText(content, "", skin::kHeading, kWhite);
  body.bestFit = true;
  body.minSize = 14;
  page.textContentBonusFirst = &body;
  GameObject& close = Button(box, "ButtonClose", {240, 76}, {0, -150}, kGo, dialog, "ButtonCloseBox");
  page.textButtonBonusFirst = &Label(close, "Text", {220, 64}, {0, 0}, 32);
  MakeDialog(dialog);
  return dialog;
}

GameObject& BuildPause(GameObject& canvas, GameObject& countdown) {
  Engine& engine = canvas.engine();
  GameObject& dialog = Backdrop(canvas, "MesPauseGame", kDialogDim);
  auto& message = dialog.AddComponent<MessagePauseGame>();
  // The pause dialog gets the countdown object and the name of the number's template, so resuming
  // can go through the countdown.
  message.countTimeResume = &countdown;
  message.effectCount = kCountEffectTemplate;
  GameObject& box = Box(dialog, {380, 420});
  message.textTitle = &Label(box, "TextTitle", {340, 70}, {0, 150}, 46);
  GameObject& resume = Button(box, "ButtonResume", {150, 150}, {0, 20}, kGo, dialog, "ButtonCloseClick");
  // Set after Button has styled the face, so the disc replaces the rounded shape.
  resume.GetComponent<ui::Image>()->sprite = DialogIcon(engine, kIconDisc);
  Picture(resume, "Icon", DialogIcon(engine, kIconPlay), {84, 84}, {6, 0});
  GameObject& home = Button(box, "ButtonHome", {260, 76}, {0, -140}, kHome, dialog, "ButtonHomeClick");
  Picture(home, "Icon", DialogIcon(engine, kIconHome), {46, 46}, {-90, 0});
  message.textGoHome = &Label(home, "Text", {170, 62}, {24, 0}, 32);
  MakeDialog(dialog);
  return dialog;
}

// The number of the resume countdown: it pops in once a second on unscaled time (game time is
// stopped) and counts down at the end of each pop.
void RegisterCountEffect(Engine& engine) {
  // The templates belong to the engine, so a second build of the dialogs on the same engine keeps
  // the first registration.
  if (engine.HasTemplate(kCountEffectTemplate)) return;
  // One pass lasts a second: the number shrinks from 1.8 times its size to normal in 0.35 seconds,
  // fades in during the first 0.2 and then stands still. The event sits at 0.999, just inside the
  // end, so it belongs to the pass that is finishing and comes once in each.
  auto clip = anim::ClipBuilder("CountPop", 1.0f)
                  .Loop()
                  .Tween("", anim::Property::Scale, Vec3(1.8f), Vec3(1.0f), 0.0f, 0.35f)
                  .Tween("", anim::Property::Alpha, 0.0f, 1.0f, 0.0f, 0.2f)
                  .Event(0.999f, "UpdateValueCount")
                  .Build();
  auto controller = std::make_shared<anim::AnimatorController>();
  controller->AddState("Count", clip);
  // The lambda holds its own shared pointer to the controller, so the controller lives as long as
  // the template, and every number made from it uses the same one.
  engine.RegisterTemplate(kCountEffectTemplate, [controller](Engine& e, GameObject* parent) -> GameObject& {
    GameObject& effect = e.CreateObject(UpdateCountTime::kEffectName, parent);
    effect.AddComponent<ui::RectTransform>().Place(kCentre, {240, 240});
    ui::Text& number = AddText(effect, "", 140, kWhite);
    number.wrap = false;
    number.bestFit = true;  // the Arabic font's digits stand taller
    number.minSize = 60;
    auto& count = effect.AddComponent<UpdateCountTime>();
    // The component changes the number through this pointer, so the text has to be created first.
    count.myText = &number;
    auto& animator = effect.AddComponent<anim::Animator>();
    animator.useUnscaledTime = true;
    animator.SetController(controller);
    return effect;
  });
}

GameObject& BuildCountdown(GameObject& canvas) {
  RegisterCountEffect(canvas.engine());
  // A lighter dim than the other dialogs use, so the run can be seen while the count goes on;
  // presses are still blocked.
  GameObject& dialog = Backdrop(canvas, "MesCountTime", kLightDim);
  auto& message = dialog.AddComponent<MessageTimeCount>();
  // Only the template's name is stored: the number is not part of this dialog as built here, and
  // MessageTimeCount can create it when needed.
  message.effectTimeShow = kCountEffectTemplate;
  message.textStartIn = &Label(dialog, "TextStartIn", {420, 70}, {0, 110}, 44);
  // This dialog has no "Box", so the animation has to be pointed at the label instead.
  MakeDialog(dialog, "TextStartIn");
  return dialog;
}

}  // namespace

void BuildRunDialogs(GameObject& canvas, PageMainGame& page) {
  page.mesSaveMeBox = &BuildSaveMe(canvas);
  page.mesNotEnoughKey = &BuildBuyKeys(canvas, page);
  page.bonusFirstBox = &BuildBonusFirst(canvas, page);
  // Must come before the pause dialog, because the next line dereferences page.mesCountTime.
  page.mesCountTime = &BuildCountdown(canvas);
  page.mesPauseGame = &BuildPause(canvas, *page.mesCountTime);
}

}  // namespace qm::content
