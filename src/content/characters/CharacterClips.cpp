// The characters' clips: the run cycle and every action the runner has, on foot, on the board,
// with the jetpack, on the hoverbike, on the trampoline and under the balloon, and the menu poses.
// Each clip is cut to the real duration it should show at the speed the runner plays it (see
// tempo in the header): a side step spans a lane change, a jump its time in the air, a roll the
// time under a high barrier.
#include "content/characters/CharacterClips.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "content/characters/CharacterPose.h"
#include "game/runner/HeroController.h"

namespace qm::content {
namespace {

constexpr float kTau = 6.28318530718f;
constexpr float kRide = 0.16f;  // soles above the ground when riding the hoverboard, design units

using Keys = std::vector<PoseKey>;

// A value of an 8-step cycle table at any phase, on a smooth periodic curve through the steps.
float Cycle(const float (&v)[8], float phase) {
  // Subtracting the floor wraps any phase into one cycle, negative ones included: 1.25 and -0.75
  // both read the curve at 0.25. Callers can therefore pass phase + 0.5 without wrapping it
  // themselves.
  float f = phase - std::floor(phase);
  const float x = f * 8.0f;
  // A tiny negative phase can round f up to exactly 1, which makes x 8. The remainder then brings
  // the index back to step 0 instead of reading past the table.
  const int i = static_cast<int>(x) % 8;
  const float u = x - std::floor(x);
  // The neighbours wrap around the table too, so value and slope run on smoothly over the seam. At
  // phase 0.95, x is 7.6, so the curve runs from step 7 to step 0, with steps 6 and 1 shaping its
  // slopes.
  const float p0 = v[(i + 7) % 8], p1 = v[i], p2 = v[(i + 1) % 8], p3 = v[(i + 2) % 8];
  // Catmull-Rom.
  return 0.5f * ((2 * p1) + (-p0 + p2) * u + (2 * p0 - 5 * p1 + 4 * p2 - p3) * u * u +
                 (-p0 + 3 * p1 - 3 * p2 + p3) * u * u * u);
}

// ---------------------------------------------------------------- building blocks

Pose Stand(const MotionStyle& st) {
  Pose p;
  // Angles are in degrees. A negative x swings a limb forward, and z spreads it sideways, outward
  // being negative on the left and positive on the right. That is why paired limbs carry opposite
  // z signs throughout these poses.
  p.armL = {2, 0, -7 - st.armsOut * 0.5f};
  p.armR = {2, 0, 7 + st.armsOut * 0.5f};
  p.foreL = p.foreR = {-12, 0, 0};
  p.legL = {0, 0, -2};
  p.legR = {0, 0, 2};
  return p;
}

// The run at a phase of its stride: 0 is the right foot striking the ground ahead, 0.5 the left.
Pose Run(const MotionStyle& st, float phase) {
  // One value for each eighth of the stride, starting where that leg's own foot strikes ahead. The
  // thigh goes from -35 (ahead) to 30 (behind) and comes forward again while the knee folds up to
  // 110, which carries the foot clear of the ground.
  static constexpr float thigh[8] = {-35, -20, 0, 22, 30, 10, -25, -42};
  static constexpr float knee[8] = {15, 30, 28, 20, 60, 110, 100, 45};
  static constexpr float foot[8] = {12, -10, -28, -17, 20, 15, 0, -5};
  auto leg = [&](float ph, Vec3& l, Vec3& s, Vec3& f, float side) {
    // The stride factor widens the swing about -5 degrees, not about zero, so longer steps do not
    // shift the middle of the swing. With a factor of 1.2, a thigh at -35 becomes -5 + (-30 * 1.2)
    // = -41; with 1 the table comes back unchanged. Knee and foot are not scaled.
    l = {-5 + (Cycle(thigh, ph) + 5) * st.stride, 0, side * 2};
    s = {Cycle(knee, ph), 0, 0};
    f = {Cycle(foot, ph), 0, 0};
  };
  Pose p;
  leg(phase, p.legR, p.shinR, p.footR, 1);
  // Both legs read the same tables half a cycle apart, so the second half of the stride repeats
  // the first with the sides swapped.
  leg(phase + 0.5f, p.legL, p.shinL, p.footL, -1);
  // c is 1 when the right foot strikes and -1 when the left does. The arms take it with opposite
  // signs: at phase 0 with an arm swing of 1, the right arm is 50 degrees back and the left 40
  // forward, against the legs.
  const float c = std::cos(kTau * phase);
  const float armSwing = 45 * st.armSwing;
  p.armR = {5 + armSwing * c, 0, 10 + st.armsOut};
  p.armL = {5 - armSwing * c, 0, -10 - st.armsOut};
  // The elbow closes as its arm comes forward: at phase 0 the right forearm, behind, is at -80 and
  // the left, ahead, at -100.
  p.foreR = {-80 - 20 * (0.5f - 0.5f * c), 0, 0};
  p.foreL = {-80 - 20 * (0.5f + 0.5f * c), 0, 0};
  // The pelvis turns by -7 * c and the torso by +10 * c, so the shoulders twist against the hips
  // as the legs change over.
  p.hips = {5, -7 * c, 3 * std::sin(kTau * phase)};
  p.torso = {12 * st.lean + 2 * std::cos(2 * kTau * phase), 10 * c, 0};
  p.head = {-10 * st.lean, -4 * c, 0};
  // The body bobs twice per stride, once for each foot. The lift is zero at phases 0.19 and 0.69
  // and highest, at 0.03 times the bounce, at 0.44 and 0.94. RunCycleSeconds uses this height to
  // tell when a foot is planted, so changing it also changes the measured cycle length.
  p.lift.y = 0.03f * st.bounce * (0.5f - 0.5f * std::cos(2 * kTau * (phase - 0.19f)));
  return p;
}

// The right arm held forward with the magnet.
Pose WithMagnet(Pose p) {
  // The right arm is overwritten, not adjusted, so whatever the action did with it is lost and the
  // magnet stays steady through the clip. Legs, torso and left arm go on as before.
  p.armR = {-78, 0, 12};
  p.foreR = {-18, 0, 0};
  p.handR = {0, 0, 0};
  return p;
}

Keys WithMagnet(Keys keys) {
  // Only the poses change; the key times stay, so a magnet clip keeps the timing of its plain
  // twin. The keys come in by value, which leaves the caller's list usable for the plain clip as
  // well.
  for (PoseKey& k : keys) k.pose = WithMagnet(k.pose);
  return keys;
}

Keys Mirrored(Keys keys) {
  // Swaps the sides of each pose and leaves the timing alone. The magnet has to be put on after
  // this step, or it would end up in the left hand.
  for (PoseKey& k : keys) k.pose = Mirror(k.pose);
  return keys;
}

// Arms up and out, legs reaching for the ground: falling.
Pose FallPose(const MotionStyle& st) {
  Pose p;
  // The run's root mode keeps the lowest sole at the lift height, which would tie an airborne body
  // to its feet. Poses in the air switch to Free for that reason.
  p.root = Pose::Root::Free;
  p.armL = {-150, 0, -35 - st.armsOut};
  p.armR = {-140, 0, 40 + st.armsOut};
  p.foreL = p.foreR = {-25, 0, 0};
  p.legL = {-30, 0, -6};
  p.shinL = {45, 0, 0};
  p.legR = {8, 0, 6};
  p.shinR = {60, 0, 0};
  p.footL = p.footR = {15, 0, 0};
  p.torso = {-4, 0, 0};
  p.head = {14, 0, 0};
  return p;
}

// Knees drawn up to the chest in the air.
Pose Tuck() {
  // The base for the somersault, for the tucked jump and for the ball of the roll, so a change
  // here reaches all three.
  Pose p;
  p.root = Pose::Root::Free;
  p.lift.y = 0.08f;
  p.legL = {-100, 0, -6};
  p.legR = {-95, 0, 6};
  p.shinL = p.shinR = {125, 0, 0};
  p.footL = p.footR = {20, 0, 0};
  p.torso = {25, 0, 0};
  p.head = {-12, 0, 0};
  p.armL = {-55, 0, -25};
  p.armR = {-55, 0, 25};
  p.foreL = p.foreR = {-70, 0, 0};
  return p;
}

// Legs reaching down and forward for the landing, arms out.
Pose Landing(const MotionStyle& st) {
  // Jumps on foot and the ends of the flights finish in this pose, so the legs are already
  // reaching for the ground when the next clip takes over.
  Pose p;
  p.root = Pose::Root::Free;
  p.legL = {-28, 0, -4};
  p.legR = {-12, 0, 4};
  p.shinL = {35, 0, 0};
  p.shinR = {28, 0, 0};
  p.footL = p.footR = {-5, 0, 0};
  p.armL = {-35, 0, -45 - st.armsOut};
  p.armR = {-25, 0, 45 + st.armsOut};
  p.foreL = p.foreR = {-35, 0, 0};
  p.torso = {10, 0, 0};
  p.head = {-6, 0, 0};
  return p;
}

// Standing on the board: side-on, knees bent, arms out for balance.
Pose BoardStance(const MotionStyle& st, float bob = 0.0f, float sway = 0.0f) {
  Pose p;
  p.board = true;
  // The bob is added to the riding height: -0.05 leaves the soles at 0.11 above the ground.
  p.lift.y = kRide + bob;
  // Pelvis turned to the side, the legs turned back along the board: the front foot a little
  // ahead, the back foot well behind, both soles flat at the same height.
  p.hips = {0, 32, 0};
  // The head takes the sway with the opposite sign, which keeps it upright while the shoulders
  // tilt.
  p.torso = {20, -14, sway};
  p.head = {-12, -18, -sway};
  // The pitches of thigh, shin and foot add up to zero on each side (-35 + 55 - 20 and 10 + 30 -
  // 40), which is what keeps the soles flat on the board. Change one of the three and another has
  // to make up for it.
  p.legL = {-35, -30, -4};
  p.shinL = {55, 0, 0};
  p.footL = {-20, 0, 0};
  p.legR = {10, -30, 4};
  p.shinR = {30, 0, 0};
  p.footR = {-40, 0, 0};
  p.armL = {-25, 0, -55 - st.armsOut};
  p.armR = {15, 0, 50 + st.armsOut};
  p.foreL = {-30, 0, 0};
  p.foreR = {-25, 0, 0};
  return p;
}

// A deep crouch on the board (under a high barrier).
Pose DuckOnBoard(const MotionStyle& st) {
  // Starting from the riding stance keeps the board and the riding height; the limbs, hips, torso
  // and head are then replaced by the crouch.
  Pose p = BoardStance(st);
  p.hips = {15, 25, 0};
  p.torso = {58, -10, 0};
  p.head = {-45, -15, 0};
  p.legL = {-100, -25, -10};
  p.shinL = {140, 0, 0};
  p.footL = {-30, 0, 0};
  p.legR = {-70, -25, 12};
  p.shinR = {145, 0, 0};
  p.footR = {-60, 0, 0};
  p.armL = {-50, 0, -40};
  p.armR = {-30, 0, 45};
  p.foreL = p.foreR = {-60, 0, 0};
  return p;
}

// Leaning into the jetpack's flight.
Pose RocketFlight(float bob = 0.0f, float flutter = 0.0f) {
  Pose p;
  p.root = Pose::Root::Free;
  p.lift.y = bob;
  p.hips = {20, 0, 0};
  p.torso = {50, 0, 0};
  // Hips and torso together pitch the body 70 degrees forward. The head takes 55 of that back, so
  // the runner still looks ahead.
  p.head = {-55, 0, 0};
  // The flutter enters the two legs with opposite signs, so they scissor instead of swinging
  // together.
  p.legL = {18 + flutter, 0, -3};
  p.legR = {24 - flutter, 0, 3};
  p.shinL = {30 - flutter, 0, 0};
  p.shinR = {45 + flutter, 0, 0};
  p.footL = p.footR = {40, 0, 0};
  p.armL = {-35, 0, -22};
  p.armR = {-35, 0, 22};
  p.foreL = p.foreR = {-95, 0, 0};
  return p;
}

// Seated on the hoverbike, hands on the bars (the bike hangs from the Board bone).
Pose BikeSeat(float bob = 0.0f, float steer = 0.0f) {
  Pose p;
  p.root = Pose::Root::Free;
  p.lift.y = -0.12f + bob;
  p.hips = {-10, 0, steer * 0.3f};
  p.torso = {32, 0, steer};
  // The head undoes the torso's steering tilt and stays level while the body leans.
  p.head = {-22, 0, -steer};
  p.legL = {-78, 0, -10};
  p.legR = {-78, 0, 10};
  p.shinL = p.shinR = {85, 0, 0};
  p.footL = p.footR = {-5, 0, 0};
  p.armL = {-62, 0, -10};
  p.armR = {-62, 0, 10};
  p.foreL = p.foreR = {-28, 0, 0};
  // The bike has to rise and fall by the same bob as the rider, or the seat and the bars would
  // slide away from the body.
  p.boardShift.y = bob;
  p.boardTurn.z = steer * 0.5f;
  return p;
}

// Spread out and floating high above the trampoline.
Pose Star(const MotionStyle& st, float wave) {
  Pose p;
  p.root = Pose::Root::Free;
  // The wave moves left and right limbs in opposite directions: at 25 the left arm is at -115 and
  // the right at -165.
  p.armL = {-140 + wave, 0, -45 - st.armsOut};
  p.armR = {-140 - wave, 0, 45 + st.armsOut};
  p.foreL = p.foreR = {-15, 0, 0};
  p.legL = {-10 - wave * 0.5f, 0, -22};
  p.legR = {-10 + wave * 0.5f, 0, 22};
  // The knees take 0.8 of the wave on top of a bend of 25. The trampoline clip goes up to 25
  // either way, which leaves the straighter knee at 5 degrees; a wave beyond about 31 would bend a
  // knee backward.
  p.shinL = {25 + wave * 0.8f, 0, 0};
  p.shinR = {25 - wave * 0.8f, 0, 0};
  p.footL = p.footR = {25, 0, 0};
  p.torso = {-6, 0, 0};
  p.head = {-8, 0, 0};
  return p;
}

// Hanging from the balloon by both hands, legs swinging.
Pose Hanging(float swing) {
  Pose p;
  p.root = Pose::Root::Free;
  p.lift.y = 0.1f;
  p.armL = {-172, 0, -8};
  p.armR = {-172, 0, 8};
  p.foreL = p.foreR = {-8, 0, 0};
  // The swing is added to one leg and taken from the other, while the arms stay fixed so the grip
  // does not move.
  p.legL = {-15 + swing, 0, -4};
  p.legR = {-8 - swing, 0, 4};
  p.shinL = {25 + swing * 0.5f, 0, 0};
  p.shinR = {35 - swing * 0.5f, 0, 0};
  p.footL = p.footR = {30, 0, 0};
  p.torso = {-4 + swing * 0.2f, 0, 0};
  p.head = {-10, swing, 0};
  return p;
}

// ---------------------------------------------------------------- clips

struct Maker {
  // Maker builds the key lists of the clips for one character. It keeps references only, so the
  // style and the measures must outlive it; the two Build functions create it on their own stack
  // from their parameters. Its methods are const and return fresh keys, so they can be called in
  // any order.
  const MotionStyle& st;
  const RigMeasures& rig;

