#pragma once
// A small track built in code: segment templates with obstacles, alternatives and coins, a pool
// that builds them one per physics step, and a camera with the chain generator.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/core/Modules.h"
#include "game/world/BarrierController.h"
#include "game/world/BarrierInformation.h"
#include "game/world/CreatePoolTerrains.h"
#include "game/world/TerrainController.h"
#include "game/world/TerrainInformation.h"

namespace qm::test {

struct SegmentDef {
  std::string code;
  float length = 20.0f;
  std::vector<std::string> variants{};
  int percentRan = 0;
  bool supportMenu = true;
  int barriers = 1;      // obstacles in containDisplays, spread along the segment
  int alternatives = 0;  // objects in containInsteads
  int coins = 0;         // coins in one group under coinDisplays
  bool twoSide = false;
};

class TrackFixture : public ::testing::Test {
 protected:
  Engine engine;
  GameObject* pool = nullptr;
  CreatePoolTerrains* builder = nullptr;
  TerrainController* terrain = nullptr;
  GameObject* scoreText = nullptr;

  TrackFixture() { engine.MakeCurrent(); }

  void SetUp() override {
    Modules::ResetToDefaults();
    Modules::gameGuide = "NO";
  }
  void TearDown() override { Modules::ResetToDefaults(); }

  // Registers a template for the segment; its contents are children named Barrier0.., Alt0..,
  // Coins/Coin0...
  void DefineSegment(const SegmentDef& def) {
    builder_defs_.push_back(def);
    engine.RegisterTemplate("Seg-" + def.code, [def](Engine& e, GameObject* parent) -> GameObject& {
      GameObject& root = e.CreateObject("Segment " + def.code, parent);
      auto& info = root.AddComponent<TerrainInformation>();
      info.codeTerrain = def.code;
      info.lengthTerrain = def.length;
      info.listTerrainRan = def.variants;
      info.percentRan = def.percentRan;
      info.supportMenu = def.supportMenu;
      GameObject& displays = e.CreateObject("Displays", &root);
      GameObject& insteads = e.CreateObject("Insteads", &root);
      GameObject& coinDisplays = e.CreateObject("CoinDisplays", &root);
      GameObject& coinInsteads = e.CreateObject("CoinInsteads", &root);
      info.containDisplays = &displays;
      info.containInsteads = &insteads;
      info.coinDisplays = &coinDisplays;
      info.coinInsteads = &coinInsteads;
      for (int i = 0; i < def.barriers; ++i) {
        GameObject& b = e.CreateObject("Barrier" + std::to_string(i), &displays);
        const float z = -0.5f * def.length + (i + 1) * def.length / (def.barriers + 1);
        b.transform().SetLocalPosition({0.0f, 0.0f, z});
        b.AddComponent<BarrierController>().lengthBarrier = 1.0f;
        b.AddComponent<BarrierInformation>();
      }
      for (int i = 0; i < def.alternatives; ++i) {
        GameObject& a = e.CreateObject("Alt" + std::to_string(i), &insteads);
        a.transform().SetLocalPosition({5.0f, 0.0f, 1.0f * i});
      }
      if (def.coins > 0) {
        GameObject& group = e.CreateObject("Coins", &coinDisplays);
        for (int i = 0; i < def.coins; ++i)
          e.CreateObject("Coin" + std::to_string(i), &group).transform().SetLocalPosition({0.0f, 1.0f, 2.0f * i});
      }
      if (def.twoSide) info.objectTwoSide = &e.CreateObject("TwoSide", &root);
      return root;
    });
  }

  // Builds the pool for the scenes (lists of codes) by running physics steps, and the camera
  // with the chain generator on it. normal/bonus: indices of the scenes.
  void BuildPool(const std::vector<std::vector<std::string>>& scenes, std::vector<int> normal = {0},
                 std::vector<int> bonus = {}) {
    pool = &engine.CreateObject("PoolTerrains");
    builder = &pool->AddComponent<CreatePoolTerrains>();
    for (const SegmentDef& d : builder_defs_) builder->listTypeTerrain.push_back({d.code, "Seg-" + d.code});
    for (const auto& codes : scenes) builder->listSceneTerrain.emplace_back(codes);
    Modules::poolTerrains = pool;
    builder->CallStart();
    for (int guard = 0; builder->GetPercent() < 1.0f && guard < 10000; ++guard) engine.Frame(0.02);
    GameObject& camera = engine.CreateObject("Main Camera");
    terrain = &camera.AddComponent<TerrainController>();
    terrain->listIndexScenesNormal = std::move(normal);
    terrain->listIndexScenesBonus = std::move(bonus);
    scoreText = &engine.CreateObject("TextScorePlay");
    scoreText->AddComponent<ui::Text>();
    Modules::textScorePlay = scoreText;
    engine.Frame(0.02);  // the chain generator starts
  }

  // Codes and centre z of the shown chain.
  std::vector<std::string> ChainCodes() const {
    std::vector<std::string> out;
    for (const auto& t : terrain->listShowTerrain) out.push_back(t->codeTerrain);
    return out;
  }
  std::vector<float> ChainZ() const {
    std::vector<float> out;
    for (const auto& t : terrain->listShowTerrain) out.push_back(t->transform().position().z);
    return out;
  }
  TerrainInformation& PoolObject(int scene, int index) {
    return *builder->listUseTerrain[static_cast<size_t>(scene)].listTerrain[static_cast<size_t>(index)];
  }
  std::string ScoreText() const { return scoreText->GetComponent<ui::Text>()->text(); }

  void Frames(int n, double dt = 0.02) {
    for (int i = 0; i < n; ++i) engine.Frame(dt);
  }

 private:
  std::vector<SegmentDef> builder_defs_;
};

}  // namespace qm::test
