/*
 * Checks the playback rules of AudioSource mostly on the null backend, where a sound's clock moves
 * only when the engine runs a frame. Tests set up a source, start it, run frames and then read its
 * state or measure the time until silence. Measured times therefore come in whole frames, which is
 * why the comparisons allow about one frame of 0.01 s. A further fixture captures the event log to
 * check what is reported when a sound starts, and two tests build their own AudioFixture to cover
 * a missing audio system and the master volume.
 */
#include <gtest/gtest.h>

#include "AudioFixture.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/EventLog.h"
#include "engine/core/GameObject.h"

namespace qm::test {
namespace {

class NullBackendSource : public ::testing::Test, public AudioFixture {};

// One row of the pitch table: a clip length, the pitch asked for, and the playing time that must
// result after the pitch has been limited.
struct LengthCase {
  double clipSeconds;
  float pitch;
  double expectedSeconds;
};

class PlayTimeByPitch : public ::testing::TestWithParam<LengthCase>, public AudioFixture {};

// The end is only noticed on a frame boundary, so the measured time may run over by less than one
// frame but must not fall short. For example, 1.2 s at pitch 0.75 gives 1.6 s. A pitch of 5 is
// held to 3, so 0.6 s gives 0.2 s instead of 0.12 s. The 1e-6 absorbs rounding in the summed frame
// times.
TEST_P(PlayTimeByPitch, PlaysForLengthOverPitch) {
  const LengthCase c = GetParam();
  AudioSource& source = NewSource();
  source.SetClip(ToneClip("tone", c.clipSeconds));
  source.SetPitch(c.pitch);
  source.Play();
  ASSERT_TRUE(source.isPlaying());
  const double frame = 0.01;
  const double heard = SecondsUntilSilent(source, frame);
  EXPECT_GE(heard, c.expectedSeconds - 1e-6);
  EXPECT_LT(heard, c.expectedSeconds + frame + 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Pitches, PlayTimeByPitch,
                         ::testing::Values(LengthCase{0.5, 1.0f, 0.5}, LengthCase{0.5, 2.0f, 0.25},
                                           LengthCase{0.5, 0.5f, 1.0}, LengthCase{1.2, 0.75f, 1.6},
                                           // the sign is ignored: no reverse playback
                                           LengthCase{0.5, -2.0f, 0.25},
                                           // pitch is held to 3
                                           LengthCase{0.6, 5.0f, 0.2}));

TEST_F(NullBackendSource, PitchChangedMidwayAppliesToTheRestOnly) {
  AudioSource& source = NewSource();
  source.SetClip(ToneClip("tone", 1.0));
  source.Play();
  RunFrames(0.5);  // half the clip at pitch 1
  EXPECT_NEAR(source.time(), 0.5, 1e-6);
  source.SetPitch(2.0f);
  const double rest = SecondsUntilSilent(source);
  // Half a second of the clip is left, and at pitch 2 that takes 0.25 s. The tolerance of 0.011 is
  // one frame plus a little for rounding.
  EXPECT_NEAR(rest, 0.25, 0.011);
}

TEST_F(NullBackendSource, KeepsPlayingWhileTheGameIsPausedByTimeScale) {
  AudioSource& source = NewSource();
  source.SetClip(ToneClip("tone", 0.3));
  // Scaled game time stands still, so the sound has to follow unscaled time. The last check, that
  // game time is still 0, proves the pause was in force throughout.
  engine.time().timeScale = 0.0f;
  source.Play();
  RunFrames(0.2);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 0.2, 1e-6);
  RunFrames(0.11);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(engine.time().time, 0.0);
}

TEST_F(NullBackendSource, LoopingPlaysOnAndWrapsItsTimeUntilStopped) {
  AudioSource& source = NewSource();
  source.SetClip(ToneClip("music", 0.4));
  source.SetLoop(true);
  source.Play();
  RunFrames(2.5);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 0.1, 1e-6);  // 2.5 s is six passes and a quarter
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(source.time(), 0.0f);
  // More frames after Stop make sure that the loop does not start up again by itself.
  RunFrames(0.5);
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(NullBackendSource, LoopSwitchedOffEndsAtTheEndOfThePassUnderWay) {
  AudioSource& source = NewSource();
  source.SetClip(ToneClip("music", 0.4));
  source.SetLoop(true);
  source.Play();
  // 1.0 s is two passes of 0.4 s plus 0.2 s, which leaves 0.2 s of the third pass to play once
  // looping is off.
  RunFrames(1.0);  // 0.2 s into the third pass
  source.SetLoop(false);
  EXPECT_NEAR(SecondsUntilSilent(source), 0.2, 0.011);
}

TEST_F(NullBackendSource, PlayAgainRestartsFromTheBeginning) {
  AudioSource& source = NewSource();
  source.SetClip(ToneClip("tone", 0.5));
  source.Play();
  RunFrames(0.4);
  source.Play();
  // The position is back at 0 before another frame runs. Without the restart only 0.1 s would
  // remain, not the 0.5 s measured next.
  EXPECT_EQ(source.time(), 0.0f);
  EXPECT_NEAR(SecondsUntilSilent(source), 0.5, 0.011);
}

TEST_F(NullBackendSource, ANewClipStopsTheOldOneAndTheSameClipDoesNot) {
  AudioSource& source = NewSource();
  AudioClipRef first = ToneClip("first", 1.0);
  source.SetClip(first);
  source.Play();
  // Setting the clip that is already set must not interrupt it. A different clip stops playback,
  // and the new one waits for its own Play.
  source.SetClip(first);
  EXPECT_TRUE(source.isPlaying());
  source.SetClip(ToneClip("second", 1.0));
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(NullBackendSource, WithoutAClipNothingPlays) {
  AudioSource& source = NewSource();
  source.Play();
  EXPECT_FALSE(source.isPlaying());
}

TEST_F(NullBackendSource, SwitchingTheObjectOffStopsAndAnOffSourceRefusesToPlay) {
  AudioSource& source = NewSource();
  source.SetClip(ToneClip("tone", 1.0));
  source.Play();
  source.gameObject().SetActive(false);
  EXPECT_FALSE(source.isPlaying());
  // Play on an inactive object is dropped, not saved up: the source is still silent when the
  // object comes back on.
  source.Play();
  EXPECT_FALSE(source.isPlaying());
  source.gameObject().SetActive(true);
  EXPECT_FALSE(source.isPlaying());  // not set to play on awake
}

TEST_F(NullBackendSource, PlayOnAwakePlaysEachTimeTheObjectComesOn) {
  GameObject& object = engine.CreateObject("Jingle");
  // The object is switched off before the source is added, so that the clip and playOnAwake are in
  // place when it first comes on.
  object.SetActive(false);
  AudioSource& source = object.AddComponent<AudioSource>();
  source.SetClip(ToneClip("tone", 0.2));
  source.playOnAwake = true;
  object.SetActive(true);
  EXPECT_TRUE(source.isPlaying());
  // 0.3 s outlasts the 0.2 s clip, so the second activation has to start a new sound and cannot be
  // mistaken for the first still playing.
  RunFrames(0.3);
  EXPECT_FALSE(source.isPlaying());
  object.SetActive(false);
  object.SetActive(true);
  EXPECT_TRUE(source.isPlaying());
}

TEST_F(NullBackendSource, ACloneHasTheSettingsButIsSilent) {
  AudioSource& source = NewSource();
  source.SetClip(ToneClip("tone", 1.0));
  source.SetVolume(0.4f);
  source.SetPitch(0.8f);
  source.SetLoop(true);
  source.Play();
  // The source is playing when it is cloned, so the silent copy shows that settings carry over but
  // playback state does not.
  GameObject& copy = engine.Clone(source.gameObject());
  auto* copied = copy.GetComponent<AudioSource>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->clip(), source.clip());
  EXPECT_FLOAT_EQ(copied->volume(), 0.4f);
  EXPECT_FLOAT_EQ(copied->pitch(), 0.8f);
  EXPECT_TRUE(copied->loop());
  EXPECT_FALSE(copied->isPlaying());
}

TEST_F(NullBackendSource, VolumeIsHeldBetweenZeroAndOneAndNonNumbersAreIgnored) {
  AudioSource& source = NewSource();
  source.SetVolume(1.5f);
  EXPECT_EQ(source.volume(), 1.0f);
  source.SetVolume(-0.5f);
  EXPECT_EQ(source.volume(), 0.0f);
  // A NaN leaves the value as it was: the volume stays at the 0 set just before, and the pitch at
  // its default of 1.
  source.SetVolume(std::nanf(""));
  EXPECT_EQ(source.volume(), 0.0f);
  source.SetPitch(std::nanf(""));
  EXPECT_EQ(source.pitch(), 1.0f);
}

TEST(AudioSourceWithoutSystem, KeepsTheSameClock) {
  // With no AudioSystem in the engine the source still times itself: 0.5 s at pitch 2 ends after
  // 0.25 s.
  AudioFixture f(/*withSystem=*/false);
  AudioSource& source = f.NewSource();
  source.SetClip(ToneClip("tone", 0.5));
  source.SetPitch(2.0f);
  source.Play();
  EXPECT_NEAR(f.SecondsUntilSilent(source), 0.25, 0.011);
}

// Collects event log lines while a test runs. The sink is set through static calls and captures
// this fixture, so TearDown must remove it before the fixture and its lines are destroyed.
class SoundEvents : public NullBackendSource {
 protected:
  void SetUp() override {
    EventLog::SetSink([this](const std::string& line) { lines.push_back(line); });
    EventLog::SetEnabled(true);
  }
  void TearDown() override {
    EventLog::SetEnabled(false);
    EventLog::SetSink(nullptr);
  }
  // Keeps the lines that parse as JSON and whose event is the string "sound", in the order logged.
  // Other events and lines that are not JSON are skipped, so they do not upset the counts.
  std::vector<Json> Sounds() const {
    std::vector<Json> out;
    for (const auto& l : lines)
      if (auto j = Json::Parse(l); j && (*j)["event"].IsString() && (*j)["event"].AsString() == "sound")
        out.push_back(*j);
    return out;
  }
  std::vector<std::string> lines;
};

TEST_F(SoundEvents, EachStartedSoundIsReportedWithClipPitchVolumeAndLoop) {
  AudioSource& source = NewSource();
  source.SetClip(ToneClip("EatCoin", 0.2));
  source.SetPitch(0.79f);
  source.SetVolume(0.5f);
  source.Play();
  source.SetClip(ToneClip("audioBackgrond", 2.0));
  source.SetLoop(true);
  source.SetPitch(1.0f);
  source.Play();
  source.SetClip(nullptr);
  source.Play();  // no clip: nothing starts, nothing is reported
  const auto sounds = Sounds();
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_EQ(sounds[0]["clip"].AsString(), "EatCoin");
  // 0.79f widened to double is not equal to 0.79, so this exact comparison holds only if the log
  // writes the short decimal form. The 0.5 below is exact in both types.
  EXPECT_EQ(sounds[0]["pitch"].AsNumber(), 0.79);  // as the game wrote it, not as a float holds it
  EXPECT_EQ(sounds[0]["volume"].AsNumber(), 0.5);
  EXPECT_FALSE(sounds[0]["loop"].AsBool());
  EXPECT_EQ(sounds[1]["clip"].AsString(), "audioBackgrond");
  EXPECT_TRUE(sounds[1]["loop"].AsBool());
}

TEST(AudioListener, SetsTheMasterVolumeOfTheSystem) {
  AudioFixture f;
  auto& listener = f.engine.CreateObject("Camera").AddComponent<AudioListener>();
  listener.SetVolume(0.25f);
  EXPECT_FLOAT_EQ(f.system->masterVolume(), 0.25f);
  // The system's volume is limited to 1, so 3 arrives as 1.
  listener.SetVolume(3.0f);
  EXPECT_FLOAT_EQ(f.system->masterVolume(), 1.0f);
}

}  // namespace
}  // namespace qm::test