  anim::ClipPtr Clip(const std::string& name, float seconds, float speed, bool loop, const Keys& keys) const {
    // Key times run from 0 to 1 and are stretched over seconds * speed. A clip that should show
    // for 0.5 s and is played at speed 2 is made 1.0 long, so it takes the wanted 0.5 s on screen.
    return MakePoseClip(name, seconds * speed, loop, keys, rig);
  }

  // The run: eight steps of the stride cycle.
  Keys RunKeys(float strideScale = 1.0f) const {
    // The style is shared and const, so the stride is scaled on a copy. The factor multiplies the
    // character's own stride rather than replacing it.
    MotionStyle s = st;
    s.stride *= strideScale;
    Keys k;
    for (int i = 0; i < 8; ++i) k.push_back({i / 8.0f, Run(s, i / 8.0f)});
    // The ninth key repeats the pose of phase 0, so the end of the loop meets its start without a
    // jump.
    k.push_back({1.0f, Run(s, 0.0f)});
    return k;
  }
  // The right foot's strike is the common joint between clips: actions on foot start from it, and
  // those that return to running end in it, as the run loop does.
  Pose Run0() const { return Run(st, 0.0f); }

  // Side step to the left, from the stride's start back to it (the run carries on after it).
  Keys SideStepLeft(const Pose& from) const {
    // The starting pose is a parameter so that the step to the right can be made by mirroring.
    // Hips and torso are changed relative to it, while legs and upper arms are set outright.
    Pose push = from;
    push.lift.y = 0.05f;
    push.hips += Vec3(0, 0, 10);
    push.torso += Vec3(0, 0, 14);
    push.legL = {-25, 0, -22};
    push.shinL = {45, 0, 0};
    push.legR = {10, 0, 14};
    push.shinR = {30, 0, 0};
    push.armL = {-20, 0, -50 - st.armsOut};
    push.armR = {10, 0, 30 + st.armsOut};
    Pose air = push;
    air.lift.y = 0.08f;
    air.legL = {-20, 0, -12};
    air.shinL = {55, 0, 0};
    air.legR = {-5, 0, 4};
    air.shinR = {70, 0, 0};
    // This is on top of the push's 14 degrees, so the torso still leans 10 degrees more than in
    // the starting pose.
    air.torso += Vec3(0, 0, -4);
    // The first and last keys are the same pose, so the step can be cut into the run and out of it
    // at the same point of the stride.
    return {{0, from}, {0.3f, push}, {0.62f, air}, {1.0f, from}};
  }

  // A jump on foot with the knees pulled up: the runner pushes off the left leg, is fully tucked
  // at about a third of the time, opens, and has the landing pose ready at 0.8. The last key
  // repeats it, so the legs stay out for the final fifth.
  Keys JumpTuck() const {
    Pose takeOff = Run0();
    takeOff.root = Pose::Root::Free;
    takeOff.legL = {-5, 0, -3};
    takeOff.shinL = {12, 0, 0};
    takeOff.footL = {30, 0, 0};
    takeOff.legR = {-70, 0, 3};
    takeOff.shinR = {95, 0, 0};
    takeOff.armL = {-110, 0, -20};
    takeOff.armR = {-70, 0, 20};
    takeOff.foreL = takeOff.foreR = {-40, 0, 0};
    Pose open = Tuck();
    // Only the left leg opens, from -100 to -75 at the thigh and from 125 to 95 at the knee, so
    // the two legs come down one after the other.
    open.legL += Vec3(25, 0, 0);
    open.shinL -= Vec3(30, 0, 0);
    open.torso = {15, 0, 0};
    return {{0, Run0()},   {0.1f, takeOff},     {0.32f, Tuck()},
            {0.56f, open}, {0.8f, Landing(st)}, {1.0f, Landing(st), true}};
  }

