#include "content/scenes/MainScene.h"

#include "content/missions/MissionDialogs.h"
#include "content/models/PowerUpModels.h"
#include "content/pages/MenuPages.h"
#include "content/runner/Chaser.h"
#include "content/runner/Hoverboards.h"
#include "content/runner/RunnerScene.h"
#include "content/scenes/BonusRoadPanel.h"
#include "content/scenes/ConsumableButtons.h"
#include "content/scenes/MainPageLayout.h"
#include "content/scenes/MenuDialogs.h"
#include "content/scenes/PowerUpTimerPanels.h"
#include "content/scenes/RaceDialogs.h"
#include "content/scenes/RunDialogs.h"
#include "content/scenes/RunFeedbackPanels.h"
#include "content/scenes/SceneMoods.h"
#include "content/scenes/SceneUi.h"
#include "content/scenes/TransitionPanel.h"
#include "content/tracks/TrackBuilder.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "game/core/CheckActiveMain.h"
#include "game/core/Modules.h"
#include "game/online/GetCountryPlayer.h"
#include "game/text/MessageListLanguage.h"

namespace qm::content {

namespace {

// Sky and distance haze of the run: the far track and the city fade into the horizon colour. The
// sun and the colours of both come from the mood of the track's scene (SceneMoods.h).
void SetRunAmbience(Engine& engine) {
  RenderSettings& rs = Renderer::Of(engine).settings();
  rs.skybox = MakeSkyMaterial();
  rs.fog = true;
  rs.fogColor = rs.skybox->GetColor("_HorizonColor");
  rs.fogStartDistance = 70.0f;
  rs.fogEndDistance = 220.0f;
}

// The run's feedback objects, registered in the global state where the run's code looks for them.
void AddRunFeedback(Engine& engine, GameObject& root, GameObject& page) {
  const RunFeedbackPanels panels = BuildRunFeedbackPanels(engine, page, root);
  Modules::panelEffectAddPoint = panels.panelEffectAddPoint;
  Modules::containEffectAddPoint = panels.containEffectAddPoint;
  Modules::panelTextEffectWinLose = panels.panelTextEffectWinLose;
  Modules::panelTextEffectBonus = panels.panelTextEffectBonus;
  Modules::panelCrackGlass = panels.panelCrackGlass;
  Modules::parReborn = panels.parReborn;
}

// The language list (made with the menu's dialogs) relabels the pause dialog.
void LinkPauseToLanguageList(MainPageScene& scene) {
  if (auto* languages = scene.dialogs.GetComponentInChildren<MessageListLanguage>(true))
    languages->pauseBox = scene.page.mesPauseGame;
}

}  // namespace

void BuildMainScene(Engine& engine) {
  SetRunAmbience(engine);
  GameObject& root = engine.CreateObject("MainGame");
  GameObject& camera = tracks::BuildTrackInMainScene(engine, &root);
  engine.CreateObject("Sun", &root).AddComponent<Light>();
  camera.AddComponent<SceneMoodController>();
  MainPageScene scene = BuildMainPage(engine, root);
  scene.container.AddComponent<CheckActiveMain>();
  ProvideBoardTemplates(engine);
  AddMissionBanners(engine, scene.container);
  GameObject& runner = PlaceRunner(engine, root);
  SetMenuChaserAndCar(scene.page);
  AddPowerUpModels(engine, root);
  if (GameObject* camera = root.FindDescendant("Main Camera")) AddPowerUpEffects(engine, runner, *camera);
  AddPowerUpTimers(engine, scene.container);
  AddConsumableButtons(engine, scene.page);
  AddRunFeedback(engine, root, scene.container);
  AddMenuPages(engine, root);
  AddMissionDialogs(engine, scene.page.gameObject(), scene.canvas);
  BuildRunDialogs(scene.dialogs, scene.page);
  GameObject& panelCanvas = MakeCanvas(engine, "EffectCanvas", 10, &root);
  MakeTransitionPanel(engine, panelCanvas, true);
  AddBonusRoadPanel(engine, panelCanvas);
  // In the main scene, which lives for the whole game: the location routine may take 20 s.
  engine.CreateObject("GetCountryPlayer", &root).AddComponent<GetCountryPlayer>();
  AddMenuDialogs(engine, scene, root);
  AddRaceObjects(engine, scene, root);
  LinkPauseToLanguageList(scene);
}

}  // namespace qm::content
