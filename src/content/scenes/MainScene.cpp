#include "content/scenes/MainScene.h"

#include "content/runner/RunnerScene.h"
#include "content/scenes/LanguageListDialog.h"
#include "content/scenes/SceneUi.h"
#include "content/scenes/TransitionPanel.h"
#include "content/tracks/TrackBuilder.h"
#include "game/core/CheckActiveMain.h"
#include "game/ui/MenuTapToPlay.h"

namespace qm::content {

void BuildMainScene(Engine& engine) {
  GameObject& root = engine.CreateObject("MainGame");
  tracks::BuildTrackInMainScene(engine, &root);
  GameObject& canvas = MakeCanvas(engine, "UI", 0, &root);
  GameObject& page = MakeStretched(engine, "ContainMainGame", canvas);
  page.AddComponent<CheckActiveMain>();
  AddLanguageList(engine, page, canvas);
  BuildRunInput(engine, page);
  PlaceRunner(engine, root);
  MenuTapToPlay::AddTo(root, {page.FindChild("LanguageEntry")});
  GameObject& panelCanvas = MakeCanvas(engine, "EffectCanvas", 10, &root);
  MakeTransitionPanel(engine, panelCanvas, true);
}

}  // namespace qm::content