  // The other jump on foot: a leap with the right leg stretched ahead and the left trailing, held
  // with small changes from 0.35 to 0.6. The chaser's jump uses these keys too.
  Keys JumpStride() const {
    Pose takeOff = Run0();
    takeOff.root = Pose::Root::Free;
    takeOff.legL = {10, 0, -3};
    takeOff.shinL = {20, 0, 0};
    takeOff.legR = {-60, 0, 3};
    takeOff.shinR = {80, 0, 0};
    Pose split;
    split.root = Pose::Root::Free;
    split.lift.y = 0.05f;
    split.legR = {-88, 0, 4};
    split.shinR = {12, 0, 0};
    split.footR = {-10, 0, 0};
    split.legL = {38, 0, -4};
    split.shinL = {75, 0, 0};
    split.footL = {30, 0, 0};
    split.torso = {30, 0, 0};
    split.head = {-22, 0, 0};
    split.armL = {-75, 0, -20};
    split.armR = {45, 0, 30};
    split.foreL = {-20, 0, 0};
    split.foreR = {-35, 0, 0};
    Pose hold = split;
    // A small drift of the left leg and the torso keeps the long middle of the leap from freezing.
    hold.legL += Vec3(-10, 0, 0);
    hold.torso = {22, 0, 0};
    return {{0, Run0()},  {0.12f, takeOff},     {0.35f, split},
            {0.6f, hold}, {0.84f, Landing(st)}, {1.0f, Landing(st), true}};
  }

  // A front somersault: one turn per pass of the loop.
  Keys Somersault() const {
    Keys k;
    for (int i = 0; i <= 4; ++i) {
      Pose p = Tuck();
      // The hips are keyed at 0, 90, 180, 270 and 360 degrees. The first and last are the same
      // orientation, so the loop closes, and the quarter turns between them spell out the way
      // round.
      p.hips.x = 90.0f * static_cast<float>(i);
      k.push_back({i / 4.0f, p});
    }
    return k;
  }

  // Running in the air, big strides and arms going round.
  Keys AirRun() const {
    MotionStyle s = st;
    s.stride *= 1.3f;
    s.armSwing *= 1.5f;
    Keys k;
    for (int i = 0; i <= 8; ++i) {
      // The remainder makes the last key read phase 0 again, so the loop closes exactly.
      Pose p = Run(s, (i % 8) / 8.0f);
      p.root = Pose::Root::Free;
      // The run's bounce is replaced by a fixed lift, and torso and head get a fixed pitch, so in
      // the air only the limbs and the twist of the body keep the rhythm of the stride.
      p.lift.y = 0.05f;
      p.torso.x = 6;
      p.head.x = -4;
      k.push_back({i / 8.0f, p});
    }
    return k;
  }

  // The roll on foot: a dive, one full forward turn in a ball, then back on the feet in the
  // stride's starting pose.
  Keys RollTuck() const {
    Pose dive = Run0();
    dive.root = Pose::Root::Lowest;
    dive.legL = {-70, 0, -6};
    dive.shinL = {130, 0, 0};
    dive.footL = {-40, 0, 0};
    dive.legR = {-40, 0, 6};
    dive.shinR = {120, 0, 0};
    dive.footR = {-60, 0, 0};
    dive.torso = {55, 0, 0};
    dive.head = {10, 0, 0};
    dive.armL = {-80, 0, -20};
    dive.armR = {-80, 0, 20};
    dive.foreL = dive.foreR = {-60, 0, 0};
    // Nearly the whole tuck is overwritten by a tighter one: only the foot angles of Tuck remain.
    // The lift is reset as well, because Tuck raises the body by 0.08 and the ball has to stay
    // down.
    auto ball = [&](float turn) {
      Pose p = Tuck();
      p.root = Pose::Root::Lowest;
      p.lift.y = 0.0f;
      p.hips = {turn, 0, 0};
      p.legL = {-120, 0, -5};
      p.legR = {-118, 0, 5};
      p.shinL = p.shinR = {145, 0, 0};
      p.torso = {62, 0, 0};
      p.head = {45, 0, 0};
      p.armL = {-70, 0, -18};
      p.armR = {-70, 0, 18};
      p.foreL = p.foreR = {-95, 0, 0};
      return p;
    };
    Pose up = dive;
    up.hips.x = 365;
    up.torso = {35, 0, 0};
    Pose end = Run0();
    // The run's hips pitch is 5, so the end is keyed at 365: the same orientation as the start,
    // one turn later. The keyed pitch thus goes 5, 5, 90, 200, 300, 365, 365 and never counts
    // backward.
    end.hips.x += 360;
    return {{0, Run0()},        {0.14f, dive}, {0.28f, ball(90)}, {0.48f, ball(200)},
            {0.66f, ball(300)}, {0.82f, up},   {1.0f, end}};
  }

  // The other way under a barrier, without a turn: the body is down from 0.16 to 0.74 of the clip
  // and rises through a half-crouched run pose.
  Keys RollSlide() const {
    // Sliding on the hip, the leading leg stretched ahead and the other folded under it.
    Pose slide;
    slide.lift = {0, 0.0f, 0};
    slide.hips = {-50, 0, 0};
    slide.torso = {-5, 0, 0};
    slide.head = {40, 0, 0};
    slide.legR = {-35, 0, 6};
    slide.shinR = {15, 0, 0};
    slide.footR = {20, 0, 0};
    slide.legL = {-25, 0, -10};
    slide.shinL = {145, 0, 0};
    slide.footL = {10, 0, 0};
    slide.armL = {-100, 0, -35};
    slide.armR = {20, 0, 40};
    slide.foreL = {-30, 0, 0};
    slide.foreR = {-20, 0, 0};
    Pose low = slide;
    // Six degrees further back than the slide on either side of it, so the body settles and comes
    // up again while it is down.
    low.hips.x = -56;
    low.armL = {-120, 0, -30};
    Pose rise = Run0();
    rise.legL = {-60, 0, -4};
    rise.shinL = {110, 0, 0};
    rise.torso = {30, 0, 0};
    return {{0, Run0()}, {0.16f, slide}, {0.5f, low}, {0.74f, slide}, {0.88f, rise}, {1.0f, Run0()}};
  }

  // Goes from the stride into the falling pose in two stages and stays in the last one. Because it
  // begins at Run0, it suits a runner who leaves an edge while running.
  Keys Fall() const {
    Pose mid = Blend(Run0(), FallPose(st), 0.5f);
    // The root mode is a choice, not a number that can be halfway between two poses, so it is set
    // outright after the blend.
    mid.root = Pose::Root::Free;
    mid.armL.z -= 20;
    return {{0, Run0()}, {0.45f, mid}, {1.0f, FallPose(st), true}};
  }

  // A crash that throws the runner on the back. The body tips from -55 to -88 degrees and sinks
  // from 0.55 to 0.13 while moving back along negative z, bounces once to 0.2 and lies still.
  Keys DieFront() const {
    Pose hit = Run0();
    hit.root = Pose::Root::Free;
    hit.torso = {-25, 0, 0};
    hit.head = {-30, 0, 0};
    hit.armL = {-120, 0, -30};
    hit.armR = {-110, 0, 30};
    hit.legL = {-30, 0, -5};
    hit.legR = {-20, 0, 5};
    hit.shinL = hit.shinR = {20, 0, 0};
    Pose back = hit;
    back.root = Pose::Root::Ground;
    back.lift = {0, 0.55f, -0.3f};
    back.hips = {-55, 0, 0};
    Pose down;
    down.root = Pose::Root::Ground;
    down.lift = {0, 0.13f, -0.8f};
    down.hips = {-88, 0, 0};
    down.torso = {-2, 0, 0};
    down.head = {-5, 15, 0};
    down.armL = {-150, 0, -70};
    down.armR = {-40, 0, 80};
    down.foreL = {-20, 0, 0};
    down.legL = {-35, 0, -10};
    down.shinL = {60, 0, 0};
    down.legR = {-5, 0, 8};
    down.shinR = {10, 0, 0};
    Pose bounce = down;
    bounce.lift.y = 0.2f;
    bounce.head = {-20, 0, 0};
    return {{0, Run0()}, {0.12f, hit}, {0.4f, back}, {0.66f, down}, {0.8f, bounce}, {1.0f, down, true}};
  }

  // A stumble forward instead: the body tips to 86 degrees, almost flat on the chest, while z
  // grows from 0.4 to 1.0, and then slides on.
  Keys DieBack() const {
    Pose trip = Run0();
    trip.root = Pose::Root::Free;
    trip.torso = {40, 0, 0};
    trip.legR = {35, 0, 4};
    trip.shinR = {70, 0, 0};
    trip.armL = {-90, 0, -30};
    trip.armR = {-90, 0, 30};
    Pose dive = trip;
    dive.root = Pose::Root::Ground;
    dive.lift = {0, 0.5f, 0.4f};
    dive.hips = {55, 0, 0};
    Pose flat;
    flat.root = Pose::Root::Ground;
    flat.lift = {0, 0.14f, 1.0f};
    flat.hips = {86, 0, 0};
    flat.torso = {2, 0, 0};
    flat.head = {-30, -20, 0};
    flat.armL = {-160, 0, -30};
    flat.armR = {-150, 0, 35};
    flat.legL = {5, 0, -6};
    flat.legR = {20, 0, 8};
    flat.shinR = {60, 0, 0};
    Pose slideOn = flat;
    // Only the distance ahead grows, from 1.0 to 1.25, so the body slides without changing its
    // pose.
    slideOn.lift.z = 1.25f;
    return {{0, Run0()}, {0.14f, trip}, {0.4f, dive}, {0.62f, flat}, {1.0f, slideOn, true}};
  }

