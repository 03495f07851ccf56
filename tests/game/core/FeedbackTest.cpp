// The run's presentation helpers: the floating "+N", the race and bonus-road banners, the looping
// music and the banner sound, on small interface fixtures built like the scene's.
#include <gtest/gtest.h>

#include <memory>

#include "../runner/RunnerFixture.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/GradientEffect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/LanguageFont.h"
#include "game/core/PlayAudioOnEnable.h"
#include "game/core/ProfileKeys.h"
#include "game/core/SaveLoadData.h"
#include "game/world/TypeFalling.h"

namespace qm::test {
namespace {

constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kOrange{1, 0.59f, 0, 1};
// A colour that none of the expected banner results use, so a line the helper did not touch can be
// told from one it coloured.
constexpr Color kUnset{0.2f, 0.3f, 0.4f, 1};
constexpr int kArabic = 6;

// Adds sound sources, a clip and a HUD root to the runner's world. The helpers under test are
// static and find their objects through Modules, so each test stores its banner or template there
// before calling them.
class Feedback : public RunnerWorld {
 protected:
  Feedback() {
    sounds = &engine.CreateObject("Sounds");
    // Three sources let several one-shot sounds overlap and be counted by PlayingSources.
    for (int i = 0; i < 3; ++i) Modules::audioSource.emplace_back(&sounds->AddComponent<AudioSource>());
    // 22050 samples on one channel at 22050 Hz last one second. The clip's name is what the
    // cracked-screen test looks for in the sound events.
    clip = std::make_shared<AudioClip>("Banner", 1, 22050, std::vector<int16_t>(22050, 1000));
    hud = &engine.CreateObject("Hud");
    hud->AddComponent<ui::RectTransform>();
  }

  // A banner as the scene builds it: a backdrop, then the lines (text children with a gradient),
  // and an animator that knows the state the helper plays.
  GameObject& Banner(const char* name, int lines, std::string_view runState) {
    GameObject& banner = engine.CreateObject(name, hud);
    // The order of children matters: Line() takes child 1 as the holder of the lines, so the
    // backdrop has to be created first.
    engine.CreateObject("Back", &banner);
    GameObject& holder = engine.CreateObject("Lines", &banner);
    for (int i = 0; i < lines; ++i) {
      GameObject& line = engine.CreateObject("Text" + std::to_string(i), &holder);
      // Known text and colour in every line show later whether the helper wrote to it.
      line.AddComponent<ui::Text>().SetText("before");
      line.AddComponent<ui::GradientEffect>().endColor = kUnset;
    }
    auto controller = std::make_shared<anim::AnimatorController>();
    controller->AddState("Idle");
    controller->AddState(std::string(runState)).duration = 2.0f;
    banner.AddComponent<anim::Animator>().SetController(controller);
    // Starts hidden, so that a visible banner proves the helper showed it.
    banner.SetActive(false);
    return banner;
  }
  // Works on banners made by Banner() only, and i must be below the number of lines passed there.
  static GameObject& Line(GameObject& banner, size_t i) { return *banner.GetChild(1)->GetChild(i); }
  static const ui::Text& TextOf(GameObject& banner, size_t i) { return *Line(banner, i).GetComponent<ui::Text>(); }
  static Color EndColour(GameObject& banner, size_t i) {
    return Line(banner, i).GetComponent<ui::GradientEffect>()->endColor;
  }
  // Reads the language at the time of the call, so it follows a change of Modules::indexLanguage.
  static std::string Word(const LangText& text) { return std::string(text[Modules::indexLanguage]); }
  // Counts the shared sources in Modules only; a source on another object is not included.
  int PlayingSources() const {
    int n = 0;
    for (const Ref<AudioSource>& s : Modules::audioSource) n += s->isPlaying() ? 1 : 0;
    return n;
  }

