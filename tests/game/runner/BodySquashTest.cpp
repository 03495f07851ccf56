// The body's squash on landings and crashes: flattened about the ground with the soles kept on it,
// springing back through a stretch, following the clip's new frames without piling up, and gone
// without a trace at its end.
#include <gtest/gtest.h>

#include <algorithm>

#include "RunnerFixture.h"
#include "game/runner/BodySquash.h"

namespace qm::test {
namespace {

constexpr double kDt = 1.0 / 60.0;

class Squash : public RunnerWorld {
 protected:
  void SetUp() override {
    Engine::BuildScope build(engine);
    root = &engine.CreateObject("Figure");
    hips = &engine.CreateObject("Hips", root);
    hips->transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    sole = &engine.CreateObject("Sole", hips);
    sole->transform().SetLocalPosition({0.1f, -1.0f, 0.05f});
    squash = &root->AddComponent<BodySquash>();
    squash->body = hips;
    root->transform().SetPosition({5.0f, 2.0f, 0.0f});  // standing on a train roof
  }
  float SoleHeight() const { return sole->transform().position().y - root->transform().position().y; }
  float BodyHeight() const { return hips->transform().position().y - root->transform().position().y; }

  GameObject *root = nullptr, *hips = nullptr, *sole = nullptr;
  BodySquash* squash = nullptr;
};

TEST_F(Squash, FlattensAboutTheGroundThenStretchesAndSettlesBackExactly) {
  squash->Squash(0.2f, 0.4f);
  Run(1, kDt);
  EXPECT_GT(squash->flattening(), 0.15f);
  EXPECT_NEAR(hips->transform().localScale().y, 1.0f - squash->flattening(), 1e-5f);
  EXPECT_GT(hips->transform().localScale().x, 1.0f) << "wider as it is shorter";
  EXPECT_NEAR(SoleHeight(), 0.0f, 1e-5f) << "the soles stay on the ground";
  EXPECT_LT(BodyHeight(), 0.85f);
  float lowest = 1.0f;
  for (int i = 0; i < 20; ++i) {
    Run(1, kDt);
    lowest = std::min(lowest, squash->flattening());
    EXPECT_NEAR(SoleHeight(), 0.0f, 1e-5f) << "frame " << i;
  }
  EXPECT_LT(lowest, -0.02f) << "it springs past its height into a stretch";
  RunSeconds(0.1, kDt);
  EXPECT_FALSE(squash->active());
  EXPECT_EQ(squash->flattening(), 0.0f);
  EXPECT_EQ(hips->transform().localScale(), Vec3(1.0f));
  EXPECT_EQ(hips->transform().localPosition(), Vec3(0.0f, 1.0f, 0.0f));
  EXPECT_EQ(root->transform().localScale(), Vec3(1.0f)) << "the root, with the collider, is never scaled";
}

TEST_F(Squash, TakesUpTheClipsNewFramesWithoutPilingUp) {
  squash->Squash(0.25f, 0.5f);
  for (int i = 0; i < 10; ++i) Run(1, kDt);  // the clip stands still: the squash must not compound
  const float a = squash->flattening();
  EXPECT_NEAR(BodyHeight(), 1.0f * (1.0f - a), 1e-5f);
  hips->transform().SetLocalPosition({0.0f, 1.2f, 0.1f});  // the clip's next frame lifts the body
  Run(1, kDt);
  EXPECT_NEAR(BodyHeight(), 1.2f * (1.0f - squash->flattening()), 1e-5f);
  EXPECT_NEAR(hips->transform().localPosition().z, 0.1f, 1e-6f);
  RunSeconds(0.6, kDt);
  EXPECT_EQ(hips->transform().localPosition(), Vec3(0.0f, 1.2f, 0.1f)) << "back to the clip's place";
}

TEST_F(Squash, AWeakerSquashDoesNotCutAStrongOneShortAndNothingHappensWithoutABody) {
  squash->Squash(0.3f, 0.5f);
  Run(2, kDt);
  const float strong = squash->flattening();
  squash->Squash(0.05f, 0.2f);
  Run(1, kDt);
  EXPECT_GT(squash->flattening(), 0.05f);
  EXPECT_LT(squash->flattening(), strong);
  EXPECT_EQ(Events("squash").size(), 1u);

  squash->body = nullptr;
  squash->Squash(0.3f, 0.5f);
  RunSeconds(0.6, kDt);  // no body: nothing to scale, nothing breaks
  EXPECT_FALSE(squash->active());
}

TEST(SquashProfile, StartsAtItsAmountAndEndsAtNothing) {
  EXPECT_FLOAT_EQ(BodySquash::Profile(0.2f, 0.4f, 0.0f), 0.2f);
  EXPECT_FLOAT_EQ(BodySquash::Profile(0.2f, 0.4f, 0.4f), 0.0f);
  EXPECT_NEAR(BodySquash::Profile(0.2f, 0.4f, 0.3999f), 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(BodySquash::Profile(0.2f, 0.0f, 0.0f), 0.0f);
  EXPECT_FLOAT_EQ(BodySquash::Profile(0.2f, 0.4f, -0.1f), 0.0f);
}

}  // namespace
}  // namespace qm::test