  // Thrown back toward the camera and flattened on it, facing it.
  Keys DieBackScene() const {
    Pose thrown = Run0();
    thrown.root = Pose::Root::Free;
    thrown.lift = {0, 0.4f, -1.0f};
    // The turn goes through 80 degrees on the way to 180, so the body is seen turning round in
    // flight.
    thrown.hips = {-20, 80, 0};
    thrown.armL = {-110, 0, -60};
    thrown.armR = {-100, 0, 60};
    Pose splat;
    splat.root = Pose::Root::Free;
    splat.lift = {0, 0.7f, -2.6f};
    splat.hips = {0, 180, 0};
    splat.torso = {-5, 0, 0};
    splat.head = {-10, 0, 0};
    splat.armL = {-10, 0, -110};
    splat.armR = {-10, 0, 110};
    splat.foreL = {0, 0, -20};
    splat.foreR = {0, 0, 20};
    splat.legL = {0, 0, -25};
    splat.legR = {0, 0, 25};
    splat.shinL = splat.shinR = {10, 0, 0};
    Pose slip = splat;
    // Sinking from 0.7 to 0.55 with the limbs still spread makes the body slip down after the
    // impact.
    slip.lift.y = 0.55f;
    slip.head = {10, 0, 10};
    return {{0, Run0()}, {0.3f, thrown}, {0.55f, splat}, {1.0f, slip, true}};
  }

  // Standing, leaning back on braced legs: a run stopped short.
  Pose Braking() const {
    // Shared by the caught runner and the stunned chaser. Each replaces what it needs, such as the
    // arms, on its own copy.
    Pose p = Stand(st);
    p.torso = {-12, 0, 0};
    p.legL = {-25, 0, -4};
    p.shinL = {20, 0, 0};
    p.legR = {10, 0, 4};
    p.shinR = {30, 0, 0};
    return p;
  }

  // Caught: stops, hands up, looks back at the chaser.
  Keys DieCatch() const {
    Pose stop = Braking();
    stop.armL = {-120, 0, -40};
    stop.armR = {-120, 0, 40};
    Pose hands = Stand(st);
    hands.armL = {-170, 0, -25};
    hands.armR = {-170, 0, 25};
    hands.foreL = hands.foreR = {-30, 0, 0};
    hands.torso = {-4, 20, 0};
    hands.head = {5, 50, 0};
    Pose slump = hands;
    // The torso turns 5 degrees further and the head 5 degrees less, so both poses look back by 70
    // degrees in all (20 + 50, then 25 + 45). The body slumps while the gaze stays where it was.
    slump.torso = {8, 25, 0};
    slump.head = {20, 45, 0};
    slump.foreL = slump.foreR = {-60, 0, 0};
    return {{0, Run0()}, {0.25f, stop}, {0.55f, hands}, {1.0f, slump, true}};
  }

  // ---- board
  Keys BoardRun() const {
    // The loop dips by 0.025 at the quarters, swaying 4 degrees to one side and then the other,
    // and passes through the plain stance between them. Starting and ending in that stance lets
    // the other board clips join it.
    return {{0, BoardStance(st)},
            {0.25f, BoardStance(st, -0.025f, 4)},
            {0.5f, BoardStance(st)},
            {0.75f, BoardStance(st, -0.025f, -4)},
            {1.0f, BoardStance(st)}};
  }
  // Carving toward a side (+1 left, -1 right) in the same stance as the board's run.
  Keys BoardSide(float dir) const {
    Pose carve = BoardStance(st, -0.04f);
    carve.hips.z += 14 * dir;
    carve.torso.z += 10 * dir;
    // The board turns and tilts along with the rider. The arm on the inner side then goes 15
    // degrees further out: multiplying by dir gives the left arm a negative change and the right
    // arm a positive one, both outward.
    carve.boardTurn = {0, -12 * dir, 16 * dir};
    (dir > 0 ? carve.armL : carve.armR).z -= 15 * dir;
    return {{0, BoardStance(st)}, {0.45f, carve}, {1.0f, BoardStance(st)}};
  }
  // Riding up a wall on one side (+1 left, -1 right): the board tilts against it, the rider
  // leans away from it.
  Keys WallRide(float dir) const {
    Pose ride = BoardStance(st, 0.02f);
    ride.hips.z -= 16 * dir;
    ride.torso.z -= 10 * dir;
    ride.boardTurn = {0, 0, -38 * dir};
    // The arms need separate branches because they get different treatment: the one next to the
    // wall is set to reach for it, and the other spreads 20 degrees wider for balance.
    if (dir > 0) {
      ride.armR.z += 20;
      ride.armL = {-60, 0, -70};
    } else {
      ride.armL.z -= 20;
      ride.armR = {-60, 0, 70};
    }
    Pose hold = ride;
    // The tilt creeps from 38 to 42 degrees, so the rider keeps moving in the long middle of the
    // ride.
    hold.boardTurn.z = -42 * dir;
    hold.torso.z -= 4 * dir;
    return {{0, BoardStance(st)}, {0.25f, ride}, {0.7f, hold}, {1.0f, BoardStance(st)}};
  }
  // Lets a board pose leave the ground. Only the root mode changes; the board, the lift and the
  // angles are those of the pose passed in.
  Pose BoardAir(const Pose& base) const {
    Pose p = base;
    p.root = Pose::Root::Free;
    return p;
  }
  // A jump with the board held: the knees give and the nose comes up, the legs fold under the
  // body, and the right hand goes down toward the board. The grab is keyed at 0.4 and again at
  // 0.62 to hold it, and the legs are back in the riding stance by 0.85 for the landing.
  Keys BoardJumpGrab() const {
    Pose pop = BoardStance(st, -0.05f);
    pop.shinL.x += 25;
    pop.shinR.x += 25;
    pop.boardTurn.x = -14;
    Pose grab = BoardAir(BoardStance(st));
    grab.lift.y = 0.0f;
    grab.legL = {-70, -25, -8};
    grab.shinL = {110, 0, 0};
    grab.legR = {-40, -25, 10};
    grab.shinR = {115, 0, 0};
    grab.torso = {30, -10, 0};
    grab.armR = {-25, 0, 8};
    grab.foreR = {-15, 0, 0};
    grab.armL = {-100, 0, -60};
    Pose release = BoardAir(BoardStance(st));
    return {{0, BoardStance(st)}, {0.12f, pop}, {0.4f, grab}, {0.62f, grab}, {0.85f, release}, {1.0f, release, true}};
  }
  // One set of keys serves several tricks. Turns counts how often the board rolls under the rider,
  // and spin is how many degrees rider and board turn together. With (1, 0) the board flips once,
  // with (2, 0) twice, and with (0, 360) both spin round once.
  Keys BoardKickflip(float turns, float spin) const {
    Pose pop = BoardStance(st, -0.05f);
    pop.boardTurn.x = -12;
    Pose up = BoardAir(BoardStance(st));
    up.legL = {-60, -25, -8};
    up.shinL = {100, 0, 0};
    up.legR = {-35, -25, 10};
    up.shinR = {105, 0, 0};
    up.armL.x -= 40;
    up.armR.x -= 30;
    Pose flip = up;
    // Halfway through the trick, half of the rotation is done: 180 degrees of roll for one turn
    // and 360 for two. The spin goes to the hips and the board alike, so the feet stay over it.
    flip.boardTurn.z = 360 * turns * 0.5f;
    flip.hips.y += spin * 0.5f;
    flip.boardTurn.y += spin * 0.5f;
    Pose done = BoardAir(BoardStance(st));
    // The trick is complete at 0.72 and the rest of the clip holds it. Whole turns bring the board
    // back the right way up; a fractional value would land it tilted.
    done.boardTurn.z = 360 * turns;
    done.hips.y += spin;
    done.boardTurn.y += spin;
    return {{0, BoardStance(st)}, {0.12f, pop}, {0.3f, up}, {0.5f, flip}, {0.72f, done}, {1.0f, done, true}};
  }
  // Ducking on the board, down from 0.16 to 0.8 of the clip. The grab only changes the arms, right
  // hand low and left arm thrown up, so both variants are equally low under a barrier.
  Keys BoardDuck(bool grab) const {
    Pose duck = DuckOnBoard(st);
    if (grab) {
      duck.armR = {-10, 0, 10};
      duck.foreR = {-10, 0, 0};
      duck.armL = {-150, 0, -40};
      duck.foreL = {-10, 0, 0};
    }
    Pose low = duck;
    low.lift.y -= 0.02f;
    return {{0, BoardStance(st)}, {0.16f, duck}, {0.5f, low}, {0.8f, duck}, {1.0f, BoardStance(st)}};
  }
  Keys BoardFall() const {
    Pose wobble = BoardAir(BoardStance(st));
    wobble.armL = {-140, 0, -50};
    wobble.armR = {-120, 0, 60};
    wobble.torso = {-5, -10, 8};
    wobble.legL.x += 10;
    wobble.legR.x -= 10;
    Pose windmill = wobble;
    // The arms circle in opposite directions, the left from -140 to -200 and the right from -120
    // to -60, as if fighting for balance.
    windmill.armL = {-200, 0, -50};
    windmill.armR = {-60, 0, 60};
    return {{0, BoardStance(st)}, {0.4f, wobble}, {1.0f, windmill, true}};
  }
  // Hops up onto the board called under the feet; ends in the board's riding pose.
  Keys CallBoard() const {
    // The crouch comes from the run and carries no board. The board comes in with the hop, since
    // that pose and the ones after it are built from the riding stance.
    Pose crouch = Run0();
    crouch.shinL.x += 30;
    crouch.shinR.x += 30;
    crouch.armL = {40, 0, -20};
    crouch.armR = {40, 0, 20};
    Pose hop = BoardAir(BoardStance(st));
    hop.lift.y = 0.25f;
    hop.legL = {-70, -25, -8};
    hop.shinL = {105, 0, 0};
    hop.legR = {-45, -25, 10};
    hop.shinR = {110, 0, 0};
    hop.armL = {-110, 0, -50};
    hop.armR = {-90, 0, 50};
    Pose land = BoardStance(st, -0.05f);
    land.shinL.x += 15;
    land.shinR.x += 15;
    return {{0, Run0()}, {0.22f, crouch}, {0.5f, hop}, {0.78f, land}, {1.0f, BoardStance(st)}};
  }

