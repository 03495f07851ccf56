#include "content/Content.h"

#include "content/TextSamplePage.h"
#include "content/models/track/PickupModels.h"
#include "content/pages/MenuPages.h"
#include "content/runner/Chaser.h"
#include "content/runner/Hoverboards.h"
#include "content/runner/RunnerTemplates.h"
#include "content/scenes/MainScene.h"
#include "content/scenes/PickupPlacer.h"
#include "content/scenes/StartScene.h"
#include "content/tracks/TrackBuilder.h"
#include "engine/ui/UiSystem.h"
#include "game/core/ModulesFields.h"
#include "game/services/ADSController.h"

namespace qm::content {

void RegisterContent(Engine& engine) {
  // The UI system registers its script commands (`click`) when it starts: it must be up before a
  // script is read, and no system may be added from inside a frame.
  ui::UiSystem::Of(engine);
  ModulesFields::RegisterScriptCommands();
  ADSController::RegisterScriptCommands();
  tracks::RegisterTracks(engine);
  RegisterRunnerTemplates(engine);
  models::RegisterPickupTemplates(engine);
  RegisterChaserTemplates(engine);
  RegisterBoardTemplates(engine);
  engine.RegisterScene(kStartScene, BuildStartScene);
  engine.RegisterScene(kMainScene, BuildMainScene);
  RegisterTextSamplePage();
  RegisterPageCommand();
  RegisterPickupPlacer();
}

}  // namespace qm::content
