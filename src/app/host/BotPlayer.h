#pragma once
// A player for long unattended runs (soak tests, benchmarks, scenarios of other parts): it plays
// the game the way a good player does, from what the runner can see ahead, and through the
// player's own input: finger strokes on the run's touch area for the swipes, two taps for the
// hoverboard, taps on the screen to start a run and to close an ad. It never sets game state.
//
// Each frame it looks at the three lanes from just behind the runner to a horizon ahead (the
// colliders of what stands on the track, as the physics sees them): obstacles with their kind
// (low barriers to jump, high boards to roll under, blocks and trains to go around, ramps that
// lead onto train roofs, roofs the runner already stands on, obstacles that drive toward it) and
// pickups. It keeps to a lane whose way is open longest, jumps and rolls when a barrier comes
// within reach, changes lane early when its lane is blocked and a neighbour is clear beside it,
// drifts toward coins when nothing threatens, and calls the hoverboard when a crash cannot be
// avoided. After a game over it starts the next run from the menu as a player does.
//
// It reads nothing random and keeps no clock of its own, so a run with one --seed plays the same
// every time. With --log-events every decision is an event `bot` {decision, reason, lane}.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace qm {
class Collider;
class Engine;
class HeroController;
class Input;
class TerrainController;
namespace ui {
class RectTransform;
}
}  // namespace qm

namespace qm::app {

class BotPlayer {
 public:
  static constexpr int kLanes = 3;

  // What one lane holds ahead, as seen now; distances in metres ahead of the runner, times in
  // seconds until the runner reaches them.
  struct LaneView {
    float blockedAt = 1e9f;   // the first obstacle there is no way over or under
    float blockedIn = 1e9f;   // seconds until it arrives (it may drive toward the runner)
    float jumpAt = 1e9f;      // the first low obstacle to jump
    float rollAt = 1e9f;      // the first high board to roll under
    bool clearBeside = true;  // nothing beside the runner: a lane change into it is safe now
    float enterBy = 1e9f;     // seconds left to enter it (its open way begins up a ramp)
    int coins = 0;            // pickups within reach, coins counted once, others more
    float height = 0.0f;      // the height the runner would run at in this lane
  };

  void SetEnabled(bool on) { enabled_ = on; }
  bool enabled() const { return enabled_; }

  // Call before each frame: looks, decides and queues this frame's input.
  void BeforeFrame(Engine& engine, Input& input);

  // Counts, for tests and the soak: runs started, gestures made.
  int runsStarted() const { return runsStarted_; }
  int gestures() const { return gestures_; }

 private:
  // A tap on the run view, or on `button` where one is given.
  void TapToGoOn(Input& input, double now, const char* decision, const char* reason,
                 const ui::RectTransform* button = nullptr);
  // The rectangle of the object at `path` while it is shown, else null.
  static const ui::RectTransform* ShownRect(const Engine& engine, const char* path);
  void PlayRun(Engine& engine, Input& input, HeroController& hero, double now);
  // Taps the button at `path` while it is shown (an ad's close, the bonus box's button); true
  // while it is there, so nothing else is done meanwhile.
  bool PressIfShown(Engine& engine, Input& input, const char* path, const char* decision, const char* reason);
  void Look(Engine& engine, const HeroController& hero, float speed);
  void Stroke(Input& input, Vec2 direction, const char* decision, const std::string& reason, int lane);
  void DoubleTap(Input& input, const std::string& reason, int lane);
  void Tap(Input& input, Vec2 at, const char* decision, const std::string& reason);
  // The lane to head for: the one whose way stays open longest and can still be reached.
  int BestLane(int lane, float speed) const;
  void Report(const char* decision, const std::string& reason, int lane) const;
  // Speed of the track toward the runner, m/s (what the track generator moves it by).
  float TrackSpeed(Engine& engine);

  bool enabled_ = false;
  double menuSince_ = -1.0;  // unscaled time the menu was first seen since the last run
  double lastTap_ = -1.0;
  double nextGesture_ = 0.0;  // no new gesture before this unscaled time (the last one is under way)
  int runsStarted_ = 0;
  int gestures_ = 0;
  LaneView lanes_[kLanes];
  std::vector<Collider*> seen_;  // reused every frame: no allocation once it has grown
  // Found once per scene: a search of the whole scene each frame was a fifth of the CPU time of
  // the frames the benchmarks have the bot play.
  Ref<TerrainController> track_;
};

}  // namespace qm::app