  // ---- flights
  Keys RocketLoop() const {
    // One slow rise and fall per loop. The bob and the flutter change sign together, so the legs
    // scissor one way on the rise and the other way on the drop.
    return {{0, RocketFlight()},
            {0.25f, RocketFlight(0.04f, 6)},
            {0.5f, RocketFlight(0.0f, 0)},
            {0.75f, RocketFlight(-0.03f, -6)},
            {1.0f, RocketFlight()}};
  }
  // Banking toward a side (+1 left, -1 right); with `look` the rider glances back over that
  // shoulder.
  Keys Bank(const Pose& base, float dir, float amount, bool look) const {
    Pose bank = base;
    // The torso leans 40 percent further than the hips: a bank of 28 degrees gives it 11.2 more.
    // What hangs from the Board bone gets the full amount, so the bike tilts with its rider.
    bank.hips.z += amount * dir;
    bank.torso.z += amount * 0.4f * dir;
    bank.boardTurn.z += amount * dir;
    if (look) {
      // A negative turn about y looks to the left. Head and torso share the glance, 55 and 15
      // degrees, which makes 70 in all.
      bank.head.y -= 55 * dir;
      bank.torso.y -= 15 * dir;
    }
    return {{0, base}, {0.45f, bank}, {1.0f, base}};
  }
  // The common end of the jetpack, trampoline and bike flights. It passes halfway toward the
  // falling pose and finishes ready to land, where Fall stays in the falling pose.
  Keys FlightEnd(const Pose& from) const {
    Pose mid = Blend(from, FallPose(st), 0.5f);
    mid.root = Pose::Root::Free;
    return {{0, from}, {0.45f, mid}, {1.0f, Landing(st), true}};
  }
  Keys BikeLoop() const {
    // The peaks sit at 0.3 and 0.65 and are not equally high, which makes the hover look less
    // mechanical than an even swing.
    return {{0, BikeSeat()}, {0.3f, BikeSeat(0.03f, 3)}, {0.65f, BikeSeat(-0.02f, -3)}, {1.0f, BikeSeat()}};
  }
  Keys Trampoline() const {
    // A wave of 25 each way, with the neutral star at both ends and in the middle, so the clip
    // works played once and looped.
    return {{0, Star(st, 0)}, {0.25f, Star(st, 25)}, {0.5f, Star(st, 0)}, {0.75f, Star(st, -25)}, {1.0f, Star(st, 0)}};
  }
  // A deep crouch followed by a flight with the right arm straight up. The flying pose is reached
  // at 0.4 and kept to the end.
  Keys BonusLeap() const {
    Pose crouch = Stand(st);
    crouch.legL = {-60, 0, -5};
    crouch.legR = {-55, 0, 5};
    crouch.shinL = crouch.shinR = {100, 0, 0};
    crouch.footL = crouch.footR = {-35, 0, 0};
    crouch.torso = {35, 0, 0};
    crouch.armL = {50, 0, -20};
    crouch.armR = {50, 0, 20};
    Pose fly;
    fly.root = Pose::Root::Free;
    fly.armR = {-178, 0, 10};
    fly.foreR = {-5, 0, 0};
    fly.armL = {20, 0, -25};
    fly.legL = {12, 0, -3};
    fly.legR = {5, 0, 3};
    fly.shinL = {35, 0, 0};
    fly.shinR = {10, 0, 0};
    fly.footL = fly.footR = {45, 0, 0};
    fly.head = {-15, 0, 0};
    return {{0, Run0()}, {0.18f, crouch}, {0.4f, fly}, {1.0f, fly, true}};
  }
  // Lift-off ends in the same hanging pose that the flight loop starts and ends with and the
  // landing starts from. The three clips join without a jump only as long as that shared pose
  // stays the same.
  Keys BalloonUp() const {
    Pose reach = Stand(st);
    reach.armL = {-170, 0, -10};
    reach.armR = {-170, 0, 10};
    reach.foreL = reach.foreR = {-10, 0, 0};
    reach.footL = reach.footR = {25, 0, 0};
    reach.head = {-25, 0, 0};
    return {{0, Run0()}, {0.3f, reach}, {0.6f, Hanging(10)}, {1.0f, Hanging(0), true}};
  }
  Keys BalloonDriver() const {
    return {{0, Hanging(0)}, {0.25f, Hanging(15)}, {0.5f, Hanging(0)}, {0.75f, Hanging(-15)}, {1.0f, Hanging(0)}};
  }
  // Lets go, takes the landing with bent knees, straightens, and ends at the start of the stride
  // so the run can follow.
  Keys BalloonDown() const {
    Pose drop = Landing(st);
    drop.armL = {-150, 0, -30};
    drop.armR = {-150, 0, 30};
    Pose land = Stand(st);
    land.legL = {-55, 0, -6};
    land.legR = {-50, 0, 6};
    land.shinL = land.shinR = {95, 0, 0};
    land.footL = land.footR = {-40, 0, 0};
    land.torso = {30, 0, 0};
    land.armL = {-40, 0, -40};
    land.armR = {-40, 0, 40};
    return {{0, Hanging(0)}, {0.3f, drop}, {0.55f, land}, {0.8f, Stand(st)}, {1.0f, Run0()}};
  }
  // One stride of the run while looking back over a shoulder (+1 left, -1 right) at the chaser.
  Keys LookBack(float dir) const {
    Keys k = RunKeys();
    for (PoseKey& key : k) {
      // The turn fades in over the first 0.3 of the stride and out over the last 0.3. The key at
      // 0.125 gets a weight of about 0.42, those from 0.375 to 0.625 get 1, and the first and last
      // get 0, so the clip meets the plain run at both ends.
      const float w = std::clamp(std::min(key.at / 0.3f, (1.0f - key.at) / 0.3f), 0.0f, 1.0f);
      // At full weight torso and head together look 85 degrees round, while the legs keep running
      // as in the normal cycle.
      key.pose.torso.y -= 30 * w * dir;
      key.pose.head.y -= 55 * w * dir;
      key.pose.head.x += 5 * w;
    }
    return k;
  }

  // ---- menu
  Pose IdlePose(float breath, float shift) const {
    // Breath moves the chest and shift moves the weight from one leg to the other; both at zero
    // give the resting pose that the menu clips share.
    Pose p = Stand(st);
    p.lift.x = 0.02f * shift;
    p.hips = {0, 0, 3 * shift};
    // The legs tilt back by the 3 degrees per unit that the hips tilt, so they stay upright while
    // the pelvis moves. The torso does the same above it.
    p.legL = {0, 0, -2 - 3 * shift};
    p.legR = {0, 0, 2 - 3 * shift};
    // Only the unloaded leg bends: a positive shift bends the right knee by up to 10 degrees, a
    // negative one the left. The test on the sign keeps either knee from bending backward.
    p.shinL = {shift > 0 ? 0.0f : 10 * -shift, 0, 0};
    p.shinR = {shift > 0 ? 10 * shift : 0.0f, 0, 0};
    p.torso = {1.5f * breath, 0, -3 * shift};
    p.head = {-2 * breath, 12 * shift, 0};
    if (st.armsCrossed) {  // elbows forward, the forearms bent up and turned in across the chest
      p.armL = {-32, 0, -16};
      p.armR = {-28, 0, 16};
      p.foreL = {-95, 78, 0};
      p.foreR = {-85, -78, 0};
    } else {
      p.armL.x += 3 * breath;
      p.armR.x -= 3 * breath;
    }
    return p;
  }
  Keys Idle() const {
    // Breath goes 0, 1, 0, 1, 0, while the weight shifts over and back once. In the 3 second clip
    // that is a breath every 1.5 seconds.
    return {{0, IdlePose(0, 0)},
            {0.25f, IdlePose(1, 0.6f)},
            {0.5f, IdlePose(0, 1)},
            {0.75f, IdlePose(1, 0.3f)},
            {1.0f, IdlePose(0, 0)}};
  }
  // ---- the chaser
  // Out of breath after the runner crashed: hands on the knees, then scratching the head.
  Keys Stunned() const {
    // The chaser stops short, rests bent over from 0.3 to 0.5 of the clip, then straightens and
    // scratches the head while looking from one side to the other.
    const Pose stop = Braking();
    Pose bent = Stand(st);
    bent.torso = {40, 0, 0};
    bent.head = {-30, 0, 0};
    bent.legL = bent.legR = {-20, 0, 0};
    bent.shinL = bent.shinR = {35, 0, 0};
    bent.armL = {-45, 0, -10};
    bent.armR = {-45, 0, 10};
    bent.foreL = bent.foreR = {-10, 0, 0};
    Pose scratch = Stand(st);
    scratch.armR = {-150, 0, 35};
    scratch.foreR = {-110, 0, 0};
    scratch.head = {5, -25, 10};
    Pose scratch2 = scratch;
    scratch2.foreR = {-130, 0, 0};
    scratch2.head = {5, 25, -10};
    return {{0, Run0()},      {0.15f, stop},    {0.3f, bent},         {0.5f, bent, true},
            {0.65f, scratch}, {0.8f, scratch2}, {1.0f, scratch, true}};
  }

