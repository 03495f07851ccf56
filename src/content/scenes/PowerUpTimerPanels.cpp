/*
 * Builds the stack of power-up timers in the HUD: a scaled container with a floor and walls for
 * two columns, and one hidden timer template for each column. Each template carries a HudStackBody
 * of the slot's size, which is slightly larger than the drawn panel and so keeps a gap between
 * stacked timers. The container and templates are reached through Modules, so AddPowerUpTimers
 * must run before anything there uses them.
 */
#include "content/scenes/PowerUpTimerPanels.h"

#include "content/scenes/SceneUi.h"
#include "content/skin/InterfaceSkin.h"
#include "engine/anim/DialogController.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Modules.h"
#include "game/ui/HudStack.h"
#include "game/ui/PanelShowUseItem.h"

namespace qm::content {

namespace {

// A timer in the container's units: the box it takes in its column and the panel drawn in it.
constexpr Vec2 kSlotBox{240.0f, 60.0f};
constexpr Vec2 kPanelSize{228.0f, 52.0f};
// The two columns (Modules::TimerSlotPosition puts timer centres at x -490 and 250) fill the
// screen's width less a margin at this scale.
constexpr float kContainerScale = 0.47f;
constexpr float kScreenMargin = 10.0f;
constexpr float kReferenceWidth = 480.0f;
constexpr float kAboveScreenBottom = 150.0f;
constexpr float kWallThickness = 10.0f;
constexpr float kWallHeight = 2000.0f;

constexpr Color kBackColour{0.07f, 0.1f, 0.18f, 0.72f};
constexpr Color kTrackColour{1.0f, 1.0f, 1.0f, 0.18f};
constexpr Color kBarColour{0.35f, 0.9f, 0.45f, 1.0f};

GameObject& TimerTemplate(Engine& engine, GameObject& holder, const char* name, bool iconOnLeft) {
  GameObject& panel = MakeRect(engine, name, holder, {0.5f, 0.5f}, kPanelSize);
  skin::Panel(panel, kBackColour, skin::kRadius, skin::Depth::Raised);
  const float side = iconOnLeft ? -1.0f : 1.0f;
  // The panel's half width is 114, so the icon's centre lies 86 from the middle; the 150 wide bar,
  // shifted 22 the other way, then leaves a gap of 10 to the icon.
  const float iconX = side * (kPanelSize.x / 2.0f - 28.0f);
  GameObject& icon = MakeRect(engine, "Icon", panel, {0.5f, 0.5f}, {46, 46}, {iconX, 0});
  AddImage(icon, Color(1, 1, 1, 1)).preserveAspect = true;
  const float barX = -side * 22.0f;
  GameObject& track = MakeRect(engine, "RunTimeBack", panel, {0.5f, 0.5f}, {150, 16}, {barX, -6});
  skin::Round(AddImage(track, kTrackColour), 4.0f);
  GameObject& bar = MakeRect(engine, "RunTime", panel, {0.5f, 0.5f}, {150, 16}, {barX, -6});
  ui::Image& fill = AddImage(bar, kBarColour);
  fill.type = ui::Image::Type::Filled;
  fill.fillMethod = ui::Image::FillMethod::Horizontal;
  // The fill is anchored at the icon's end, so a partly filled bar touches the icon side in both
  // columns.
  fill.fillOrigin = iconOnLeft ? ui::Image::kOriginLeft : ui::Image::kOriginRight;
  GameObject& number = MakeRect(engine, "Number", panel, {0.5f, 0.5f}, {150, 24}, {barX, 14});
  AddText(number, "", 22, Color(1, 1, 1, 1));
  panel.AddComponent<HudStackBody>().size = kSlotBox;
  // Pops in on "TriOpen" and fades out on "TriClose"; the timer destroys itself after that.
  anim::DialogAnimation style;
  style.closeEvents.clear();
  anim::DialogController::Attach(panel, style);
  panel.SetActive(false);
  return panel;
}

}  // namespace

GameObject& AddPowerUpTimers(Engine& engine, GameObject& page) {
  const float leftEdge = Modules::TimerSlotPosition(0).x - kSlotBox.x / 2.0f;
  // Puts the left column's edge kScreenMargin from the screen's left. With a slot centre of -490
  // the edge is -610, so x is 10 + 286.7 - 240 = 56.7.
  const float x = kScreenMargin - leftEdge * kContainerScale - kReferenceWidth / 2.0f;
  GameObject& container = MakeRect(engine, "ContainMesItems", page, {0.5f, 0.0f}, {0, 0}, {x, kAboveScreenBottom});
  container.transform().SetLocalScale(Vec3(kContainerScale, kContainerScale, 1.0f));
  auto& stack = container.AddComponent<HudStack>();
  // A timer resting on the floor has its centre at y 0.
  stack.floorY = -kSlotBox.y / 2.0f;
  stack.box.linearDamping = 2.0f;
  for (int column = 0; column < 2; ++column) {
    const float centre = Modules::TimerSlotPosition(column).x;
    // Two walls enclose each column, their inner faces exactly one slot apart: for a centre of
    // -490 they stand at -615 and -365, with faces at -610 and -370.
    for (float side : {-1.0f, 1.0f})
      stack.walls.push_back(
          {{centre + side * (kSlotBox.x + kWallThickness) / 2.0f, kWallHeight / 2.0f}, {kWallThickness, kWallHeight}});
  }
  // The inactive holder keeps the templates out of sight, whatever their own active state.
  GameObject& templates = engine.CreateObject("TimerTemplates", &page);
  templates.SetActive(false);
  Modules::containMesItems = &container;
  Modules::panelShowEatItemsLeft = &TimerTemplate(engine, templates, "PanelShowEatItemsLeft", true);
  Modules::panelShowEatItemsRight = &TimerTemplate(engine, templates, "PanelShowEatItemsRight", false);
  return container;
}

}  // namespace qm::content
