#pragma once
// Every sound of the game, synthesized at start-up: the clips the resource list hands to the
// global state (named as its fields: "audioBackgrond", "audioButton", ...), and the clips that
// scene objects carry ("EatCoin" for collected coins, "EatItem", "TrainHorn", "NewHighScore").
#include <span>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace qm::content {

// Effects play a clip of this name with the rising coin pitch.
inline constexpr std::string_view kCoinClipName = "EatCoin";

// How loud each kind of sound is made, so that they sit together: the music under everything,
// the interface's clicks light, a run's moves and pickups above the music, events above those and
// a crash loudest. Loudness is the loudest 100 ms of a clip as RMS in dB of full scale (a whole
// loop's RMS for music). The peaks leave headroom for the sounds that play together: the music
// and an effect never add up past full scale.
enum class SoundLevel { Music, Interface, Move, Event, Impact };
struct LevelRange {
  double lowDb, highDb;  // the loudness a clip of this level lies in
  float peak;            // no sample beyond this
};
LevelRange RangeOf(SoundLevel level);
// The loudest 100 ms (RMS, dB of full scale), or the whole clip's RMS with `whole`.
double LoudnessDb(std::span<const float> samples, int sampleRate, bool whole = false);

class SoundBank {
 public:
  // Makes every sound; takes a few tens of milliseconds.
  static SoundBank Build();
  // The process's one bank, made on first use.
  static const SoundBank& Shared();

  // Names of every clip the bank makes, in a fixed order.
  static std::span<const std::string_view> Names();
  // Music that is played looping; it starts and ends on silence at a bar line, so it loops
  // without a seam.
  static bool IsLoop(std::string_view name);
  // The level a clip is made at; Music for a name the bank does not have.
  static SoundLevel LevelOf(std::string_view name);

  // nullptr for a name the bank does not have.
  AudioClipRef Find(std::string_view name) const;
  const std::vector<AudioClipRef>& clips() const { return clips_; }

 private:
  std::vector<AudioClipRef> clips_;
};

}  // namespace qm::content
