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
// Builds the whole clip set for a figure of those measures.
CharacterClips BuildCharacterClips(const MotionStyle& style, const RigMeasures& rig);

// How fast the runner plays the clips (its base clip speed times the factor of each action), and
// the real durations the clips are cut for. A clip's length in clip seconds is its real duration
// times the speed it is played at.
namespace tempo {
inline constexpr float kBase = 3.0f;               // the runner's base clip speed
inline constexpr float kRunCap = 1.75f;            // run clips: base speed capped at this
inline constexpr float kSide = kBase * 0.75f;      // side steps
inline constexpr float kJump = kBase * 1.75f;      // jumps and board power jumps
inline constexpr float kPowerJump = kBase * 2.0f;  // sneakers jumps on foot (looping)
inline constexpr float kAction = kBase * 1.0f;     // rolls, falls, crashes, board call, balloon
inline constexpr float kMenu = 1.0f;               // menu pages
inline constexpr float kChaserBase = 0.75f;        // the chaser's base clip speed (its numEditSpeed)

inline constexpr float kLaneChangeSeconds = 0.18f;  // a side step spans a lane change
inline constexpr float kJumpSeconds = 0.78f;        // take-off to landing of a plain jump
inline constexpr float kPowerJumpSeconds = 1.05f;   // a sneakers jump, higher and with a longer hang
inline constexpr float kRollSeconds = 0.62f;        // a roll, under a high barrier and up again
inline constexpr float kRunStrideSeconds = 0.6f;    // two steps of the run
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
