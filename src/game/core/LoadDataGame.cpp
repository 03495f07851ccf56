#include "game/core/LoadDataGame.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "game/core/Modules.h"
#include "game/core/ProfileKeys.h"
#include "game/core/SaveLoadData.h"

namespace qm {

void LoadDataGame::Awake() {
  Application::sleepTimeout = SleepTimeout::SystemSetting;
  engine().time().timeScale = 1.0f;

  Platform& platform = Platform::Current();
  SaveLoadData::ResetKey();
  Modules::ApplySettings(platform.settings());

  Modules::totalUseGame = SaveLoadData::LoadInt(profile_key::kSaveTotalUseGame, 0);
  if (Modules::totalUseGame == 0) {
    // Both timed rewards count their cool-down from the very first launch.
    Modules::SaveNewDateTime(profile_key::kGetSkis);
    Modules::SaveNewDateTime(profile_key::kGetKey);
  }
  // An edited counter below zero counts as no launch; the counter never passes its cap.
  Modules::totalUseGame = std::clamp(Modules::totalUseGame, 0, kMaxLaunchCount - 1) + 1;
  Modules::SaveTotalUseGame();

  Modules::LoadDataSave();
  Modules::listResources = listResources;
}

}  // namespace qm
