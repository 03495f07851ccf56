#include "content/Content.h"

#include "content/scenes/MainScene.h"
#include "content/scenes/StartScene.h"
#include "game/core/ModulesFields.h"

namespace qm::content {

void RegisterContent(Engine& engine) {
  ModulesFields::RegisterScriptCommands();
  engine.RegisterScene(kStartScene, BuildStartScene);
  engine.RegisterScene(kMainScene, BuildMainScene);
}

}  // namespace qm::content