  // The catch: a lunge with both arms forward, then a firm grip and a look of triumph.
  Keys Grab() const {
    // The reach moves the body 0.25 ahead and the hold keeps it at 0.35, so the chaser closes in
    // and does not fall back after the lunge.
    Pose reach = Run0();
    reach.root = Pose::Root::Free;
    reach.lift = {0, 0.06f, 0.25f};
    reach.torso = {30, 0, 0};
    reach.head = {-25, 0, 0};
    reach.armL = {-95, 0, -8};
    reach.armR = {-95, 0, 8};
    reach.foreL = reach.foreR = {-5, 0, 0};
    reach.legL = {-50, 0, -4};
    reach.shinL = {40, 0, 0};
    reach.legR = {30, 0, 4};
    reach.shinR = {30, 0, 0};
    Pose hold = Stand(st);
    hold.lift.z = 0.35f;
    hold.torso = {12, 0, 0};
    hold.armL = {-80, 0, -5};
    hold.armR = {-80, 0, 5};
    hold.foreL = hold.foreR = {-40, 0, 0};
    hold.legL = {-20, 0, -5};
    hold.shinL = {20, 0, 0};
    hold.legR = {15, 0, 5};
    // The left arm keeps the grip of the hold; only the right one goes up for the triumph, with
    // the chest and chin raised.
    Pose proud = hold;
    proud.torso = {-6, 0, 0};
    proud.head = {-12, 0, 0};
    proud.armR = {-165, 0, 20};
    proud.foreR = {-20, 0, 0};
    return {{0, Run0()}, {0.25f, reach}, {0.5f, hold, true}, {0.8f, hold}, {1.0f, proud, true}};
  }

