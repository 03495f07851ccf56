/*
 * Turns key poses of a figure into sampled animation clips. Forward kinematics places each posed
 * bone from the pose's joint angles and the rig's offsets, and the resulting foot or body boxes
 * decide how high the pelvis sits and where the board goes. The clip maker flattens poses into
 * rows of vectors, runs a curve through the keys and sends each sample back through those
 * placement steps, so ground contact is worked out per sample and not just at the keys. Placement
 * happens in design units; the rig's scale is applied only when positions are written as curve
 * keys.
 */
#include "content/characters/CharacterPose.h"

#include <algorithm>
#include <array>
#include <limits>
#include <stdexcept>

#include "content/models/Figure.h"

namespace qm::content {
namespace {

// A pose as a row of vectors, so the clip maker blends and smooths all of them alike.
constexpr int kLift = 0, kFirstJoint = 1, kJointCount = 15, kBoardTurn = 16, kBoardShift = 17, kChannels = 18;
using Channels = std::array<Vec3, kChannels>;

// The order here must match FromChannels and the index constants above: joint i sits at channel
// kFirstJoint + i, so the left foot, bone 13, is channel 14.
Channels ToChannels(const Pose& p) {
  return {p.lift,  p.hips, p.torso, p.head,  p.armL,  p.armR,  p.foreL, p.foreR,     p.handL,
          p.handR, p.legL, p.legR,  p.shinL, p.shinR, p.footL, p.footR, p.boardTurn, p.boardShift};
}

// The vectors come from `c`; whatever else a pose holds, such as root mode and board flag, is
// taken over from `modes`, since it can't be interpolated.
Pose FromChannels(const Channels& c, const Pose& modes) {
  Pose p = modes;
  Vec3* fields[kChannels] = {&p.lift,  &p.hips,  &p.torso, &p.head,  &p.armL,      &p.armR,
                             &p.foreL, &p.foreR, &p.handL, &p.handR, &p.legL,      &p.legR,
                             &p.shinL, &p.shinR, &p.footL, &p.footR, &p.boardTurn, &p.boardShift};
  for (int i = 0; i < kChannels; ++i) *fields[i] = c[static_cast<size_t>(i)];
  return p;
}

// Reflects Euler angles across the body's left-right plane: pitch about x stays, turns about y and
// z change sign.
Vec3 M(Vec3 e) { return {e.x, -e.y, -e.z}; }

// Where each posed bone is and how it is turned, with the pelvis at `hips` (design units).
struct Frame {
  Vec3 at{0.0f};
  Quat turn{1.0f, 0.0f, 0.0f, 0.0f};
};
using Frames = std::array<Frame, kPosedBoneCount>;

// Walks the bones from the root outward. A parent must have a lower index than its children,
// because its frame is read as already solved. `p.lift` plays no part here; the caller has to work
// it into `hips`.
Frames Solve(const Pose& p, const RigMeasures& r, Vec3 hips) {
  const Channels c = ToChannels(p);
  Frames f;
  for (int i = 0; i < kPosedBoneCount; ++i) {
    const Quat own = QuatFromEuler(c[static_cast<size_t>(kFirstJoint + i)]);
    const int parent = PosedBoneParent(i);
    Frame& out = f[static_cast<size_t>(i)];
    if (parent < 0) {
      out = {hips, own};
    } else {
      const Frame& up = f[static_cast<size_t>(parent)];
      out = {up.at + up.turn * r.BoneOffset(i), up.turn * own};
    }
  }
  return f;
}

// Lowest corner of the boxes of the bones in [first, last].
float Lowest(const Frames& f, const RigMeasures& r, int first, int last) {
  float low = std::numeric_limits<float>::max();
  for (int i = first; i <= last; ++i) {
    const Bounds& box = r.boxes[static_cast<size_t>(i)];
    // A bone without a box has zero extents; its bare joint point must not count as a surface.
    if (box.extents == Vec3(0.0f)) continue;
    const Frame& frame = f[static_cast<size_t>(i)];
    for (int k = 0; k < 8; ++k) {
      const Vec3 corner = box.center + box.extents * Vec3(k & 1 ? 1 : -1, k & 2 ? 1 : -1, k & 4 ? 1 : -1);
      low = std::min(low, (frame.at + frame.turn * corner).y);
    }
  }
  return low;
}

constexpr int kFootL = 13, kFootR = 14;

// The pelvis place of a pose under one root mode, design units.
Vec3 ResolveHips(const Pose& p, Pose::Root mode, const RigMeasures& r) {
  // Planted and Lowest solve the pose with the pelvis at height 0 and subtract the lowest height
  // found: if the soles come out at -80, the pelvis goes to 80 and they touch 0, plus any lift.
  // Free adds the lift to the rig's pelvis height, and Ground takes the lift as the pelvis place
  // itself.
  switch (mode) {
    case Pose::Root::Planted:
      return {p.lift.x, p.lift.y - LowestSole(p, r, 0.0f), p.lift.z};
    case Pose::Root::Free:
      return {p.lift.x, r.hipsY() + p.lift.y, p.lift.z};
    case Pose::Root::Ground:
      return p.lift;
    case Pose::Root::Lowest:
      return {p.lift.x, p.lift.y - LowestPoint(p, r, 0.0f), p.lift.z};
  }
  return p.lift;
}

// Where the Board bone goes: under the soles when riding, else at the root; design units.
Vec3 ResolveBoard(const Pose& p, bool riding, Vec3 hips, const RigMeasures& r) {
  // `hips` must already be resolved, as the board's height is read from the soles in that final
  // place.
  Vec3 at(0.0f);
  if (riding) {
    const Frames f = Solve(p, r, hips);
    const Vec3 mid = (f[kFootL].at + f[kFootR].at) * 0.5f;
    at = {mid.x, Lowest(f, r, kFootL, kFootR), mid.z};
  }
  return at + p.boardShift;
}

// The tangents are slopes per second, so `dt` scales them to the segment; u = 0 gives p0 and u = 1
// gives p1.
Vec3 Hermite(Vec3 p0, Vec3 m0, Vec3 p1, Vec3 m1, float dt, float u) {
  const float u2 = u * u, u3 = u2 * u;
  return (2 * u3 - 3 * u2 + 1) * p0 + (u3 - 2 * u2 + u) * dt * m0 + (-2 * u3 + 3 * u2) * p1 + (u3 - u2) * dt * m1;
}

constexpr int kSamplesPerSegment = 6;

}  // namespace

const std::vector<std::string>& PoseChannels() {
  static const std::vector<std::string> paths(std::begin(kPosedBonePaths), std::end(kPosedBonePaths));
  return paths;
}

float LowestSole(const Pose& p, const RigMeasures& r, float hipsY) {
  return Lowest(Solve(p, r, {0, hipsY, 0}), r, kFootL, kFootR);
}

float LowestPoint(const Pose& p, const RigMeasures& r, float hipsY) {
  return Lowest(Solve(p, r, {0, hipsY, 0}), r, 0, kPosedBoneCount - 1);
}

SoleCorner LowestSoleCorner(const Pose& p, const RigMeasures& r) {
  const Frames f = Solve(p, r, ResolveHips(p, p.root, r));
  SoleCorner low;
  low.at.y = std::numeric_limits<float>::max();
  for (int foot : {kFootL, kFootR}) {
    const Bounds& box = r.boxes[static_cast<size_t>(foot)];
    const Frame& frame = f[static_cast<size_t>(foot)];
    for (int k = 0; k < 8; ++k) {
      const Vec3 corner = box.center + box.extents * Vec3(k & 1 ? 1 : -1, k & 2 ? 1 : -1, k & 4 ? 1 : -1);
      const Vec3 at = frame.at + frame.turn * corner;
      // The corner number is 0 to 7 for the left foot and 8 to 15 for the right, its low three
      // bits choosing the +x, +y and +z sides: 11 is the right foot's +x, +y, -z corner. On a tie
      // the first one found stays.
      if (at.y < low.at.y) low = {(foot == kFootL ? 0 : 8) + k, at};
    }
  }
  return low;
}

// Reads only from `p` while writing `o`, so left and right swap without a temporary. Root mode and
// board flag carry over, and mirroring twice gives the pose back.
Pose Mirror(const Pose& p) {
  Pose o = p;
  o.lift = {-p.lift.x, p.lift.y, p.lift.z};
  o.hips = M(p.hips);
  o.torso = M(p.torso);
  o.head = M(p.head);
  o.armL = M(p.armR), o.armR = M(p.armL);
  o.foreL = M(p.foreR), o.foreR = M(p.foreL);
  o.handL = M(p.handR), o.handR = M(p.handL);
  o.legL = M(p.legR), o.legR = M(p.legL);
  o.shinL = M(p.shinR), o.shinR = M(p.shinL);
  o.footL = M(p.footR), o.footR = M(p.footL);
  o.boardTurn = M(p.boardTurn);
  o.boardShift = {-p.boardShift.x, p.boardShift.y, p.boardShift.z};
  return o;
}

// Angles blend number by number, not along the shortest way: 350 to 10 passes through 180. The
// modes switch at once, with `a` still supplying them at exactly 0.5.
Pose Blend(const Pose& a, const Pose& b, float t) {
  const Channels ca = ToChannels(a), cb = ToChannels(b);
  Channels c;
  for (size_t i = 0; i < c.size(); ++i) c[i] = ca[i] + (cb[i] - ca[i]) * t;
  return FromChannels(c, t > 0.5f ? b : a);
}

anim::ClipPtr MakePoseClip(std::string name, float length, bool loop, const std::vector<PoseKey>& input,
                           const RigMeasures& rig) {
  if (input.empty() || input.front().at != 0.0f)
    throw std::invalid_argument("pose clip '" + name + "' needs a first key at time 0");
  std::vector<PoseKey> keys = input;
  // Closes the loop by repeating the first pose at the end. A loop that brings its own key at 1
  // keeps it, so it may end on different angles than it began.
  if (loop && keys.back().at < 1.0f) keys.push_back({1.0f, keys.front().pose, keys.front().ease});
  const size_t n = keys.size();
  std::vector<Channels> v(n);
  std::vector<float> t(n);
  for (size_t i = 0; i < n; ++i) {
    v[i] = ToChannels(keys[i].pose);
    t[i] = keys[i].at * length;
    // Times must rise strictly, since the differences between them are divided by below.
    if (i > 0 && t[i] <= t[i - 1]) throw std::invalid_argument("pose clip '" + name + "' has keys out of order");
  }
  // Tangents: through the neighbours; a loop's ends see across the seam (shifted by whole turns).
  std::vector<Channels> m(n);
  for (size_t i = 0; i < n; ++i)
    for (size_t c = 0; c < kChannels; ++c) {
      Vec3 tangent(0.0f);
      // An eased key keeps a zero tangent, so the motion comes to rest there. With just two keys
      // both tangents are zero too.
      if (!keys[i].ease && n > 2) {
        if (i > 0 && i + 1 < n) {
          tangent = (v[i + 1][c] - v[i - 1][c]) / (t[i + 1] - t[i - 1]);
        } else if (loop) {
          const Vec3 turn = v[n - 1][c] - v[0][c];
          const Vec3 before = v[n - 2][c] - turn, after = v[1][c] + turn;
          tangent = (after - before) / (t[1] + (length - t[n - 2]));
        }
      }
      m[i][c] = tangent;
    }

  auto clip = std::make_shared<anim::AnimationClip>();
  clip->name = std::move(name);
  clip->length = length;
  clip->wrapMode = loop ? anim::WrapMode::Loop : anim::WrapMode::Once;
  const std::vector<std::string>& paths = PoseChannels();
  // The curves are created in the order `emit` fills them by counting up: hips position, joint
  // rotations, board position, board rotation.
  clip->curves.push_back({bonepath::kHips, anim::Property::Position, anim::Interpolation::Linear, {}});
  for (const std::string& path : paths)
    clip->curves.push_back({path, anim::Property::Rotation, anim::Interpolation::Linear, {}});
  clip->curves.push_back({bonepath::kBoard, anim::Property::Position, anim::Interpolation::Linear, {}});
  clip->curves.push_back({bonepath::kBoard, anim::Property::Rotation, anim::Interpolation::Linear, {}});

  // Places one pose under the root and board modes of both neighbouring keys and mixes the results
  // by `u`, so a change of mode glides instead of jumping: pelvis heights of 80 and 100 give 90
  // halfway.
  auto emit = [&](float time, const Pose& pose, const Pose& from, const Pose& to, float u) {
    const Vec3 hipsFrom = ResolveHips(pose, from.root, rig), hipsTo = ResolveHips(pose, to.root, rig);
    const Vec3 hips = hipsFrom + (hipsTo - hipsFrom) * u;
    const Vec3 boardFrom = ResolveBoard(pose, from.board, hips, rig), boardTo = ResolveBoard(pose, to.board, hips, rig);
    size_t curve = 0;
    clip->curves[curve++].keys.push_back({time, Vec4(hips * rig.scale, 0)});
    const Channels c = ToChannels(pose);
    for (int j = 0; j < kJointCount; ++j)
      clip->curves[curve++].keys.push_back({time, Vec4(c[static_cast<size_t>(kFirstJoint + j)], 0)});
    clip->curves[curve++].keys.push_back({time, Vec4((boardFrom + (boardTo - boardFrom) * u) * rig.scale, 0)});
    clip->curves[curve++].keys.push_back({time, Vec4(pose.boardTurn, 0)});
  };
  // Only a clip that doesn't loop gets here with one key; two equal samples hold the pose for the
  // whole length.
  if (n == 1) {
    emit(0.0f, keys[0].pose, keys[0].pose, keys[0].pose, 0.0f);
    emit(length, keys[0].pose, keys[0].pose, keys[0].pose, 0.0f);
    return clip;
  }
  for (size_t i = 0; i + 1 < n; ++i) {
    const float dt = t[i + 1] - t[i];
    // Stops short of u = 1, because the next segment's first sample, or the final `emit`, supplies
    // that moment: three segments give 18 samples plus the last.
    for (int s = 0; s < kSamplesPerSegment; ++s) {
      const float u = static_cast<float>(s) / kSamplesPerSegment;
      Channels c;
      for (size_t ch = 0; ch < kChannels; ++ch) c[ch] = Hermite(v[i][ch], m[i][ch], v[i + 1][ch], m[i + 1][ch], dt, u);
      emit(t[i] + u * dt, FromChannels(c, keys[i].pose), keys[i].pose, keys[i + 1].pose, u);
    }
  }
  emit(t[n - 1], keys[n - 1].pose, keys[n - 1].pose, keys[n - 1].pose, 0.0f);
  // When the last key comes before the end, its pose is held: a key at 0.8 of a one-second clip
  // stands still for 0.2 seconds.
  if (t[n - 1] < length) emit(length, keys[n - 1].pose, keys[n - 1].pose, keys[n - 1].pose, 0.0f);
  return clip;
}

}  // namespace qm::content
