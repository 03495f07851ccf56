/*
 * Wires run steering to the page's touch area, and builds the selected character, publishes it in
 * Modules::mainCharacter and hands its HeroController the chosen board template.
 */
#include "content/runner/RunnerScene.h"

#include "content/characters/Characters.h"
#include "content/runner/RunnerTemplates.h"
#include "content/scenes/SceneUi.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TouchArea.h"
#include "game/core/Modules.h"
#include "game/runner/HeroController.h"
#include "game/runner/SkisController.h"
#include "game/ui/PageMainGame.h"

namespace qm::content {

GameObject& BuildRunInput(Engine& engine, GameObject& containMainGame) {
  GameObject& area = MakeStretched(engine, "TouchArea", containMainGame);
  area.AddComponent<ui::EmptyGraphic>();
  auto& touch = area.AddComponent<ui::TouchArea>();
  area.transform().SetAsFirstSibling();
  GameObject& cam = engine.CreateObject("CamContent", &containMainGame);
  auto& page = cam.AddComponent<PageMainGame>();
  page.touchArea = &touch;
  return cam;
}

GameObject& PlaceRunner(Engine& engine, GameObject& parent) {
  int index = CharacterIndexById(Modules::codeHeroUse);
  // BuildRunner throws std::out_of_range for a bad index, so the negative index of an unknown code
  // becomes 0 first.
  if (index < 0) index = 0;
  GameObject& runner = BuildRunner(engine, index, &parent);
  // The root's origin is at the feet: with a terrain height of 0 they start at 0.3, just above the
  // ground.
  runner.transform().SetPosition({0.0f, Modules::pointHeroTerrain + 0.3f, 0.0f});
  Modules::mainCharacter = &runner;
  if (auto* hero = runner.GetComponent<HeroController>()) hero->mySkis = SelectedSkisTemplate();
  if (auto* hero = runner.GetComponent<HeroController>()) hero->CallAniMenu(hero->aniActionMenu, 1.0f, true);
  return runner;
}

}  // namespace qm::content
