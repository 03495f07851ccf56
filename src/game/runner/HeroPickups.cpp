// The runner's pickups and the power-up models it carries.
#include "engine/ui/Text.h"
#include "game/core/Modules.h"
#include "game/runner/HeroController.h"
#include "game/runner/HeroTuning.h"

namespace qm {

using namespace hero;

namespace {

// Every model a power-up attaches to the runner, by the name it is attached under.
constexpr const char* kPowerUpModels[] = {"Skis", "ShoeLeft", "ShoeRight", "Magnet", "Rocket", "Parasol", "Cable"};

}  // namespace

void HeroController::ResetItemUse() {
  if (GameObject* runner = Modules::mainCharacter.get())
    for (const char* name : kPowerUpModels) Modules::RemoveModelUseItem(*runner, name);
  skisNow.reset();
  if (Modules::useXPoint) {
    Modules::xPointPlayer = Modules::xPointPlayer - Modules::numberXpoint;
    if (GameObject* text = Modules::textXPointPlay.get())
      if (auto* t = text->GetComponent<ui::Text>()) t->SetText("x" + std::to_string(Modules::xPointPlayer));
  }
}

}  // namespace qm
