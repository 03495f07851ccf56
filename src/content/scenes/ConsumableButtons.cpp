#include "content/scenes/ConsumableButtons.h"

#include "content/skin/InterfaceSkin.h"
#include "content/icons/DialogIcons.h"
#include "content/icons/ItemIcons.h"
#include "content/scenes/MainPageLayout.h"
#include "content/scenes/SceneUi.h"
#include "engine/anim/DialogController.h"
#include "engine/ui/Button.h"
#include "engine/ui/IconLibrary.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/ButtonItemBuy.h"
#include "game/ui/HudStack.h"

namespace qm::content {

namespace {

// A button's place in the column is a slot of the distance between the two buttons' places, so
// a button that falls lands exactly where the lower one stood.
constexpr Vec2 kButtonSize{100.0f, 100.0f};
constexpr Vec2 kSlot{kButtonSize.x, PageMainGame::kSecondItemButtonY - PageMainGame::kFirstItemButtonY};
constexpr float kCorner = 24.0f;
constexpr float kWallThickness = 10.0f;
constexpr float kWallHeight = 2000.0f;
constexpr Vec2 kBadgeSize{44.0f, 36.0f};

constexpr Color kPlate{0.06f, 0.10f, 0.20f, 0.78f};  // as the HUD's other plates
constexpr Color kPlateRim{0.98f, 0.78f, 0.22f, 1.0f};
constexpr Color kBadge{0.90f, 0.20f, 0.22f, 1.0f};
constexpr Color kLockCover{0.0f, 0.0f, 0.0f, 0.55f};
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// The stack boxes stand on the Transform's position, the button's pivot (its bottom-left corner):
// the box is the slot around that point, the floor half a slot below the column's bottom.
void MakeColumn(GameObject& column) {
  auto& stack = column.AddComponent<HudStack>();
  stack.floorY = PageMainGame::kFirstItemButtonY - kSlot.y / 2.0f;
  stack.box.linearDamping = 2.0f;
  for (float side : {-1.0f, 1.0f})
    stack.walls.push_back(
        {{side * (kSlot.x + kWallThickness) / 2.0f, kWallHeight / 2.0f}, {kWallThickness, kWallHeight}});
}

GameObject& ButtonTemplate(Engine& engine, GameObject& holder) {
  GameObject& button = MakeRect(engine, "PanelShowBuyItems", holder, {0, 0}, kButtonSize);
  ui::Image& rim = skin::Panel(button, kPlateRim, kCorner, skin::Depth::Raised);
  rim.raycastTarget = true;
  GameObject& face = MakeRect(engine, "Face", button, {0.5f, 0.5f}, kButtonSize - Vec2(6.0f));
  skin::Round(AddImage(face, kPlate), kCorner - 3.0f);
  auto& press = button.AddComponent<ui::Button>();
  press.targetGraphic = &rim;
  press.onClick.AddMessage(button, "ClickButton");
  GameObject& icon = MakeRect(engine, "Icon", button, {0.5f, 0.5f}, {70, 70});
  AddImage(icon, kWhite).preserveAspect = true;

  GameObject& badge = MakeRect(engine, "Badge", button, {1, 1}, kBadgeSize, {6, 6});
  skin::Panel(badge, kBadge, kBadgeSize.y / 2.0f, skin::Depth::Raised);
  GameObject& number = MakeRect(engine, "Number", button, {1, 1}, kBadgeSize, {6, 6});
  ui::Text& count = AddText(number, "0", 24, kWhite);
  count.wrap = false;
  count.bestFit = true;
  count.minSize = 12;

  GameObject& lock = MakeStretched(engine, "IconLock", button);
  skin::Round(AddImage(lock, kLockCover), kCorner);
  GameObject& padlock = MakeRect(engine, "Padlock", lock, {0.5f, 0.5f}, {48, 48});
  AddImage(padlock, kWhite).sprite = DialogIcon(engine, kIconLock);
  lock.SetActive(false);

  button.AddComponent<ButtonItemBuy>();
  button.AddComponent<HudStackBody>().size = kSlot;
  // Pops in on "TriOpen"; the closing's end frees its place (AddForeDown hides the button).
  anim::DialogAnimation style;
  style.closeEvents = {"AddForeDown"};
  anim::DialogController::Attach(button, style);
  button.SetActive(false);
  return button;
}

}  // namespace

void AddConsumableButtons(Engine& engine, PageMainGame& page) {
  GameObject* column = page.containButtonBuy.get();
  if (!column) return;
  MakeColumn(*column);
  GameObject& holder = engine.CreateObject("ItemButtonTemplates", &page.gameObject());
  holder.SetActive(false);
  page.panelShowBuyItems = &ButtonTemplate(engine, holder);
  if (GameObject* guide = page.panelGameGuide.get())
    if (GameObject* icon = guide->FindChild("IconItemBuy"))
      if (auto* image = icon->GetComponent<ui::Image>())
        image->sprite = ui::IconLibrary::Of(engine).Find(ItemIconName(TypeItems::headStart));
}

}  // namespace qm::content
