/*
 * Builds the hidden save notice on a canvas of its own and hands its panel and text to the
 * ProfileSaveNotice component there; the canvas is kept when scenes change.
 */
#include "content/scenes/SaveNoticePanel.h"

#include "content/scenes/SceneUi.h"
#include "content/skin/InterfaceSkin.h"
#include "engine/ui/Canvas.h"
#include "game/core/ProfileSaveNotice.h"

namespace qm::content {

GameObject& BuildSaveNotice(Engine& engine) {
  GameObject& canvas = MakeCanvas(engine, "SaveNotice", kSaveNoticeSortingOrder);
  engine.DontDestroyOnLoad(canvas);
  GameObject& panel = MakeRect(engine, "Panel", canvas, {0.5f, 0.9f}, {440, 96});
  skin::Panel(panel, Color(0.45f, 0.08f, 0.08f, 0.92f), skin::kRadius, skin::Depth::Floating);
  // The notice informs; a swipe or a button under it still works.
  panel.AddComponent<ui::CanvasGroup>().blocksRaycasts = false;
  GameObject& line = MakeRect(engine, "Text", panel, {0.5f, 0.5f}, {412, 84});
  ui::Text& text = AddText(line, "", 20, Color(1, 1, 1, 1));
  text.alignment = ui::TextAnchor::MiddleCenter;
  text.bestFit = true;
  // Only the panel is hidden: the component goes on the canvas, which stays active, so it is not
  // switched off together with what it shows.
  panel.SetActive(false);
  auto& notice = canvas.AddComponent<ProfileSaveNotice>();
  notice.panel = &panel;
  notice.message = &text;
  return canvas;
}

}  // namespace qm::content
