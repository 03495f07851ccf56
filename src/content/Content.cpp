#include "content/Content.h"

#include "content/DemoPage.h"
#include "content/DemoScene.h"
#include "content/TextSamplePage.h"
#include "content/runner/RunnerTemplates.h"
#include "content/scenes/MainScene.h"
#include "content/scenes/StartScene.h"
#include "content/tracks/TrackBuilder.h"
#include "game/core/ModulesFields.h"
#include "game/services/ADSController.h"

namespace qm::content {

void RegisterContent(Engine& engine) {
  ModulesFields::RegisterScriptCommands();
  ADSController::RegisterScriptCommands();
  tracks::RegisterTracks(engine);
  RegisterRunnerTemplates(engine);
  engine.RegisterScene(kStartScene, BuildStartScene);
  engine.RegisterScene(kMainScene, BuildMainScene);
  RegisterDemoPage(engine);
  RegisterDemoScene(engine);
  RegisterTextSamplePage();
}

}  // namespace qm::content
