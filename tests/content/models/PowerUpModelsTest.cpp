// The power-up models on every character: taken in a run, each sits on its bone, drawn, with the
// magnet's pull on the magnet and the sneakers; a revive takes them all off again.
#include <gtest/gtest.h>

#include <string>

#include "content/characters/Characters.h"
#include "content/models/PowerUpModels.h"
#include "content/runner/RunnerTemplates.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Modules.h"
#include "game/runner/HeroController.h"
#include "game/runner/MagnetController.h"

namespace qm::content {
namespace {

// Takes power-ups through HeroController::RunFunctionItem on each character's runner, then finds
// the models by name below the runner and checks which bone holds them. The models come from
// hidden templates that AddPowerUpModels leaves in static fields of Modules. Those fields outlive
// a test, so the constructor resets them before adding the templates and the destructor resets
// them again, while the engine member still exists.
class PowerUpModelsTest : public ::testing::Test {
 protected:
  PowerUpModelsTest() {
    engine.MakeCurrent();
    Modules::ResetToDefaults();
    PhysicsWorld::Of(engine);
    AddPowerUpModels(engine, engine.CreateObject("Scene"));
  }
  ~PowerUpModelsTest() override { Modules::ResetToDefaults(); }
  Engine engine;
};

TEST_F(PowerUpModelsTest, EveryCharacterWearsEachPowerUpOnItsBone) {
  struct Worn {
    const char* name;
    const char* bone;
  };
  const Worn worn[] = {{"ShoeLeft", "FootL"}, {"ShoeRight", "FootR"}, {"Magnet", "HandR"}, {"Rocket", "Back"}};
  for (int i = 0; i < kCharacterCount; ++i) {
    SCOPED_TRACE(std::string(CharacterProfiles()[static_cast<size_t>(i)].name));
    GameObject& runner = BuildRunner(engine, i, nullptr);
    auto* hero = runner.GetComponent<HeroController>();
    // The runner becomes the main character of a game in play before its first frame, so its
    // components start under the conditions of a run.
    Modules::mainCharacter = &runner;
    Modules::statusGame = StatusGame::play;
    engine.Frame(0.02);
    for (TypeItems kind : {TypeItems::sneaker, TypeItems::magnet, TypeItems::jetpack})
      hero->RunFunctionItem(kind, 0.0f, false);
    for (const Worn& w : worn) {
      GameObject* model = runner.FindDescendant(w.name);
      ASSERT_NE(model, nullptr) << w.name;
      EXPECT_EQ(model->transform().parent()->gameObject().name(), w.bone) << w.name;
      EXPECT_TRUE(model->activeInHierarchy()) << w.name;
      EXPECT_NE(model->GetComponent<MeshRenderer>(), nullptr) << w.name;
    }
    ASSERT_NE(runner.FindDescendant("Magnet")->GetComponent<MagnetController>(), nullptr);
    EXPECT_EQ(runner.FindDescendant("Magnet")->GetComponent<MagnetController>()->typeMagnet, TypeMagnet::magnet);
    // Magnet and shoe both carry a MagnetController; only typeMagnet tells the two pulls apart, so
    // finding the component is not enough.
    EXPECT_EQ(runner.FindDescendant("ShoeLeft")->GetComponent<MagnetController>()->typeMagnet, TypeMagnet::sneaker);
    // The head start takes over the jetpack's flight: its model replaces the jetpack.
    hero->RunFunctionItem(TypeItems::hoverbike, 0.0f, true);
    engine.Frame(0.02);
    EXPECT_EQ(runner.FindDescendant("Rocket"), nullptr);
    ASSERT_NE(runner.FindDescendant("Cable"), nullptr);
    EXPECT_EQ(runner.FindDescendant("Cable")->transform().parent()->gameObject().name(), "Board");
    hero->ResetItemUse();
    engine.Frame(0.02);
    for (const char* name : {"ShoeLeft", "ShoeRight", "Magnet", "Rocket", "Cable"})
      EXPECT_EQ(runner.FindDescendant(name), nullptr) << name;
    // The flags are static and would carry over to the next character in the loop. They are
    // cleared here by hand, because a full reset of Modules happens only between tests.
    Modules::useRocket = Modules::useCable = Modules::usePower = Modules::useMagnet = false;
    engine.Destroy(runner);
    engine.Frame(0.02);
  }
}

TEST_F(PowerUpModelsTest, TheTemplatesAreHiddenAndRegistered) {
  // Pointers to the fields, not copies, so the loop reads what Modules holds now. A field that was
  // never filled stops the test before it is dereferenced.
  for (const Ref<GameObject>* model : {&Modules::itemShoeLeft, &Modules::itemShoeRight, &Modules::itemMagnet,
                                       &Modules::itemRocket, &Modules::itemCable}) {
    ASSERT_TRUE(*model);
    EXPECT_FALSE((*model)->activeInHierarchy()) << (*model)->name();
  }
}

}  // namespace
}  // namespace qm::content
