#pragma once
// A clip player: clips by name, one playing at a time. Each clip has its own playback state
// (speed, time, wrap mode); Play(name) stops the clip before it and plays from the state's time,
// so callers rewind by setting the time to 0 first. A Once clip that reaches its end stops,
// keeps its last frame on the objects and rewinds its time to 0; IsPlaying turns false.
// Clip events fire as the time passes them.
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/ClipSampler.h"

namespace qm::anim {

class ClipPlayer : public ComponentOf<ClipPlayer> {
 public:
  struct State {
    std::string name;
    ClipPtr clip;
    float speed = 1.0f;
    float time = 0.0f;
    WrapMode wrapMode = WrapMode::Once;
    float length() const { return clip ? clip->length : 0.0f; }
    float normalizedTime() const { return length() > 0 ? time / length() : 0.0f; }
  };

  bool useUnscaledTime = false;
  // Played when the player starts, if set.
  std::string playOnStart;

  // Adds a clip under its own name (or `name`); the state starts with the clip's wrap mode.
  State& AddClip(ClipPtr clip, std::string name = {});
  State* GetState(std::string_view name);
  bool HasClip(std::string_view name) const;
  size_t clipCount() const { return states_.size(); }

  // Plays the named clip from its state's time; false if there is no such clip.
  bool Play(std::string_view name);
  void Stop();
  bool IsPlaying() const { return playing_ >= 0; }
  bool IsPlaying(std::string_view name) const;
  // Name of the clip playing now, empty when none plays.
  const std::string& playingClip() const;

  void Start() override;
  void Update() override;
  // Advances the playing clip by dt seconds (before its speed).
  void Advance(float dt);

 private:
  void SampleCurrent();
  std::vector<State> states_;
  int playing_ = -1;
  bool freshStart_ = false;
  ClipBinding binding_;
};

}  // namespace qm::anim