  // The bridge from the menu to the run: it begins in the resting pose of the idle clip, starts
  // with fright, looks back over the right shoulder, and ends at the start of the stride.
  Keys OhNo() const {
    Pose jolt = IdlePose(0, 0);
    jolt.root = Pose::Root::Free;
    jolt.lift.y = 0.06f;
    jolt.armL = {-120, 0, -50};
    jolt.armR = {-120, 0, 50};
    // The forearms are set outright, which also opens the arms of characters who stand with them
    // crossed.
    jolt.foreL = jolt.foreR = {-50, 0, 0};
    jolt.torso = {-10, 0, 0};
    jolt.head = {-20, 0, 0};
    Pose look = Stand(st);
    look.torso = {-5, 35, 0};
    look.head = {0, 70, 0};
    look.armL = {-80, 0, -40};
    look.armR = {-60, 0, 40};
    look.foreL = look.foreR = {-60, 0, 0};
    look.legL = {-10, 0, -6};
    look.legR = {10, 0, 6};
    Pose ready = Run0();
    ready.torso.x += 10;
    ready.shinL.x += 15;
    ready.shinR.x += 15;
    return {{0, IdlePose(0, 0)}, {0.15f, jolt}, {0.42f, look}, {0.62f, look}, {0.85f, ready}, {1.0f, Run0()}};
  }
  // The length belongs to the motion that Action builds for the same value, so a new action needs
  // an entry in both switches.
  float ActionSeconds() const {
    switch (st.action) {
      case MenuAction::Warmup:
        return 1.6f;
      case MenuAction::Ollie:
        return 2.0f;
      case MenuAction::Samba:
        return 2.0f;
      case MenuAction::Kata:
        return 3.2f;
      case MenuAction::Guard:
        return 3.6f;
      case MenuAction::AirGuitar:
        return 2.0f;
      case MenuAction::Sketch:
        return 3.6f;
    }
    // Reached only by a value outside the cases above; Action then gives a motionless pose for
    // these two seconds.
    return 2.0f;
  }
  Keys Action() const {
    // Most actions start and end in this resting pose, which is also the idle clip's. Samba, Kata
    // and AirGuitar start and end in a stance of their own instead. In each case the first and
    // last keys agree, because the clip loops.
    const Pose base = IdlePose(0, 0);
    switch (st.action) {
      case MenuAction::Warmup: {
        auto knee = [&](bool right) {
          Pose p = Stand(st);
          Vec3& leg = right ? p.legR : p.legL;
          Vec3& shin = right ? p.shinR : p.shinL;
          leg = {-85, 0, right ? 4.0f : -4.0f};
          shin = {95, 0, 0};
          // The arms swing against the legs: with the right knee up, the left arm goes 60 degrees
          // forward and the right one 40 back.
          p.armL = {right ? -60.0f : 40.0f, 0, -12};
          p.armR = {right ? 40.0f : -60.0f, 0, 12};
          p.foreL = p.foreR = {-90, 0, 0};
          p.lift.y = 0.03f;
          return p;
        };
        return {{0, base}, {0.25f, knee(true)}, {0.5f, base}, {0.75f, knee(false)}, {1.0f, base}};
      }
      case MenuAction::Ollie: {
        Pose crouch = base;
        crouch.legL = crouch.legR = {-50, 0, 0};
        // The joint assignment above gave both legs the same angles, so the outward spread has to
        // be put back with opposite signs.
        crouch.legL.z = -6, crouch.legR.z = 6;
        crouch.shinL = crouch.shinR = {85, 0, 0};
        crouch.footL = crouch.footR = {-35, 0, 0};
        crouch.torso = {25, 0, 0};
        crouch.armL = {-30, 0, -50};
        crouch.armR = {-30, 0, 50};
        Pose hop = crouch;
        hop.root = Pose::Root::Free;
        hop.lift.y = 0.25f;
        hop.legL = {-70, 0, -6};
        hop.legR = {-40, 0, 6};
        hop.armL = {-60, 0, -70};
        hop.armR = {-40, 0, 70};
        return {{0, base}, {0.25f, crouch}, {0.45f, hop}, {0.65f, crouch}, {1.0f, base}};
      }
      case MenuAction::Samba: {
        auto step = [&](float side) {
          Pose p = base;
          p.lift.x = 0.06f * side;
          p.hips = {0, 10 * side, -8 * side};
          // The torso turns back the 10 degrees that the hips turn and leans against their tilt,
          // so the chest faces ahead while the hips swing.
          p.torso = {0, -10 * side, 10 * side};
          p.legL = {side > 0 ? -20.0f : 10.0f, 0, -6};
          p.legR = {side > 0 ? 10.0f : -20.0f, 0, 6};
          p.shinL = {side > 0 ? 30.0f : 10.0f, 0, 0};
          p.shinR = {side > 0 ? 10.0f : 30.0f, 0, 0};
          // The side is subtracted from both arms, so they sway the same way: on side 1 the left
          // is at -80 and the right at 40.
          p.armL = {-60, 0, -60 - 20 * side};
          p.armR = {-60, 0, 60 - 20 * side};
          p.foreL = p.foreR = {-60, 0, 0};
          p.head = {0, 8 * side, -5 * side};
          return p;
        };
        return {{0, step(0)}, {0.25f, step(1)}, {0.5f, step(0)}, {0.75f, step(-1)}, {1.0f, step(0)}};
      }
      case MenuAction::Kata: {
        Pose stance = base;
        stance.legL = {-20, 0, -12};
        stance.legR = {15, 0, 12};
        stance.shinL = {30, 0, 0};
        stance.shinR = {20, 0, 0};
        stance.armL = {-40, 0, -15};
        stance.armR = {-40, 0, 15};
        stance.foreL = stance.foreR = {-110, 0, 0};
        Pose punchR = stance;
        punchR.armR = {-88, 0, -8};
        punchR.foreR = {-5, 0, 0};
        // Torso and head turn by opposite amounts, so the shoulder follows the punch while the
        // eyes stay ahead.
        punchR.torso = {0, -20, 0};
        punchR.head = {0, 20, 0};
        Pose punchL = stance;
        punchL.armL = {-88, 0, 8};
        punchL.foreL = {-5, 0, 0};
        punchL.torso = {0, 20, 0};
        punchL.head = {0, -20, 0};
        Pose kick = stance;
        kick.legR = {-95, 0, 4};
        kick.shinR = {5, 0, 0};
        kick.footR = {-20, 0, 0};
        kick.torso = {-10, 0, 0};
        // Each strike returns to the stance before the next begins. The stance is keyed at 0.88
        // and again at 1, which gives a short rest before the loop starts over.
        return {{0, stance},    {0.15f, punchR}, {0.3f, stance},  {0.45f, punchL},
                {0.6f, stance}, {0.75f, kick},   {0.88f, stance}, {1.0f, stance}};
      }
      case MenuAction::Guard: {
        // Only head and torso are changed, so arms and legs stay as in the resting pose. Each look
        // is keyed twice to hold it: 0.2 to 0.4 of 3.6 seconds is 0.72 seconds to the left, then
        // the same to the right.
        Pose left = base, right = base;
        left.head.y = -55;
        left.torso.y = -10;
        right.head.y = 55;
        right.torso.y = 10;
        return {{0, base},           {0.2f, left, true},  {0.4f, left, true},
                {0.6f, right, true}, {0.8f, right, true}, {1.0f, base}};
      }
      case MenuAction::AirGuitar: {
        // One number drives the whole body, so the hand, the knees, the chest and the nodding head
        // hit the beat together. It peaks twice in the 2 second loop, once per second.
        auto strum = [&](float s) {
          Pose p = base;
          p.legL = {-12, 0, -12};
          p.legR = {8, 0, 12};
          p.shinL = p.shinR = {20 + 15 * s, 0, 0};
          p.armL = {-60, 30, -40};
          p.foreL = {-45, 0, 0};
          p.armR = {-25 + 15 * s, 0, 25};
          p.foreR = {-85 + 20 * s, 0, 0};
          p.torso = {10 + 8 * s, 0, 0};
          p.head = {10 + 20 * s, 0, 0};
          return p;
        };
        return {{0, strum(0)}, {0.25f, strum(1)}, {0.5f, strum(0)}, {0.75f, strum(1)}, {1.0f, strum(0)}};
      }
      case MenuAction::Sketch: {
        // dx moves the hand sideways and dy up or down. The calls below go through (0, 0), (8, 6),
        // (0, 12), (-8, 6) and back to (0, 0), so the hand draws one closed diamond before the
        // arms go up to show the result.
        auto draw = [&](float dx, float dy) {
          Pose p = base;
          p.armL = {-55, 25, -10};
          p.foreL = {-95, 0, 0};
          p.armR = {-45 + dy, 0, 12 + dx};
          p.foreR = {-80, 0, 0};
          p.head = {25, -8, 0};
          return p;
        };
        Pose show = base;
        show.armL = {-150, 0, -20};
        show.armR = {-150, 0, 20};
        show.foreL = show.foreR = {-20, 0, 0};
        show.head = {-10, 0, 0};
        return {
            {0, base},          {0.12f, draw(0, 0)}, {0.24f, draw(8, 6)}, {0.36f, draw(0, 12)}, {0.48f, draw(-8, 6)},
            {0.6f, draw(0, 0)}, {0.75f, show, true}, {1.0f, base}};
      }
    }
    return {{0, base}, {1.0f, base}};
  }
};

// Gives each variant of a field its own clip name, such as "aniDownNormal:Roll".
std::string Variant(const char* field, const char* kind) { return std::string(field) + ":" + kind; }

}  // namespace

// Gives the length of one stride cycle at which the planted foot moves back as fast as the ground
// does at the starting speed, so the feet do not slide. The stride scale must be the one given to
// RunKeys for the same clip, since the measurement is taken on that motion.
float RunCycleSeconds(const MotionStyle& style, const RigMeasures& rig, float strideScale) {
  // Follows the lowest sole corner through the cycle; while the same corner stays on the ground
  // (the run's pelvis keeps the lowest sole at its bounce height, so near zero) its travel back
  // is the ground it covers.
  constexpr int kSamples = 720;
  // With a bounce of 1 the lift stays below this for about 0.11 of a cycle on either side of its
  // low points, so roughly phases 0.08 to 0.30 and 0.58 to 0.80 count as contact. A livelier
  // bounce narrows these windows.
  constexpr float kOnGround = 0.012f;  // design units of bounce
  MotionStyle s = style;
  s.stride *= strideScale;
  double travel = 0, share = 0;
  SoleCorner before = LowestSoleCorner(Run(s, 0.0f), rig);
  // The last sample is phase 1, which Cycle wraps to 0, so the steps cover the whole cycle
  // including the seam.
  for (int i = 1; i <= kSamples; ++i) {
    const SoleCorner now = LowestSoleCorner(Run(s, static_cast<float>(i) / kSamples), rig);
    // When the lowest point passes from one corner of a sole to another, or to the other foot, its
    // position jumps without anything having moved that far. Such steps are left out of both sums,
    // as are steps with either end off the ground.
    if (now.corner == before.corner && now.at.y < kOnGround && before.at.y < kOnGround) {
      // Forward is positive z, so a planted sole moving back gives a positive amount.
      travel += before.at.z - now.at.z;
      share += 1.0 / kSamples;
    }
    before = now;
  }
  // Keeps the division below away from zero and a zero or negative length out of the clips. Styles
  // or tables that leave no foot pushing back end here with an exception.
  if (share <= 0 || travel <= 0) throw std::logic_error("the run cycle has no sole moving back on the ground");
  // The travel was seen during part of the cycle only, so it is scaled up to the whole: 1.2 units
  // over a share of 0.4 means 3 units per cycle.
  const double designPerCycle = travel / share;  // how fast a planted sole moves, per whole cycle
  // The rig's scale turns design units into the units of the ground speed, and distance over speed
  // gives seconds. Three units at a scale of 0.5 and a speed of 6 would make a cycle of 0.25
  // seconds.
  return static_cast<float>(designPerCycle * rig.scale / tempo::kStartGroundSpeed);
}

std::vector<anim::ClipPtr> CharacterClips::All() const {
  std::vector<anim::ClipPtr> out;
  // The field name that comes with each clip is not needed here; the list has the order in which
  // ForEach visits the clips.
  ForEach([&](std::string_view, const anim::ClipPtr& clip) { out.push_back(clip); });
  return out;
}

// The field list is included inside the function body, and each entry expands to one assignment
// through the macros below. Both sides need a member of the same name, so a mismatch stops the
// build instead of leaving a clip unset.
void AssignCharacterClips(HeroController& hero, const CharacterClips& clips) {
#define QM_HERO_CLIP(field) hero.field = clips.field;
#define QM_HERO_CLIPS(field) hero.field = clips.field;
#include "game/runner/HeroControllerFieldList.inc"
}

CharacterClips BuildCharacterClips(const MotionStyle& st, const RigMeasures& rig) {
  using namespace tempo;
  const Maker mk{st, rig};
  CharacterClips c;
  const Pose run0 = mk.Run0();

  // Run modes, looping at the run speed.
  const float runCycle = RunCycleSeconds(st, rig);
  // The measured cycle is used for both runs on foot, so the feet keep to the ground with the
  // magnet as well.
  c.aniRunNormal = mk.Clip("aniRunNormal", runCycle, kBase, true, mk.RunKeys());
  c.aniRunMagnet = mk.Clip("aniRunMagnet", runCycle, kBase, true, WithMagnet(mk.RunKeys()));
  c.aniRunSkis = mk.Clip("aniRunSkis", 1.4f, kBase, true, mk.BoardRun());
  c.aniRunSkisMagnet = mk.Clip("aniRunSkisMagnet", 1.4f, kBase, true, WithMagnet(mk.BoardRun()));
  c.aniRunRocket = mk.Clip("aniRunRocket", 1.6f, kBase, true, mk.RocketLoop());
  c.aniRunRocketMagnet = mk.Clip("aniRunRocketMagnet", 1.6f, kBase, true, WithMagnet(mk.RocketLoop()));
  // Played once when the trampoline throws the runner up, and looped on a return to running.
  c.aniRunJumper = mk.Clip("aniRunJumper", 1.2f, kAction, true, mk.Trampoline());
  c.aniRunCable = mk.Clip("aniRunCable", 1.6f, kBase, true, mk.BikeLoop());
  c.aniRunCableMagnet = mk.Clip("aniRunCableMagnet", 1.6f, kBase, true, WithMagnet(mk.BikeLoop()));
  c.aniRunBonus = mk.Clip("aniRunBonus", 1.0f, kAction, false, mk.BonusLeap());

  // Jumps. On foot with the sneakers the clip loops for as long as the runner is in the air.
  auto jumps = [&](const char* field, bool magnet) {
    // Applies the magnet arm or passes the keys through, so the plain and magnet versions of a
    // field come from the same motion and cannot drift apart in timing.
    auto m = [&](Keys k) { return magnet ? WithMagnet(std::move(k)) : k; };
    return std::vector<anim::ClipPtr>{
        mk.Clip(Variant(field, "Tuck"), kJumpSeconds, kJump, false, m(mk.JumpTuck())),
        mk.Clip(Variant(field, "Stride"), kJumpSeconds, kJump, false, m(mk.JumpStride()))};
  };
  auto powerJumps = [&](const char* field, bool magnet) {
    auto m = [&](Keys k) { return magnet ? WithMagnet(std::move(k)) : k; };
    // The somersault makes one turn per pass, so the runner goes over twice in a power jump.
    const float cycle = kPowerJumpSeconds * 0.5f;  // two passes in the air
    return std::vector<anim::ClipPtr>{mk.Clip(Variant(field, "Flip"), cycle, kPowerJump, true, m(mk.Somersault())),
                                      mk.Clip(Variant(field, "AirRun"), cycle, kPowerJump, true, m(mk.AirRun()))};
  };
  auto boardJumps = [&](const char* field, bool magnet, bool power) {
    auto m = [&](Keys k) { return magnet ? WithMagnet(std::move(k)) : k; };
    // The longer airtime of a power jump goes with bigger tricks: a full spin or a double flip in
    // place of the grab and the single flip.
    const float seconds = power ? kPowerJumpSeconds : kJumpSeconds;
    if (power)
      return std::vector<anim::ClipPtr>{
          mk.Clip(Variant(field, "Spin"), seconds, kJump, false, m(mk.BoardKickflip(0, 360))),
          mk.Clip(Variant(field, "DoubleFlip"), seconds, kJump, false, m(mk.BoardKickflip(2, 0)))};
    return std::vector<anim::ClipPtr>{
        mk.Clip(Variant(field, "Grab"), seconds, kJump, false, m(mk.BoardJumpGrab())),
        mk.Clip(Variant(field, "Kickflip"), seconds, kJump, false, m(mk.BoardKickflip(1, 0)))};
  };
  c.aniJumpPower = powerJumps("aniJumpPower", false);
  c.aniJumpMagnetPower = powerJumps("aniJumpMagnetPower", true);
  c.aniJumpSkisPower = boardJumps("aniJumpSkisPower", false, true);
  c.aniJumpSkisMagnetPower = boardJumps("aniJumpSkisMagnetPower", true, true);
  c.aniJumpNormal = jumps("aniJumpNormal", false);
  c.aniJumpMagnet = jumps("aniJumpMagnet", true);
  c.aniJumpSkis = boardJumps("aniJumpSkis", false, false);
  c.aniJumpSkisMagnet = boardJumps("aniJumpSkisMagnet", true, false);

  // Rolls: the runner stays down for as long as the clip plays.
  auto rolls = [&](const char* field, bool magnet) {
    auto m = [&](Keys k) { return magnet ? WithMagnet(std::move(k)) : k; };
    return std::vector<anim::ClipPtr>{
        mk.Clip(Variant(field, "Roll"), kRollSeconds, kAction, false, m(mk.RollTuck())),
        mk.Clip(Variant(field, "Slide"), kRollSeconds, kAction, false, m(mk.RollSlide()))};
  };
  auto boardRolls = [&](const char* field, bool magnet) {
    auto m = [&](Keys k) { return magnet ? WithMagnet(std::move(k)) : k; };
    return std::vector<anim::ClipPtr>{
        mk.Clip(Variant(field, "Duck"), kRollSeconds, kAction, false, m(mk.BoardDuck(false))),
        mk.Clip(Variant(field, "Grab"), kRollSeconds, kAction, false, m(mk.BoardDuck(true)))};
  };
  c.aniDownNormal = rolls("aniDownNormal", false);
  c.aniDownMagnet = rolls("aniDownMagnet", true);
  c.aniDownSkis = boardRolls("aniDownSkis", false);
  c.aniDownSkisMagnet = boardRolls("aniDownSkisMagnet", true);

  // Side steps: as long as a lane change.
  auto side = [&](const char* name, const Keys& keys) { return mk.Clip(name, kLaneChangeSeconds, kSide, false, keys); };
  // The right step is built from a mirrored start and then mirrored as a whole, so its first and
  // last poses come out as the run's own starting pose and not as its mirror image. The magnet is
  // added only afterwards, which keeps it in the right hand on both sides.
  const Keys stepLeft = mk.SideStepLeft(run0), stepRight = Mirrored(mk.SideStepLeft(Mirror(run0)));
  const Keys bankLeft = mk.Bank(RocketFlight(), 1, 28, false), bankRight = mk.Bank(RocketFlight(), -1, 28, false);
  c.aniLeftNormal = side("aniLeftNormal", stepLeft);
  c.aniRightNormal = side("aniRightNormal", stepRight);
  c.aniLeftMagnet = side("aniLeftMagnet", WithMagnet(stepLeft));
  c.aniRightMagnet = side("aniRightMagnet", WithMagnet(stepRight));
  c.aniLeftRocket = side("aniLeftRocket", bankLeft);
  c.aniRightRocket = side("aniRightRocket", bankRight);
  c.aniLeftRocketMagnet = side("aniLeftRocketMagnet", WithMagnet(bankLeft));
  c.aniRightRocketMagnet = side("aniRightRocketMagnet", WithMagnet(bankRight));
  auto cable = [&](const char* field, bool toLeft, bool magnet) {
    auto keys = [&](float amount, bool look) {
      // The variant that looks back leans by 12 degrees instead of 22, which leaves the turn of
      // the head as the main movement.
      Keys k = mk.Bank(BikeSeat(), toLeft ? 1.0f : -1.0f, amount, look);
      return magnet ? WithMagnet(std::move(k)) : k;
    };
    return std::vector<anim::ClipPtr>{
        mk.Clip(Variant(field, "Lean"), kLaneChangeSeconds, kSide, false, keys(22, false)),
        mk.Clip(Variant(field, "Look"), kLaneChangeSeconds, kSide, false, keys(12, true))};
  };
  c.aniLeftCable = cable("aniLeftCable", true, false);
  c.aniRightCable = cable("aniRightCable", false, false);
  c.aniLeftCableMagnet = cable("aniLeftCableMagnet", true, true);
  c.aniRightCableMagnet = cable("aniRightCableMagnet", false, true);
  c.aniLeftSkis = side("aniLeftSkis", mk.BoardSide(1));
  c.aniRightSkis = side("aniRightSkis", mk.BoardSide(-1));
  c.aniLeftSkisMagnet = side("aniLeftSkisMagnet", WithMagnet(mk.BoardSide(1)));
  c.aniRightSkisMagnet = side("aniRightSkisMagnet", WithMagnet(mk.BoardSide(-1)));
  // Wall rides: a jump along the wall, back down when it ends.
  constexpr float kWallSeconds = 0.6f;
  c.aniLeftSkisWall = mk.Clip("aniLeftSkisWall", kWallSeconds, kAction, false, mk.WallRide(1));
  c.aniRightSkisWall = mk.Clip("aniRightSkisWall", kWallSeconds, kAction, false, mk.WallRide(-1));
  c.aniLeftSkisWallMagnet = mk.Clip("aniLeftSkisWallMagnet", kWallSeconds, kAction, false, WithMagnet(mk.WallRide(1)));
  c.aniRightSkisWallMagnet =
      mk.Clip("aniRightSkisWallMagnet", kWallSeconds, kAction, false, WithMagnet(mk.WallRide(-1)));

  // Falls hold their last pose until the landing.
  constexpr float kFallSeconds = 0.4f, kFlightEndSeconds = 0.5f;
  c.aniFallNormal = mk.Clip("aniFallNormal", kFallSeconds, kAction, false, mk.Fall());
  c.aniFallMagnet = mk.Clip("aniFallMagnet", kFallSeconds, kAction, false, WithMagnet(mk.Fall()));
  c.aniFallSkis = mk.Clip("aniFallSkis", kFallSeconds, kAction, false, mk.BoardFall());
  c.aniFallSkisMagnet = mk.Clip("aniFallSkisMagnet", kFallSeconds, kAction, false, WithMagnet(mk.BoardFall()));
  // Each flight ends from the neutral pose that its loop starts with, so the change from loop to
  // ending is small.
  c.aniFallRocket = mk.Clip("aniFallRocket", kFlightEndSeconds, kAction, false, mk.FlightEnd(RocketFlight()));
  c.aniFallJumper = mk.Clip("aniFallJumper", kFlightEndSeconds, kAction, false, mk.FlightEnd(Star(st, 0)));
  c.aniFallCable = mk.Clip("aniFallCable", kFlightEndSeconds, kAction, false, mk.FlightEnd(BikeSeat()));

  // Crashes.
  c.aniDieFront = mk.Clip("aniDieFront", 0.8f, kAction, false, mk.DieFront());
  c.aniDieBack = mk.Clip("aniDieBack", 0.8f, kAction, false, mk.DieBack());
  c.aniDieBackScene = mk.Clip("aniDieBackScene", 0.7f, kAction, false, mk.DieBackScene());
  c.aniDieCatch = mk.Clip("aniDieCatch", 0.8f, kAction, false, mk.DieCatch());

  // Balloon ride: lift-off and landing once, the flight looping at the capped run speed.
  c.aniMoveUp = mk.Clip("aniMoveUp", 1.0f, kAction, false, mk.BalloonUp());
  c.aniMoveDown = mk.Clip("aniMoveDown", 1.0f, kAction, false, mk.BalloonDown());
  c.aniDriver = mk.Clip("aniDriver", 2.0f, kBalloonFlight, true, mk.BalloonDriver());

  // Menu pages play these at speed 1.
  c.aniIdleMenu = mk.Clip("aniIdleMenu", 3.0f, kMenu, true, mk.Idle());
  // Length and keys both come from the style's action, which keeps each motion at its own pace.
  c.aniActionMenu = mk.Clip("aniActionMenu", mk.ActionSeconds(), kMenu, true, mk.Action());
  c.aniOhNoMenu = mk.Clip("aniOhNoMenu", 1.2f, kMenu, false, mk.OhNo());

  // Looking back at the chaser after a bounce, for one stride.
  c.aniSideLeft = mk.Clip("aniSideLeft", runCycle, kAction, false, mk.LookBack(1));
  // Both glances last one measured stride, so the legs go on at the pace of the normal run while
  // the runner looks back.
  c.aniSideRight = mk.Clip("aniSideRight", runCycle, kAction, false, mk.LookBack(-1));
  c.aniCallSkis = mk.Clip("aniCallSkis", 0.5f, kAction, false, mk.CallBoard());
  return c;
}

void AssignChaserClips(EnemyController& chaser, const ChaserClips& clips) {
// The list macro applies this to each clip name it holds, so chaser and clips must use the same
// member names.
#define QM_CHASER_CLIP_COPY(name) chaser.name = clips.name;
  QM_CHASER_CLIPS(QM_CHASER_CLIP_COPY)
#undef QM_CHASER_CLIP_COPY
}

ChaserClips BuildChaserClips(const MotionStyle& st, const RigMeasures& rig) {
  using namespace tempo;
  const Maker mk{st, rig};
  ChaserClips c;
  constexpr float kChaserStride = 1.1f;
  // The same stride factor goes into the measurement and into the keys. If they differed, the
  // cycle length would belong to another stride and the chaser's feet would slide.
  c.aniRun = mk.Clip("chaserRun", RunCycleSeconds(st, rig, kChaserStride), kChaserBase, true, mk.RunKeys(kChaserStride));
  c.aniJump = mk.Clip("chaserJump", kJumpSeconds, kChaserBase, false, mk.JumpStride());
  c.aniFall = mk.Clip("chaserFall", 0.4f, kChaserBase, false, mk.Fall());
  c.aniStan = mk.Clip("chaserStun", 2.0f, kChaserBase, false, mk.Stunned());
  c.aniAttack = mk.Clip("chaserAttack", 1.2f, kChaserBase, false, mk.Grab());
  // The idle is timed for the menu speed, unlike the chaser's other clips, which are timed for its
  // base speed.
  c.aniIdleStart = mk.Clip("chaserIdle", 3.0f, kMenu, true, mk.Idle());
  return c;
}

}  // namespace qm::content
