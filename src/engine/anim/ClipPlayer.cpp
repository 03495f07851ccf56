/*
 * Plays one of several named clips on the component's object. Play picks a state and samples it at
 * once; Update then feeds frame time to Advance, which moves the state's time, poses the object
 * and fires the events passed. playing_ is an index into states_, with -1 when nothing plays.
 */
#include "engine/anim/ClipPlayer.h"

#include "engine/core/Engine.h"

namespace qm::anim {

// A known name gets its clip swapped in place, so its index and speed survive while its time
// returns to 0. The returned reference points into a vector, so adding another name can invalidate
// it.
ClipPlayer::State& ClipPlayer::AddClip(ClipPtr clip, std::string name) {
  if (name.empty() && clip) name = clip->name;
  for (State& s : states_) {
    if (s.name == name) {
      s.clip = std::move(clip);
      s.wrapMode = s.clip ? s.clip->wrapMode : WrapMode::Once;
      s.time = 0;
      return s;
    }
  }
  State s;
  s.name = std::move(name);
  s.wrapMode = clip ? clip->wrapMode : WrapMode::Once;
  s.clip = std::move(clip);
  states_.push_back(std::move(s));
  return states_.back();
}

ClipPlayer::State* ClipPlayer::GetState(std::string_view name) {
  for (State& s : states_)
    if (s.name == name) return &s;
  return nullptr;
}

bool ClipPlayer::HasClip(std::string_view name) const {
  for (const State& s : states_)
    if (s.name == name) return true;
  return false;
}

bool ClipPlayer::Play(std::string_view name) {
  for (size_t i = 0; i < states_.size(); ++i) {
    if (states_[i].name != name || !states_[i].clip) continue;
    if (playing_ >= 0 && playing_ != static_cast<int>(i)) states_[static_cast<size_t>(playing_)].time = 0;
    playing_ = static_cast<int>(i);
    // Lets the next Advance include an event lying exactly at the start time.
    freshStart_ = true;
    SampleCurrent();
    return true;
  }
  return false;
}

void ClipPlayer::Stop() {
  if (playing_ >= 0) states_[static_cast<size_t>(playing_)].time = 0;
  playing_ = -1;
}

bool ClipPlayer::IsPlaying(std::string_view name) const {
  return playing_ >= 0 && states_[static_cast<size_t>(playing_)].name == name;
}

const std::string& ClipPlayer::playingClip() const {
  static const std::string none;
  return playing_ >= 0 ? states_[static_cast<size_t>(playing_)].name : none;
}

void ClipPlayer::Start() {
  if (!playOnStart.empty() && !IsPlaying()) Play(playOnStart);
}

void ClipPlayer::Update() {
  const Time& t = engine().time();
  Advance(useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

void ClipPlayer::SampleCurrent() {
  State& s = states_[static_cast<size_t>(playing_)];
  binding_.Apply(gameObject(), *s.clip, s.clip->WrapTime(s.time, s.wrapMode));
}

void ClipPlayer::Advance(float dt) {
  if (playing_ < 0) return;
  const int index = playing_;
  State& s = states_[static_cast<size_t>(index)];
  const ClipPtr clip = s.clip;  // events may replace the clip list
  const float from = s.time;
  s.time += dt * s.speed;
  const float to = s.time;
  const bool includeStart = freshStart_;
  freshStart_ = false;
  // Backwards, a Once clip ends at 0: time 0.1, speed -1 and dt 0.2 give -0.1, which ends it.
  const bool ended = s.wrapMode == WrapMode::Once && (s.speed >= 0 ? to >= clip->length : to <= 0);
  binding_.Apply(gameObject(), *clip, clip->WrapTime(to, s.wrapMode));
  // Cleared before events go out, so a Play called by a handler is not undone afterwards.
  if (ended) {
    playing_ = -1;
    s.time = 0;
  }
  // FireClipEvents ignores a range that ends before it starts, so reverse play swaps the bounds.
  if (s.speed >= 0)
    FireClipEvents(gameObject(), *clip, s.wrapMode, from, to, includeStart);
  else
    FireClipEvents(gameObject(), *clip, s.wrapMode, to, from, includeStart);
}

}  // namespace qm::anim
