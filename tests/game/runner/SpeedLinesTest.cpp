// Speed lines: out of sight while the run is slow or over, fading in as the ground speeds up,
// streaming toward the camera in a ring clear of the middle of the picture, one mesh in all.
#include <gtest/gtest.h>

#include <cmath>

#include "RunnerFixture.h"
#include "engine/render/MeshRenderer.h"
#include "game/runner/SpeedLines.h"

namespace qm::test {
namespace {

class Lines : public RunnerWorld {
 protected:
  void SetUp() override {
    GameObject* holder = nullptr;
    {
      Engine::BuildScope build(engine);
      GameObject& camera = engine.CreateObject("Main Camera");
      holder = &engine.CreateObject("SpeedLines", &camera);
      lines = &holder->AddComponent<SpeedLines>();
    }
    Run(1);
    renderer = holder->GetComponent<MeshRenderer>();
  }
  SpeedLines* lines = nullptr;
  MeshRenderer* renderer = nullptr;
};

TEST_F(Lines, ShowOnlyWhileARunIsFastAndFadeWithItsSpeed) {
  ASSERT_NE(renderer, nullptr);
  struct Case {
    StatusGame phase;
    float speedGame, speedAddMoreUse;
    bool shown;
  } cases[] = {
      {StatusGame::menu, 1.5f, 1.0f, false},  // the menu
      {StatusGame::play, kStartSpeedGame, 1.0f, false},
      {StatusGame::play, 1.1f, 1.0f, false},  // not yet fast
      {StatusGame::play, 1.5f, 1.0f, true},   // the top speed
      {StatusGame::play, kStartSpeedGame, 2.0f, true},  // the jetpack
      {StatusGame::over, 1.5f, 1.0f, false},  // a crash ends them at once
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.phase) * 100 + c.speedGame * c.speedAddMoreUse);
    Modules::statusGame = c.phase;
    Modules::speedGame = c.speedGame;
    Modules::speedAddMoreUse = c.speedAddMoreUse;
    RunSeconds(1.5);
    EXPECT_EQ(renderer->enabled(), c.shown);
    EXPECT_EQ(lines->strength() > 0.9f, c.shown);
  }
  EXPECT_EQ(lines->StrengthAt(lines->fromSpeed), 0.0f);
  EXPECT_EQ(lines->StrengthAt(lines->fullSpeed), 1.0f);
  const float half = lines->StrengthAt(0.5f * (lines->fromSpeed + lines->fullSpeed));
  EXPECT_GT(half, 0.3f);
  EXPECT_LT(half, 0.7f);
}

TEST_F(Lines, StreamTowardTheCameraInARingClearOfTheMiddle) {
  Modules::statusGame = StatusGame::play;
  Modules::speedGame = 1.5f;
  RunSeconds(0.5);
  const Mesh& mesh = *lines->mesh();
  ASSERT_EQ(mesh.vertices.size(), static_cast<size_t>(lines->count) * 4);
  ASSERT_EQ(mesh.indices.size(), static_cast<size_t>(lines->count) * 6);
  std::vector<float> heads;
  for (size_t i = 0; i < mesh.vertices.size(); i += 4) {
    const Vec3 head = mesh.vertices[i].position;
    const float off = std::hypot(head.x, head.y);
    EXPECT_GE(off, lines->innerRadius * 0.95f) << i;
    EXPECT_LE(off, lines->outerRadius * 1.05f) << i;
    EXPECT_GE(head.z, lines->nearDistance - 0.01f) << i;
    EXPECT_LT(head.y, lines->outerRadius) << i;
    EXPECT_GE(head.y, -0.62f * off) << "none below the view, where the runner and the track are";
    heads.push_back(head.z);
  }
  Run(1);
  int closer = 0;
  for (size_t i = 0; i < heads.size(); ++i) closer += mesh.vertices[i * 4].position.z < heads[i];
  EXPECT_GE(closer, lines->count - 2) << "all but a streak starting over come closer";
}

}  // namespace
}  // namespace qm::test