  GameObject* sounds = nullptr;
  GameObject* hud = nullptr;
  AudioClipRef clip;
};

// ---- the floating "+N"

TEST_F(Feedback, TheAddPointCopyRisesUnderItsParentAndIsRemovedInTime) {
  GameObject& templ = engine.CreateObject("PanelEffectAddPoint", hud);
  engine.CreateObject("TextXPoint", &templ).AddComponent<ui::Text>().SetText("+0");
  // The tilt gives the copy a rotation to lose; without it the zero-angle check below would prove
  // nothing.
  templ.transform().SetLocalEulerAngles({0, 0, 30});
  templ.SetActive(false);
  GameObject& parent = engine.CreateObject("ContainEffectAddPoint", hud);
  Modules::panelEffectAddPoint = &templ;
  GameObject* copy = Modules::ShowPanelEffectAddPoint(3, {12, -4, 0}, &parent, 0.3f);
  ASSERT_NE(copy, nullptr);
  // A tracked reference turns false once the object is destroyed, so it can be tested after the
  // removal, when the plain pointer may no longer be used.
  const Ref<GameObject> handle = copy;
  EXPECT_EQ(copy->transform().parent(), &parent.transform());
  EXPECT_TRUE(copy->activeInHierarchy());
  EXPECT_EQ(copy->transform().localPosition(), Vec3(12, -4, 0));
  EXPECT_EQ(copy->transform().localEulerAngles(), Vec3(0.0f)) << "no rotation, whatever the template's";
  EXPECT_EQ(copy->FindChild("TextXPoint")->GetComponent<ui::Text>()->text(), "+3");
  EXPECT_EQ(templ.FindChild("TextXPoint")->GetComponent<ui::Text>()->text(), "+0") << "the template is left alone";
  EXPECT_FALSE(templ.activeSelf());
  // The copy is to live 0.3 s: it is checked at 0.2 s, still there, and at 0.35 s, gone.
  RunSeconds(0.2);
  EXPECT_TRUE(handle);
  RunSeconds(0.15);
  EXPECT_FALSE(handle) << "removed after timeDestroy";
}

TEST_F(Feedback, AnAddPointWithoutTemplateOrParentShowsNothing) {
  GameObject& parent = engine.CreateObject("Parent", hud);
  // No template has been set yet, so this call covers the first missing piece; the next one has a
  // template but no parent.
  EXPECT_EQ(Modules::ShowPanelEffectAddPoint(1, Vec3(0.0f), &parent, 0.3f), nullptr);
  GameObject& templ = engine.CreateObject("Template", hud);
  Modules::panelEffectAddPoint = &templ;
  EXPECT_EQ(Modules::ShowPanelEffectAddPoint(1, Vec3(0.0f), nullptr, 0.3f), nullptr);
  EXPECT_EQ(parent.childCount(), 0u);
}

// ---- the race result banner

struct WinLoseCase {
  const char* name;
  int type;
  const char* title;
  int bonus;
  const LangText* word;  // null: the result line keeps its text
  Color colour;
  // True when the title and coin lines should be visible and the bonus added to the total.
  bool coinLines;
};

TEST_F(Feedback, TheRaceBannerShowsTheResultAndBanksABonusOnlyWithATitle) {
  // The coin lines need both a title and a bonus; either one alone hides them and banks nothing.
  // The last row shows that this does not depend on the type: type 2 leaves the result line and
  // its colour untouched, yet still banks its 1 coin.
  const WinLoseCase cases[] = {
      {"won with a bonus", 0, "Beat Kiki", 500, &AllLanguages::playYouWin, kGreen, true},
      {"lost", 1, "", 0, &AllLanguages::playYouLose, kRed, false},
      {"won, bonus without a title", 0, "", 500, &AllLanguages::playYouWin, kGreen, false},
      {"won, a title without a bonus", 0, "Beat Kiki", 0, &AllLanguages::playYouWin, kGreen, false},
      {"another type", 2, "Beat Kiki", 1, nullptr, kUnset, true},
  };
  for (const WinLoseCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& banner = Banner("WinLose", 3, Modules::kStateWinLoseRun);
    Modules::panelTextEffectWinLose = &banner;
    // Set again for every case, so a bonus banked by one does not leak into the next: the first
    // ends at 600, the second at 100.
    Modules::totalCoin = 100;
    Modules::ShowMessageWinLose(c.type, c.title, c.bonus);
    EXPECT_TRUE(banner.activeSelf());
    // No frame has run since the call, so the state must be entered at once and not on the next
    // update.
    EXPECT_TRUE(banner.GetComponent<anim::Animator>()->IsInState(Modules::kStateWinLoseRun));
    EXPECT_EQ(TextOf(banner, 0).text(), c.word ? Word(*c.word) : "before");
    EXPECT_EQ(EndColour(banner, 0), c.colour);
    EXPECT_EQ(Line(banner, 1).activeSelf(), c.coinLines);
    EXPECT_EQ(Line(banner, 2).activeSelf(), c.coinLines);
    const int banked = c.coinLines ? c.bonus : 0;
    EXPECT_EQ(Modules::totalCoin, 100 + banked);
    if (c.coinLines) {
      EXPECT_EQ(TextOf(banner, 1).text(), c.title);
      EXPECT_EQ(TextOf(banner, 2).text(), "+" + std::to_string(c.bonus) + " " + Word(AllLanguages::playCoins));
      // The saved value is the new total as text, "600" in the first case, and not the bonus.
      EXPECT_EQ(SaveLoadData::LoadData(profile_key::kSaveCoin), std::to_string(Modules::totalCoin));
    }
    // Removed at once, so the next case starts with a new banner in its untouched state.
    engine.DestroyImmediate(banner);
  }
}

TEST_F(Feedback, BannerLinesTakeTheTitleFontOfTheLanguage) {
  GameObject& banner = Banner("WinLose", 3, Modules::kStateWinLoseRun);
  Modules::panelTextEffectWinLose = &banner;
  Modules::indexLanguage = kArabic;
  Modules::ShowMessageWinLose(1, "", 0);
  // The font is checked along with the word, since both depend on the language index.
  EXPECT_EQ(TextOf(banner, 0).font, TitleFontOf(kArabic));
  EXPECT_EQ(TextOf(banner, 0).text(), std::string(AllLanguages::playYouLose[kArabic]));
}

// ---- the bonus-road banner

TEST_F(Feedback, TheBonusRoadBannerIsWordedAndColouredByItsType) {
  struct Case {
    int type;
    const LangText* top;
    const LangText* bottom;
    Color colour;
  };
  // Type 7 stands for values outside the known ones: it gets the same words and colour as type 2.
  const Case cases[] = {
      {0, &AllLanguages::playWinTop, &AllLanguages::playWinDown, kGreen},
      {1, &AllLanguages::playLoseTop, &AllLanguages::playLoseDown, kRed},
      {2, &AllLanguages::playBonus, &AllLanguages::playRoad, kOrange},
      {7, &AllLanguages::playBonus, &AllLanguages::playRoad, kOrange},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    GameObject& banner = Banner("Bonus", 2, Modules::kStateBonusRoadRun);
    Modules::panelTextEffectBonus = &banner;
    Modules::ShowMessageBonusRoad(c.type);
    EXPECT_TRUE(banner.activeSelf());
    EXPECT_TRUE(banner.GetComponent<anim::Animator>()->IsInState(Modules::kStateBonusRoadRun));
    EXPECT_EQ(TextOf(banner, 0).text(), Word(*c.top));
    EXPECT_EQ(TextOf(banner, 1).text(), Word(*c.bottom));
    EXPECT_EQ(EndColour(banner, 0), c.colour);
    EXPECT_EQ(EndColour(banner, 1), c.colour);
    // The type is kept as passed, so 7 is remembered as 7 although it is shown like 2.
    EXPECT_EQ(Modules::oldTypeMessage, c.type);
    engine.DestroyImmediate(banner);
  }
}

TEST_F(Feedback, AWinOrLoseBannerIsNeverOverwrittenWhileItShows) {
  GameObject& banner = Banner("Bonus", 2, Modules::kStateBonusRoadRun);
  Modules::panelTextEffectBonus = &banner;
  for (int showing : {0, 1}) {
    SCOPED_TRACE(showing);
    // Hiding the banner ends the previous round; while it was visible, the next win or lose
    // message would be dropped.
    banner.SetActive(false);
    Modules::ShowMessageBonusRoad(showing);
    const std::string top = TextOf(banner, 0).text();
    Modules::ShowMessageBonusRoad(2);
    EXPECT_EQ(TextOf(banner, 0).text(), top) << "the bonus road's banner is dropped";
    EXPECT_EQ(Modules::oldTypeMessage, showing);
    // 1 - showing picks the opposite race message: 1 while 0 shows, 0 while 1 shows.
    Modules::ShowMessageBonusRoad(1 - showing);
    EXPECT_EQ(TextOf(banner, 0).text(), top) << "so is the other race message";
  }
  // Two rounds with two refused messages each.
  ASSERT_EQ(Events("banner_dropped").size(), 4u);
  banner.SetActive(false);  // the banner's animation has ended
  Modules::ShowMessageBonusRoad(2);
  EXPECT_EQ(TextOf(banner, 0).text(), Word(AllLanguages::playBonus));
}

// The reverse of the case above: type 2 does not hold the banner, so a race message replaces it
// while it is still active.
TEST_F(Feedback, ABonusRoadBannerGivesWayToARaceMessage) {
  GameObject& banner = Banner("Bonus", 2, Modules::kStateBonusRoadRun);
  Modules::panelTextEffectBonus = &banner;
  Modules::ShowMessageBonusRoad(2);
  Modules::ShowMessageBonusRoad(0);
  EXPECT_EQ(TextOf(banner, 0).text(), Word(AllLanguages::playWinTop));
  EXPECT_EQ(Modules::oldTypeMessage, 0);
}

// ---- music and the banner sound

TEST_F(Feedback, LoopingMusicUsesTheObjectsSourceAndTheMusicSetting) {
  GameObject& page = engine.CreateObject("Page");
  // The second pass runs on the same page, so it checks both that the source is reused and that a
  // setting of 0 mutes the music without stopping it.
  for (int volume : {1, 0}) {
    SCOPED_TRACE(volume);
    Modules::volumeBackground = volume;
    Modules::PlayAudioClipLoop(clip, &page);
    const auto sources = page.GetComponents<AudioSource>();
    ASSERT_EQ(sources.size(), 1u) << "added once, then reused";
    EXPECT_EQ(sources[0]->clip(), clip);
    EXPECT_TRUE(sources[0]->loop());
    EXPECT_EQ(sources[0]->volume(), static_cast<float>(volume));
    EXPECT_TRUE(sources[0]->isPlaying());
  }
  EXPECT_EQ(PlayingSources(), 0) << "music does not take a one-shot source";
}

TEST_F(Feedback, TheBannerSoundPlaysEachTimeItsObjectIsShownUnlessEffectsAreOff) {
  Modules::audioBonusText = clip;
  GameObject& banner = engine.CreateObject("Banner");
  // Hidden before the component is added, so that adding it does not already count as being shown.
  banner.SetActive(false);
  banner.AddComponent<PlayAudioOnEnable>();
  EXPECT_EQ(PlayingSources(), 0);
  banner.SetActive(true);
  EXPECT_EQ(PlayingSources(), 1);
  EXPECT_EQ(Modules::audioSource[0]->clip(), clip);
  // No time passes between the two showings, so the first sound is still playing and the second
  // needs another source, which brings the count to 2.
  banner.SetActive(false);
  banner.SetActive(true);
  EXPECT_EQ(PlayingSources(), 2);
  // The third source is still free, so a count that stays at 2 is due to the setting and not to a
  // lack of sources.
  Modules::volumeAction = 0;
  banner.SetActive(false);
  banner.SetActive(true);
  EXPECT_EQ(PlayingSources(), 2) << "sound effects off";
}

// ---- the cracked screen

TEST_F(Feedback, TheCrackedScreenShowsOnceWhenTheClipOfACrashIntoTheSceneryEnds) {
  SetUpRun();
  GameObject& crack = engine.CreateObject("Crack", hud);
  crack.SetActive(false);
  Modules::panelCrackGlass = &crack;
  Modules::audioBrokenGlass = clip;
  // Counts the recorded sound events that carry the test clip's name, which here is the breaking
  // glass.
  auto glassSounds = [&] {
    int n = 0;
    for (const Json* e : Events("sound")) n += (*e)["clip"].AsString() == "Banner" ? 1 : 0;
    return n;
  };
  for (TypeFalling kind : {TypeFalling::front, TypeFalling::back, TypeFalling::policeCatch}) {
    SCOPED_TRACE(static_cast<int>(kind));
    // Status and hero are put back before each crash, so that every kind starts from a running
    // game and not from the end of the last one.
    Modules::statusGame = StatusGame::play;
    hero->ReStart();
    hero->ColliderWithBarrier(kind);
    // Longer than the one-second clip, so a crack shown at its end would have appeared by now.
    RunSeconds(1.5);  // the test clips last a second
    EXPECT_FALSE(crack.activeSelf()) << "only a crash into the scenery cracks the screen";
  }
  Modules::statusGame = StatusGame::play;
  hero->ReStart();
  // Drops the events of the three earlier crashes, so the count below belongs to this one.
  ClearEvents();
  hero->ColliderWithBarrier(TypeFalling::backScene);
  // Guards the wait below: if no clip were playing, it would end at once and show nothing about
  // the timing.
  EXPECT_TRUE(player->IsPlaying());
  Run(2);
  EXPECT_FALSE(crack.activeSelf()) << "not while the clip plays";
  RunUntil([&] { return !player->IsPlaying(); }, 2.0);
  // One more step lets the game react to the end of the clip.
  Run(1);
  EXPECT_TRUE(crack.activeSelf()) << "when it has played";
  // Waits on after the crack has appeared, so that a sound repeated on later frames would be
  // counted.
  RunSeconds(1.0);
  EXPECT_EQ(glassSounds(), 1) << "once";
  Modules::ResetGame();
  EXPECT_FALSE(crack.activeSelf()) << "the next run starts with a whole screen";
}

}  // namespace
}  // namespace qm::test
