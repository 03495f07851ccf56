#include "content/Content.h"

#include "engine/core/EventLog.h"

namespace qm::content {

namespace {

// Start scene until the loader arrives: says that it ran.
class StartSceneMarker : public ComponentOf<StartSceneMarker> {
 public:
  void Start() override { EventLog::Emit("start_scene", {{"status", "running"}}); }
};

void BuildStartScene(Engine& engine) {
  GameObject& root = engine.CreateObject("StartScene");
  root.AddComponent<StartSceneMarker>();
}

}  // namespace

void RegisterContent(Engine& engine) { engine.RegisterScene(kStartScene, BuildStartScene); }

}  // namespace qm::content
