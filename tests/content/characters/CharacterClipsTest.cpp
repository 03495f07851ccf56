// The characters' clip sets: every runner clip field filled, loops that close, actions that hand
// back to the run without a jump, lengths that fit the runner's timings at the speeds it plays
// them, rolls low enough for a high barrier, and feet that stay on the ground.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "CharacterChecks.h"
#include "content/characters/CharacterClips.h"
#include "content/characters/CharacterPose.h"
#include "content/characters/Characters.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Engine.h"
#include "game/runner/HeroController.h"

namespace qm::content {
namespace {

using test::Gap;
using test::PoseAt;

class CharacterClipsTest : public ::testing::Test {
 protected:
  CharacterClipsTest() { engine.MakeCurrent(); }
  GameObject& Figure(int index) {
    if (!figures[index]) figures[index] = &BuildCharacter(engine, index);
    return *figures[index];
  }
  Engine engine;
  GameObject* figures[kCharacterCount] = {};
};

// The clips of one field (one for a single clip, the variants for a list).
std::vector<anim::ClipPtr> FieldClips(const CharacterClips& c, std::string_view field) {
  std::vector<anim::ClipPtr> out;
  c.ForEach([&](std::string_view f, const anim::ClipPtr& clip) {
    if (f == field) out.push_back(clip);
  });
  return out;
}

TEST_F(CharacterClipsTest, EveryCharacterFillsEveryClipFieldWithUniquelyNamedClips) {
  for (int i = 0; i < kCharacterCount; ++i) {
    SCOPED_TRACE(CharacterProfiles()[i].name);
    const CharacterClips& c = CharacterClipsOf(i);
#define QM_HERO_CLIP(field)         \
  ASSERT_TRUE(c.field) << #field;   \
  EXPECT_EQ(c.field->name, #field); \
  EXPECT_GT(c.field->length, 0.0f) << #field;
#define QM_HERO_CLIPS(field)                                                     \
  ASSERT_GE(c.field.size(), 2u) << #field;                                       \
  for (const anim::ClipPtr& clip : c.field) {                                    \
    ASSERT_TRUE(clip) << #field;                                                 \
    EXPECT_EQ(clip->name.rfind(std::string(#field) + ":", 0), 0u) << clip->name; \
    EXPECT_GT(clip->length, 0.0f) << clip->name;                                 \
  }
#include "game/runner/HeroControllerFieldList.inc"
    std::set<std::string> names;
    for (const anim::ClipPtr& clip : c.All()) EXPECT_TRUE(names.insert(clip->name).second) << clip->name;
    // Every clip drives the whole body and the board bone.
    for (const anim::ClipPtr& clip : c.All()) EXPECT_EQ(clip->curves.size(), PoseChannels().size() + 3) << clip->name;
  }
}

TEST_F(CharacterClipsTest, TheFiguresPlayerHoldsEveryClipAndTheRunnerGetsThemFieldByField) {
  for (int i = 0; i < kCharacterCount; ++i) {
    SCOPED_TRACE(CharacterProfiles()[i].name);
    GameObject& figure = Figure(i);
    auto* player = figure.GetComponent<anim::ClipPlayer>();
    ASSERT_NE(player, nullptr);
    const CharacterClips& c = CharacterClipsOf(i);
    EXPECT_EQ(player->clipCount(), c.All().size());
    for (const anim::ClipPtr& clip : c.All()) EXPECT_TRUE(player->HasClip(clip->name)) << clip->name;

    auto& hero = figure.AddComponent<HeroController>();
    AssignCharacterClips(hero, c);
#define QM_HERO_CLIP(field) EXPECT_EQ(hero.field, c.field) << #field;
#define QM_HERO_CLIPS(field) EXPECT_EQ(hero.field, c.field) << #field;
#include "game/runner/HeroControllerFieldList.inc"
    EXPECT_EQ(hero.AllClips().size(), c.All().size());
  }
}

// Clips the runner loops (the run clip of every run mode, the sneakers jump on foot, the balloon
// flight) and the menu loops.
constexpr const char* kLoopingFields[] = {
    "aniRunNormal",       "aniRunMagnet", "aniRunSkis",        "aniRunSkisMagnet", "aniRunRocket",
    "aniRunRocketMagnet", "aniRunCable",  "aniRunCableMagnet", "aniRunJumper",     "aniJumpPower",
    "aniJumpMagnetPower", "aniDriver",    "aniIdleMenu",       "aniActionMenu"};

TEST_F(CharacterClipsTest, LoopsEndOnThePoseTheyStartWith) {
  for (int i = 0; i < kCharacterCount; ++i) {
    SCOPED_TRACE(CharacterProfiles()[i].name);
    GameObject& figure = Figure(i);
    const CharacterClips& c = CharacterClipsOf(i);
    for (const char* field : kLoopingFields)
      for (const anim::ClipPtr& clip : FieldClips(c, field))
        EXPECT_EQ(clip->wrapMode, anim::WrapMode::Loop) << clip->name;
    for (const anim::ClipPtr& clip : c.All()) {
      if (clip->wrapMode != anim::WrapMode::Loop) continue;
      const auto gap = Gap(PoseAt(figure, *clip, 0.0f), PoseAt(figure, *clip, clip->length));
      EXPECT_LT(gap.degrees, 0.5f) << clip->name;
      EXPECT_LT(gap.distance, 0.002f) << clip->name;
      // ... and move in between.
      const auto start = PoseAt(figure, *clip, 0.0f);
      float moved = 0;
      for (float f = 0.125f; f < 1.0f; f += 0.125f) {
        const auto g = Gap(start, PoseAt(figure, *clip, clip->length * f));
        moved = std::max(moved, g.degrees + g.distance * 100);
      }
      EXPECT_GT(moved, 5.0f) << clip->name << " hardly moves";
    }
  }
}

TEST_F(CharacterClipsTest, ActionsThatReturnToARunClipEndOnItsFirstPose) {
  // An action played once, and the run clip the runner starts when it has ended.
  const struct {
    const char* action;
    const char* run;
  } cases[] = {
      {"aniLeftNormal", "aniRunNormal"},
      {"aniRightNormal", "aniRunNormal"},
      {"aniDownNormal", "aniRunNormal"},
      {"aniSideLeft", "aniRunNormal"},
      {"aniSideRight", "aniRunNormal"},
      {"aniOhNoMenu", "aniRunNormal"},
      {"aniMoveDown", "aniRunNormal"},
      {"aniLeftMagnet", "aniRunMagnet"},
      {"aniRightMagnet", "aniRunMagnet"},
      {"aniDownMagnet", "aniRunMagnet"},
      {"aniLeftSkis", "aniRunSkis"},
      {"aniRightSkis", "aniRunSkis"},
      {"aniDownSkis", "aniRunSkis"},
      {"aniLeftSkisWall", "aniRunSkis"},
      {"aniRightSkisWall", "aniRunSkis"},
      {"aniCallSkis", "aniRunSkis"},
      {"aniLeftSkisMagnet", "aniRunSkisMagnet"},
      {"aniRightSkisWallMagnet", "aniRunSkisMagnet"},
      {"aniDownSkisMagnet", "aniRunSkisMagnet"},
      {"aniLeftRocket", "aniRunRocket"},
      {"aniRightRocketMagnet", "aniRunRocketMagnet"},
      {"aniLeftCable", "aniRunCable"},
      {"aniRightCableMagnet", "aniRunCableMagnet"},
  };
  for (int i = 0; i < kCharacterCount; ++i) {
    SCOPED_TRACE(CharacterProfiles()[i].name);
    GameObject& figure = Figure(i);
    const CharacterClips& c = CharacterClipsOf(i);
    for (const auto& k : cases) {
      const anim::ClipPtr run = FieldClips(c, k.run).at(0);
      const auto runStart = PoseAt(figure, *run, 0.0f);
      for (const anim::ClipPtr& clip : FieldClips(c, k.action)) {
        EXPECT_EQ(clip->wrapMode, anim::WrapMode::Once) << clip->name;
        const auto gap = Gap(PoseAt(figure, *clip, clip->length), runStart);
        EXPECT_LT(gap.degrees, 0.5f) << clip->name << " -> " << k.run;
        EXPECT_LT(gap.distance, 0.002f) << clip->name << " -> " << k.run;
      }
    }
  }
}

// Real durations at the speeds the runner plays the clips (its base clip speed times the factor of
// the action; run clips at the base speed when a run starts). A side step spans a lane change
// (0.15 to 0.2 s), a plain jump its air time (about 0.8 s: 0.7 to 0.9), a roll the time under a
// high barrier (0.5 to 0.75 s), a sneakers jump on foot loops about twice while in the air, a run
// cycle (two steps) is quick, as it must be for soles that keep to a ground coming at 20 m/s, but
// still more than four frames at 60.
TEST_F(CharacterClipsTest, ClipLengthsFitTheRunnersTimingsAtItsSpeeds) {
  using namespace tempo;
  const struct {
    std::vector<const char*> fields;
    float speed, low, high;
  } cases[] = {
      {{"aniLeftNormal", "aniRightNormal", "aniLeftMagnet", "aniRightMagnet", "aniLeftRocket", "aniRightRocket",
        "aniLeftRocketMagnet", "aniRightRocketMagnet", "aniLeftCable", "aniRightCable", "aniLeftCableMagnet",
        "aniRightCableMagnet", "aniLeftSkis", "aniRightSkis", "aniLeftSkisMagnet", "aniRightSkisMagnet"},
       kBase * 0.75f,
       0.15f,
       0.2f},
      {{"aniJumpNormal", "aniJumpMagnet", "aniJumpSkis", "aniJumpSkisMagnet"}, kBase * 1.75f, 0.7f, 0.9f},
      {{"aniJumpSkisPower", "aniJumpSkisMagnetPower"}, kBase * 1.75f, 0.9f, 1.2f},
      {{"aniJumpPower", "aniJumpMagnetPower"}, kBase * 2.0f, 0.4f, 0.6f},
      {{"aniDownNormal", "aniDownMagnet", "aniDownSkis", "aniDownSkisMagnet"}, kBase, 0.5f, 0.75f},
      {{"aniRunNormal", "aniRunMagnet"}, kBase, 0.07f, 0.45f},
  };
  for (int i = 0; i < kCharacterCount; ++i) {
    const CharacterClips& c = CharacterClipsOf(i);
    for (const auto& k : cases)
      for (const char* field : k.fields)
        for (const anim::ClipPtr& clip : FieldClips(c, field)) {
          const float seconds = clip->length / k.speed;
          EXPECT_GE(seconds, k.low) << clip->name;
          EXPECT_LE(seconds, k.high) << clip->name;
        }
  }
}

// Where a planted sole is: the lowest vertex of the feet's meshes, in the figure's space, and
// which one it is.
struct SoleVertex {
  const MeshRenderer* renderer = nullptr;
  size_t index = 0;
  Vec3 at{0.0f};
};
SoleVertex LowestSoleVertex(GameObject& figure) {
  SoleVertex low;
  low.at.y = std::numeric_limits<float>::max();
  const Mat4 toRoot = figure.transform().worldToLocalMatrix();
  for (const char* foot : {bone::kFootL, bone::kFootR})
    for (MeshRenderer* r : FindBone(figure, foot)->GetComponentsInChildren<MeshRenderer>(true)) {
      const Mat4 m = toRoot * r->transform().localToWorldMatrix();
      for (size_t v = 0; v < r->mesh->vertices.size(); ++v) {
        const Vec3 p = Vec3(m * Vec4(r->mesh->vertices[v].position, 1.0f));
        if (p.y < low.at.y) low = {r, v, p};
      }
    }
  return low;
}
Vec3 VertexAt(GameObject& figure, const SoleVertex& v) {
  return Vec3(figure.transform().worldToLocalMatrix() * v.renderer->transform().localToWorldMatrix() *
              Vec4(v.renderer->mesh->vertices[v.index].position, 1.0f));
}

// The ground comes at the runner at the track's speed; a sole on it must go back just as fast, or
// the feet skate. The run clips are played at the base speed at the start of a run, and faster in
// proportion as the game speeds up (the runner's pace), so matching at the start matches always.
TEST_F(CharacterClipsTest, APlantedSoleMovesBackAsFastAsTheGroundComes) {
  constexpr int kSteps = 240;
  for (int i = 0; i < kCharacterCount; ++i) {
    SCOPED_TRACE(CharacterProfiles()[i].name);
    GameObject& figure = Figure(i);
    const anim::AnimationClip& run = *CharacterClipsOf(i).aniRunNormal;
    const float realStep = run.length / tempo::kBase / kSteps;
    double travelled = 0, grounded = 0;
    int slips = 0, samples = 0;
    for (int k = 0; k < kSteps; ++k) {
      test::Pose(figure, run, run.length * k / kSteps);
      const SoleVertex sole = LowestSoleVertex(figure);
      if (sole.at.y > 0.01f) continue;  // in the air
      test::Pose(figure, run, run.length * (k + 1) / kSteps);
      const Vec3 next = VertexAt(figure, sole);
      if (next.y > 0.01f) continue;  // lifting off
      const float speed = (sole.at.z - next.z) / realStep;
      travelled += sole.at.z - next.z;
      grounded += realStep;
      ++samples;
      slips += std::fabs(speed - tempo::kStartGroundSpeed) > 0.35f * tempo::kStartGroundSpeed;
    }
    ASSERT_GT(samples, kSteps / 10) << "the soles touch the ground";
    EXPECT_NEAR(travelled / grounded, tempo::kStartGroundSpeed, 0.1 * tempo::kStartGroundSpeed);
    EXPECT_LE(slips, samples / 4) << "the sole keeps near the ground's speed while it is down";
  }
}

TEST_F(CharacterClipsTest, RollsStayUnderAHighBarrierAndComeBackUp) {
  constexpr float kClearance = 1.6f;  // free height under a roll barrier on the track
  for (int i = 0; i < kCharacterCount; ++i) {
    SCOPED_TRACE(CharacterProfiles()[i].name);
    GameObject& figure = Figure(i);
    const CharacterClips& c = CharacterClipsOf(i);
    for (const char* field : {"aniDownNormal", "aniDownMagnet", "aniDownSkis", "aniDownSkisMagnet"})
      for (const anim::ClipPtr& clip : FieldClips(c, field)) {
        float highest = 0;
        for (float f = 0.2f; f <= 0.8f; f += 0.05f) {
          test::Pose(figure, *clip, clip->length * f);
          highest = std::max(highest, test::MeshExtent(figure).high);
          EXPECT_GT(test::MeshExtent(figure).low, -0.03f) << clip->name << " sinks into the ground at " << f;
        }
        EXPECT_LT(highest, kClearance - 0.15f) << clip->name;
        test::Pose(figure, *clip, clip->length);
        EXPECT_GT(test::MeshExtent(figure).high, CharacterProfiles()[i].height * 0.85f) << clip->name << " stays down";
      }
  }
}

TEST_F(CharacterClipsTest, StandingAndRunningPosesKeepASoleOnTheGround) {
  for (int i = 0; i < kCharacterCount; ++i) {
    SCOPED_TRACE(CharacterProfiles()[i].name);
    GameObject& figure = Figure(i);
    const CharacterClips& c = CharacterClipsOf(i);
    const float scale = CharacterProfiles()[i].height / 1.84f;
    for (int k = 0; k < 24; ++k) {
      const float f = k / 24.0f;
      test::Pose(figure, *c.aniIdleMenu, c.aniIdleMenu->length * f);
      EXPECT_NEAR(test::LowestSolePoint(figure), 0.0f, 0.01f) << "idle at " << f;
      // The run leaves the ground only in its short flight phases.
      test::Pose(figure, *c.aniRunNormal, c.aniRunNormal->length * f);
      const float sole = test::LowestSolePoint(figure);
      EXPECT_GE(sole, -0.01f) << "run at " << f;
      EXPECT_LE(sole, 0.05f * scale) << "run at " << f;
      // On the board the soles ride above the ground, on the board bone.
      test::Pose(figure, *c.aniRunSkis, c.aniRunSkis->length * f);
      const float ride = test::LowestSolePoint(figure);
      EXPECT_GT(ride, 0.08f) << "board at " << f;
      EXPECT_NEAR(FindBone(figure, bone::kBoard)->transform().localPosition().y, ride, 0.01f) << "board at " << f;
    }
  }
}

TEST(PoseClipTest, KeysMustStartAtZeroAndRunForward) {
  const RigMeasures rig = MeasureRig({});
  EXPECT_THROW(MakePoseClip("late", 1.0f, false, {{0.2f, {}}}, rig), std::invalid_argument);
  EXPECT_THROW(MakePoseClip("backward", 1.0f, false, {{0, {}}, {0.6f, {}}, {0.4f, {}}}, rig), std::invalid_argument);
  EXPECT_NO_THROW(MakePoseClip("still", 1.0f, false, {{0, {}}}, rig));
}

TEST(PoseClipTest, MirroringSwapsSidesAndTwiceGivesThePoseBack) {
  Pose p;
  p.armL = {-30, 10, -20};
  p.legR = {15, 5, 8};
  p.hips = {4, 6, 2};
  p.lift = {0.1f, 0.2f, 0.3f};
  const Pose m = Mirror(p);
  EXPECT_EQ(m.armR, Vec3(-30, -10, 20));
  EXPECT_EQ(m.legL, Vec3(15, -5, -8));
  EXPECT_EQ(m.hips, Vec3(4, -6, -2));
  EXPECT_EQ(m.lift, Vec3(-0.1f, 0.2f, 0.3f));
  const Pose back = Mirror(m);
  EXPECT_EQ(back.armL, p.armL);
  EXPECT_EQ(back.legR, p.legR);
}

}  // namespace
}  // namespace qm::content
