/*
 * Checks how FirstFreeSource chooses from a list of audio sources: the first idle one in list
 * order, the first one if all are busy, and null if none exists. The fixture puts three sources in
 * one engine, and engine frames move their sounds on, so a source becomes free only once enough
 * frames have run.
 */
#include <gtest/gtest.h>

#include <vector>

#include "AudioFixture.h"
#include "engine/audio/AudioSourcePool.h"

namespace qm::test {
namespace {

class SourcePool : public ::testing::Test, public AudioFixture {
 protected:
  // The AudioFixture base is built before this body runs, so the engine is ready for NewSource.
  SourcePool() {
    for (int i = 0; i < 3; ++i) pool.emplace_back(&NewSource("Source" + std::to_string(i)));
  }
  AudioSource& At(size_t i) { return *pool[i]; }
  std::vector<Ref<AudioSource>> pool;
  AudioClipRef shortClip = ToneClip("short", 0.2);
  AudioClipRef longClip = ToneClip("long", 1.0);
};

TEST_F(SourcePool, PicksTheFirstSourceThatIsNotPlaying) {
  EXPECT_EQ(FirstFreeSource(pool), &At(0));
  At(0).SetClip(longClip);
  At(0).Play();
  EXPECT_EQ(FirstFreeSource(pool), &At(1));
  At(2).SetClip(longClip);
  At(2).Play();
  EXPECT_EQ(FirstFreeSource(pool), &At(1));
}

TEST_F(SourcePool, WhenAllArePlayingTakesTheFirst) {
  for (auto& s : pool) {
    s->SetClip(longClip);
    s->Play();
  }
  EXPECT_EQ(FirstFreeSource(pool), &At(0));
}

TEST_F(SourcePool, ASourceIsFreeAgainWhenItsSoundHasEnded) {
  At(0).SetClip(shortClip);
  At(0).Play();
  At(1).SetClip(longClip);
  At(1).Play();
  EXPECT_EQ(FirstFreeSource(pool), &At(2));
  // 0.21 s is just past the 0.2 s clip, while the 1.0 s clip on source 1 goes on. Source 2 is idle
  // too, but source 0 comes earlier in the list.
  RunFrames(0.21);
  EXPECT_EQ(FirstFreeSource(pool), &At(0));
}

TEST_F(SourcePool, AFasterPitchFreesASourceSooner) {
  // The coin sound plays below pitch 1, so its source stays busy longer than its clip length.
  At(0).SetClip(shortClip);
  // At pitch 0.75 the 0.2 s clip lasts 0.2 / 0.75 = 0.267 s. It is still busy after 0.21 s and
  // done after 0.27 s.
  At(0).SetPitch(0.75f);
  At(0).Play();
  RunFrames(0.21);
  EXPECT_EQ(FirstFreeSource(pool), &At(1));
  RunFrames(0.06);
  EXPECT_EQ(FirstFreeSource(pool), &At(0));
}

TEST_F(SourcePool, PassesOverDestroyedSourcesAndGivesNothingWhenNoneIsLeft) {
  // The pool keeps its entry for a destroyed source, so the search has to skip it rather than
  // return it.
  engine.DestroyImmediate(At(0).gameObject());
  EXPECT_EQ(FirstFreeSource(pool), pool[1].get());
  engine.DestroyImmediate(pool[1]->gameObject());
  engine.DestroyImmediate(pool[2]->gameObject());
  EXPECT_EQ(FirstFreeSource(pool), nullptr);
  EXPECT_EQ(FirstFreeSource({}), nullptr);
}

}  // namespace
}  // namespace qm::test
