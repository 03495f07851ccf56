#pragma once
// Poses of the characters' figure and clips made of them. A pose turns every joint (Euler degrees
// in the bone's own space) and places the pelvis; a clip is a row of poses in time that the clip
// maker smooths (a Hermite curve through the keys) and samples into keyframes on every bone, so
// each clip drives the whole body and no bone keeps a pose from the clip before.
//
// Angles, for a figure facing +z: x positive swings a hanging limb backward, bends a knee, tips
// the torso or head forward and points the toes down; elbows bend with negative x. z positive
// tilts the body toward its left (-x) and swings a hanging limb toward its right. y positive turns
// toward the figure's right.
#include <string>
#include <vector>

#include "content/characters/CharacterRig.h"
#include "engine/anim/AnimationClip.h"

namespace qm::content {

struct Pose {
  enum class Root {
    Planted,  // the pelvis sits so the lowest sole is lift.y above the ground (standing, running)
    Free,     // the pelvis is lift away from its rest place (in the air)
    Ground,   // the pelvis is lift.y above the ground (lying, sitting)
    Lowest,   // the lowest point of the whole body is lift.y above the ground (rolling)
  };
  Root root = Root::Planted;
  Vec3 lift{0.0f};  // design units; x and z always shift the pelvis
  Vec3 hips{0.0f}, torso{0.0f}, head{0.0f};
  Vec3 armL{0.0f}, armR{0.0f}, foreL{0.0f}, foreR{0.0f}, handL{0.0f}, handR{0.0f};
  Vec3 legL{0.0f}, legR{0.0f}, shinL{0.0f}, shinR{0.0f}, footL{0.0f}, footR{0.0f};
  // Riding: the Board bone (where a board model hangs) follows the soles; otherwise it rests
  // under the root. boardTurn turns it, boardShift moves it further.
  bool board = false;
  Vec3 boardTurn{0.0f}, boardShift{0.0f};
};

// The pose for the other side: left and right swapped.
Pose Mirror(const Pose& p);
// Every angle and offset of a and b blended by t (the root mode and board flag of b when t > 0.5).
Pose Blend(const Pose& a, const Pose& b, float t);

struct PoseKey {
  float at = 0;  // time as a share of the clip, 0 to 1
  Pose pose;
  bool ease = false;  // the motion stops at this key (a held pose, a turning point)
};

// Builds a clip of `length` clip seconds from the keys (at least one; the first at 0). A looping
// clip's last key must repeat the first pose (angles may differ by whole turns); a clip played once
// stops and eases at its ends.
anim::ClipPtr MakePoseClip(std::string name, float length, bool loop, const std::vector<PoseKey>& keys,
                           const RigMeasures& rig);

// The bone paths a pose clip turns, in a fixed order.
const std::vector<std::string>& PoseChannels();

// Height of the lowest point of the soles above the ground, in design units, for a pose whose
// pelvis is `hipsY` (design units) above the ground.
float LowestSole(const Pose& p, const RigMeasures& rig, float hipsY);
// The same for the lowest point of the body: soles, knees, seat, back, chest and head.
float LowestPoint(const Pose& p, const RigMeasures& rig, float hipsY);

// The lowest corner of the soles' boxes of a pose with its pelvis placed by its root mode, in the
// root's space (design units). `corner` tells the corners apart (0 to 7 the left foot's, 8 to 15
// the right's), so a sole on the ground can be followed from one moment to the next.
struct SoleCorner {
  int corner = -1;
  Vec3 at{0.0f};
};
SoleCorner LowestSoleCorner(const Pose& p, const RigMeasures& rig);

}  // namespace qm::content
