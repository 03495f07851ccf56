#pragma once
// The clip set of one character: one member per clip field of the runner (HeroController), named
// exactly like the field, so a character's clips go into the runner one to one
// (AssignCharacterClips). Lists hold variants the runner picks from at random.
//
// Clip names are unique within a set: a single clip is named after its field ("aniRunNormal"), a
// variant after its field and its kind ("aniJumpNormal:Tuck"), so a clip player holds them all
// by name and a variant's name starts with its field's name.
//
// Lengths are in clip seconds; the runner plays them faster (see the tempo constants below).
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "content/tracks/TrackBuilder.h"
#include "game/core/Modules.h"
#include "game/runner/EnemyController.h"

namespace qm {
class EnemyController;
class HeroController;
}  // namespace qm

namespace qm::content {

struct CharacterClips {
#define QM_HERO_CLIP(field) anim::ClipPtr field;
#define QM_HERO_CLIPS(field) std::vector<anim::ClipPtr> field;
#include "game/runner/HeroControllerFieldList.inc"

  // Calls fn(fieldName, clip) for every clip, each variant of a list with its list's field name,
  // in declaration order.
  template <class Fn>
  void ForEach(Fn&& fn) const {
#define QM_HERO_CLIP(field) fn(std::string_view(#field), field);
#define QM_HERO_CLIPS(field) \
  for (const anim::ClipPtr& clip : field) fn(std::string_view(#field), clip);
#include "game/runner/HeroControllerFieldList.inc"
  }
  // Every clip once, in declaration order.
  std::vector<anim::ClipPtr> All() const;
};

// Fills every clip field of the runner from the set (the clip player `aniHero` is not touched).
void AssignCharacterClips(HeroController& hero, const CharacterClips& clips);

// What a character does on the main page, looping (its menu action clip).
enum class MenuAction {
  Warmup,     // high knees on the spot
  Ollie,      // a skater's hops
  Samba,      // a dance step
  Kata,       // punches and a front kick
  Guard,      // arms crossed, watching left and right
  AirGuitar,  // strumming, head banging
  Sketch,     // drawing on a pad, then showing it
};

// How a character moves: factors of the common motion (1 = as drawn).
struct MotionStyle {
  float stride = 1.0f;       // leg swing of the run
  float armSwing = 1.0f;     // arm swing of the run
  float lean = 1.0f;         // forward lean of the run
  float bounce = 1.0f;       // height of the run's flight phase
  float armsOut = 0.0f;      // degrees the arms are held away from the body
  bool armsCrossed = false;  // the menu idle stands with crossed arms
  MenuAction action = MenuAction::Warmup;
};

struct RigMeasures;
// Real seconds of one cycle of the run (two steps) of that style and figure, `strideScale` times
// its stride, such that a sole on the ground moves back as fast as the ground comes at the start
// speed (tempo::kStartGroundSpeed): played faster in step with the game speed, the feet keep
// from sliding at every speed.
float RunCycleSeconds(const MotionStyle& style, const RigMeasures& rig, float strideScale = 1.0f);
// Builds the whole clip set for a figure of those measures.
CharacterClips BuildCharacterClips(const MotionStyle& style, const RigMeasures& rig);

// How fast the runner plays the clips (its base clip speed times the factor of each action), and
// the real durations the clips are cut for. A clip's length in clip seconds is its real duration
// times the speed it is played at.
namespace tempo {
// The runner's base clip speed (numSpeedAni in the scene). Run clips play at
// this at the start speed of a run and speed up with the game (moreSpeedAni) up to kRunCap; the
// base is low enough that the game's top speed stays under the cap.
inline constexpr float kBase = 0.75f;
inline constexpr float kRunCap = 1.75f;            // Modules::maxSpeedAni
inline constexpr float kSide = kBase * 0.75f;      // side steps
inline constexpr float kJump = kBase * 1.75f;      // jumps and board power jumps
inline constexpr float kPowerJump = kBase * 2.0f;  // sneakers jumps on foot (looping)
inline constexpr float kAction = kBase * 1.0f;     // rolls, falls, crashes, board call, balloon
inline constexpr float kBalloonFlight = kBase < kRunCap ? kBase : kRunCap;  // the balloon flight, capped
inline constexpr float kMenu = 1.0f;               // menu pages
inline constexpr float kChaserBase = kBase;        // the chaser's base clip speed (its numEditSpeed)

inline constexpr float kLaneChangeSeconds = 0.18f;  // a side step spans a lane change
inline constexpr float kJumpSeconds = 0.78f;        // take-off to landing of a plain jump
inline constexpr float kPowerJumpSeconds = 1.05f;   // a sneakers jump, higher and with a longer hang
inline constexpr float kRollSeconds = 0.62f;        // a roll, under a high barrier and up again
// How fast the ground comes at the runner at the start of a run, metres a second: the run cycle
// is cut so that a sole on the ground moves back exactly as fast (RunCycleSeconds).
inline constexpr float kStartGroundSpeed = tracks::TrackTuning{}.numEditSpeed * kStartSpeedGame;
}  // namespace tempo

// The chaser's clips, one per clip field of EnemyController, cut for its own base speed
// (tempo::kChaserBase) except the menu idle, which the menu plays at speed 1.
struct ChaserClips {
#define QM_CHASER_CLIP_MEMBER(name) anim::ClipPtr name;
  QM_CHASER_CLIPS(QM_CHASER_CLIP_MEMBER)
#undef QM_CHASER_CLIP_MEMBER
  std::vector<anim::ClipPtr> All() const {
#define QM_CHASER_CLIP_ENTRY(name) name,
    return {QM_CHASER_CLIPS(QM_CHASER_CLIP_ENTRY)};
#undef QM_CHASER_CLIP_ENTRY
  }
};
// Fills every clip field of the chaser from the set.
void AssignChaserClips(EnemyController& chaser, const ChaserClips& clips);
ChaserClips BuildChaserClips(const MotionStyle& style, const RigMeasures& rig);

}  // namespace qm::content
