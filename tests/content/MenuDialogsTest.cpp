// The menu's settings, rate, share and free-reward dialogs in the real "MainGame" scene: every setting
// saved and applied at once and read back at the next start, the effect level's cycle, the
// sensitivity slider's rounding, the music restarted at its new volume, the location switch,
// the privacy policy, rating and share links through the browser, quitting, the back key, the
// cooldowns of the free rewards and what they pay. Pictures of the settings dialog in English,
// Arabic, Japanese and Vietnamese are written to the build folder (settings-*.png).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "../engine/ui/SoftwareCanvas.h"
#include "LaunchedGame.h"
#include "content/Assets.h"
#include "content/Content.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/platform/WebClient.h"
#include "engine/render/Png.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextFitCheck.h"
#include "engine/ui/UiSystem.h"
#include "game/core/ProfileKeys.h"
#include "game/services/ADSController.h"
#include "game/text/AllLanguages.h"
#include "game/ui/CooldownReward.h"
#include "game/ui/BrowserLink.h"
#include "game/ui/MessageSetting.h"
#include "game/ui/PageMainGame.h"

namespace qm::test {
namespace {

constexpr Vec2 kScreen{480, 800};
constexpr const char* kMenu = "MainGame/UI/ContainMainGame/ContainUIMenu";
constexpr const char* kSetting = "MainGame/DialogCanvas/MesSetting";
// The box holds the title, the rows, the note and the buttons of the settings, so the paths in the
// tests are built from it.
constexpr const char* kRows = "MainGame/DialogCanvas/MesSetting/Box";
constexpr const char* kList = "MainGame/DialogCanvas/MesListLanguage";
constexpr const char* kKeys = "MainGame/DialogCanvas/GetKeysBox";
constexpr const char* kSkis = "MainGame/DialogCanvas/GetSkisBox";

// The tests open a dialog through the page, press its buttons by scene path, and then compare up
// to four places: the label shown, the field in Modules, the saved text, and what reached the
// platform, such as the browser or the location service. Platform::Current() supplies the browser
// and clock that the game itself uses, so a test can both prepare and inspect them.
class MenuDialogsTest : public LaunchedGame {
 protected:
  void Launch() {
    // The flag is static and outlives the engine, so a quit from an earlier test would otherwise
    // still be set.
    Application::quitRequested = false;
    input = &engine().AddSystem(std::make_unique<Input>(engine()));
    LaunchedGame::Launch();
    page = PageMainGame::Find();
    ASSERT_NE(page, nullptr);
  }
  std::string Text(const std::string& path) { return Object(path).GetComponent<ui::Text>()->text(); }
  // The value shown in a row of the settings.
  std::string Value(const char* row) { return Text(std::string(kRows) + "/" + row + "/Value/Text"); }
  // Goes through the menu's real button, so the page's own opening code runs. The half second lets
  // the dialog finish opening before a test presses anything in it.
  void OpenSettings() {
    ASSERT_TRUE(Click(std::string(kMenu) + "/ButtonSetting"));
    Run(0.5);
    ASSERT_TRUE(Object(kSetting).activeSelf());
  }
  MessageSetting& Setting() { return *Object(kSetting).GetComponent<MessageSetting>(); }
  // Index 0 is English, the language the tests run in unless they change Modules::indexLanguage.
  static std::string En(const LangText& key) { return std::string(key[0]); }
  // Returns null when no such event was captured. The result points into the captured list, so it
  // must be read before the events are captured again.
  const Json* FirstEvent(const std::string& name) const {
    for (const Json& e : events())
      if (e["event"].AsString() == name) return &e;
    return nullptr;
  }

  PageMainGame* page = nullptr;
  Input* input = nullptr;
};

// ---- settings ------------------------------------------------------------------------------

TEST_F(MenuDialogsTest, EachSwitchIsSavedShownAndReadBackAtTheNextStart) {
  Launch();
  OpenSettings();
  EXPECT_EQ(Text(std::string(kRows) + "/TextTitle"), En(AllLanguages::menuSetting));
  // One press flips each switch from its default: four go from 1 to 0, and the location goes from
  // 0 to 1. The fields are statics of Modules, so the same pointers can be read again after the
  // restart.
  const struct {
    const char* row;
    int* field;
    const char* key;
    int after;
    std::string shown;
  } cases[] = {
      {"RowMusic", &Modules::volumeBackground, "SaveSetVolumeBG", 0, En(AllLanguages::menuOff)},
      {"RowSound", &Modules::volumeAction, "SaveSetVolumeAT", 0, En(AllLanguages::menuOff)},
      {"RowCompetitor", &Modules::countryEnemy, "SaveCountryEnemy", 0, En(AllLanguages::menuFriend)},
      {"RowCurvedWorld", &Modules::curvedWorld, "SaveCurvedWorld", 0, En(AllLanguages::menuOff)},
      {"RowLocation", &Modules::useLocation, "SaveUseLocation", 1, En(AllLanguages::menuOn)},
  };
  for (const auto& c : cases) {
    // Captured anew for each row; otherwise FirstEvent would keep returning the event of the first
    // row.
    CaptureEvents();
    ASSERT_TRUE(Click(std::string(kRows) + "/" + c.row + "/Value")) << c.row;
    EXPECT_EQ(*c.field, c.after) << c.row;
    EXPECT_EQ(Value(c.row), c.shown) << c.row;
    EXPECT_EQ(SaveLoadData::LoadData(c.key), std::to_string(c.after)) << c.row;
    const Json* event = FirstEvent("setting");
    ASSERT_NE(event, nullptr) << c.row;
    EXPECT_EQ((*event)["value"].AsNumber(), c.after) << c.row;
  }
  // Saving the location switch is not enough: the platform's location service must have been told
  // as well.
  EXPECT_TRUE(Platform::Current().location().IsEnabledByUser());

  // After the restart only the saved data is loaded, without launching the scene, so the values
  // below can come from nowhere but the profile.
  Restart();
  Modules::LoadDataSave();
  for (const auto& c : cases) EXPECT_EQ(*c.field, c.after) << c.row << " after a restart";
  EXPECT_TRUE(Platform::Current().location().IsEnabledByUser()) << "the switch, not the settings file, decides";
}

TEST_F(MenuDialogsTest, EffectLevelCyclesFromHighThroughLowAndMediumBackToHigh) {
  Launch();
  ASSERT_EQ(Modules::reducedEffect, 0);
  OpenSettings();
  EXPECT_EQ(Value("RowEffects"), En(AllLanguages::menuHigh));
  // The number says how far the effects are reduced, so 0 is shown as High and 2 as Low. Each
  // press goes one down and wraps from 0 to 2, which gives 0, 2, 1, 0.
  const struct {
    int level;
    const LangText& shown;
  } steps[] = {{2, AllLanguages::menuLow}, {1, AllLanguages::menuMedium}, {0, AllLanguages::menuHigh}};
  for (const auto& step : steps) {
    ASSERT_TRUE(Click(std::string(kRows) + "/RowEffects/Value"));
    EXPECT_EQ(Modules::reducedEffect, step.level);
    EXPECT_EQ(Value("RowEffects"), En(step.shown));
    EXPECT_EQ(SaveLoadData::LoadData(profile_key::kSaveReducedEffect), std::to_string(step.level));
  }
}

TEST_F(MenuDialogsTest, MusicOffRestartsTheMusicSilentAndOnAgainAtFullVolume) {
  Launch();
  AudioSource* music = page->gameObject().GetComponent<AudioSource>();
  ASSERT_NE(music, nullptr);
  ASSERT_TRUE(music->isPlaying());
  OpenSettings();
  // The music has to be well past its beginning first. Without this second of playing, the later
  // check for a time below 0.1 s would hold even if nothing had been restarted.
  Run(1.0);
  ASSERT_GT(music->time(), 0.5);
  ASSERT_TRUE(Click(std::string(kRows) + "/RowMusic/Value"));
  // Off means volume 0 while the source goes on playing; the music is not stopped.
  EXPECT_EQ(music->volume(), 0.0f);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_LT(music->time(), 0.1) << "restarted";
  ASSERT_TRUE(Click(std::string(kRows) + "/RowMusic/Value"));
  EXPECT_EQ(music->volume(), 1.0f);
}

TEST_F(MenuDialogsTest, SensitivitySliderRoundsHalvesToEvenAndMovesTheSwipeDistances) {
  Launch();
  OpenSettings();
  ui::Slider& slider = *Setting().sliderSensitivity;
  EXPECT_FLOAT_EQ(slider.value(), 0.6f) << "drawn from the saved 60";
  // 0.625 stands for 62.5 and 0.125 for 12.5, and both are exact in binary, so they are true
  // halves. Rounding to even gives 62 and 12, where rounding up would give 63 and 13. The last two
  // rows are the ends of the range.
  const struct {
    float position;
    int saved;
  } cases[] = {{0.625f, 62}, {0.125f, 12}, {1.0f, 100}, {0.0f, 0}};
  for (const auto& c : cases) {
    // Setting the value in code runs the same change handler as a drag, so the field and the saved
    // text must follow at once.
    slider.SetValue(c.position);
    EXPECT_EQ(Modules::valueSensitivity, c.saved) << c.position;
    EXPECT_EQ(SaveLoadData::LoadData(profile_key::kSaveSensitivity), std::to_string(c.saved)) << c.position;
  }
  // Reopened, the slider shows what was saved, and opening saves nothing.
  ASSERT_TRUE(Click(std::string(kRows) + "/ButtonClose"));
  Run(0.5);
  // The slider was left at 0, so it can only show 0.4 if opening the dialog reads the field again.
  Modules::valueSensitivity = 40;
  CaptureEvents();
  OpenSettings();
  EXPECT_FLOAT_EQ(slider.value(), 0.4f);
  // Moving the slider to its place on opening must not pass through the handler that saves. The
  // capture began before the dialog was opened, so such a save would be seen.
  EXPECT_TRUE(SavedKeys().empty());
}

TEST_F(MenuDialogsTest, WorldBendingHidesAndShowsItsObject) {
  Launch();
  // The test supplies the object to be switched and hands it to the dialog before the dialog is
  // opened. Bending starts switched on, so the first press hides the object and the second brings
  // it back.
  GameObject& bend = engine().CreateObject("CurvedWorld");
  Setting().curvedWorld = &bend;
  OpenSettings();
  ASSERT_TRUE(Click(std::string(kRows) + "/RowCurvedWorld/Value"));
  EXPECT_FALSE(bend.activeSelf()) << "the world straightens";
  ASSERT_TRUE(Click(std::string(kRows) + "/RowCurvedWorld/Value"));
  EXPECT_TRUE(bend.activeSelf());
}

TEST_F(MenuDialogsTest, LanguageOpensTheListAndASwitchRelabelsTheOpenDialog) {
  Launch();
  OpenSettings();
  EXPECT_EQ(Value("RowLanguage"), "EN");
  ASSERT_TRUE(Click(std::string(kRows) + "/RowLanguage/Value"));
  Run(0.5);
  ASSERT_TRUE(Object(kList).activeSelf());
  // The back key closes the list above, not the settings below.
  input->InjectBack();
  Run(0.5);
  EXPECT_FALSE(Object(kList).activeSelf());
  EXPECT_TRUE(Object(kSetting).activeSelf());
  ASSERT_TRUE(Click(std::string(kRows) + "/RowLanguage/Value"));
  Run(0.5);
  // Choosing a language must reach the settings dialog that is open underneath; nothing here asks
  // it to relabel. The Japanese texts are at index 7.
  ASSERT_TRUE(Click(std::string(kList) + "/Box/Scroll/Viewport/Content/ItemJP"));
  Run(0.5);
  EXPECT_EQ(Value("RowLanguage"), "JP");
  EXPECT_EQ(Text(std::string(kRows) + "/TextTitle"), std::string(AllLanguages::menuSetting[7]));
  EXPECT_EQ(Text(std::string(kRows) + "/RowMusic/Label"), std::string(AllLanguages::menuBGMusic[7]));
  EXPECT_TRUE(Object(kSetting).activeSelf());
  // A single back press is enough here, so the choice must already have closed the list. An open
  // list would have taken the key, as it did above.
  input->InjectBack();
  Run(0.5);
  EXPECT_FALSE(Object(kSetting).activeSelf()) << "now the back key closes the settings";
}

TEST_F(MenuDialogsTest, PrivacyPolicyOpensTheShippedPageOrTellsWhyNot) {
  Launch();
  OpenSettings();
  const std::string note = std::string(kRows) + "/TextNote";
  Browser& browser = Platform::Current().browser();
  // No local page known: refused, and the player is told.
  ASSERT_TRUE(Click(std::string(kRows) + "/ButtonPrivacyPolicy"));
  // A refused page must not appear among the opened ones, which is also why the count after the
  // next press is exactly 1.
  EXPECT_TRUE(browser.Opened().empty());
  EXPECT_EQ(Text(note), En(AllLanguages::menuLinkFailed));

  browser.AddLocalPage(kPrivacyPolicyPage, content::PrivacyPolicyPage());
  ASSERT_TRUE(Click(std::string(kRows) + "/ButtonPrivacyPolicy"));
  ASSERT_EQ(browser.Opened().size(), 1u);
  // Only the beginning and the end of the address are compared, since the folders between them
  // depend on where the content lies on the machine.
  EXPECT_TRUE(browser.Opened()[0].starts_with("file:///")) << browser.Opened()[0];
  EXPECT_TRUE(browser.Opened()[0].ends_with("/privacy/privacy.html")) << browser.Opened()[0];
  // A page that opens must also clear the message left by the failed press before it.
  EXPECT_EQ(Text(note), "");

  // A page named in the settings wins over the shipped one.
  Modules::linkPrivacyPolicy = "https://policy.example.test/quillmarsh";
  ASSERT_TRUE(Click(std::string(kRows) + "/ButtonPrivacyPolicy"));
  EXPECT_EQ(browser.Opened().back(), "https://policy.example.test/quillmarsh");
}

TEST_F(MenuDialogsTest, QuitAsksTheHostToEndTheProgram) {
  Launch();
  OpenSettings();
  ASSERT_FALSE(Application::quitRequested);
  ASSERT_TRUE(Click(std::string(kRows) + "/ButtonQuitGame"));
  // The button only sets a flag and returns, which is why the test can carry on after it. Ending
  // the program is left to the host.
  EXPECT_TRUE(Application::quitRequested);
  Application::quitRequested = false;
}

TEST_F(MenuDialogsTest, TheSettingsDialogFitsEveryLanguageAndIsPicturedInFour) {
  Launch();
  auto canvas = std::make_unique<SoftwareCanvas>(kScreen);
  OpenSettings();
  for (int language = 0; language < static_cast<int>(AllLanguages::languageCount); ++language) {
    Modules::indexLanguage = language;
    // Only the index was assigned, so the open dialog is told to write its texts again before they
    // are measured.
    Setting().StartShowMessage();
    Run(0.1);
    const std::string code(AllLanguages::listLangShort[language]);
    for (const ui::TextFitProblem& p : ui::CheckTextsFit(Object(kSetting)))
      ADD_FAILURE() << code << ": " << p.Describe();
    // All languages are measured, but drawing in pixels is slow, so just these four go on to a
    // picture.
    if (code != "EN" && code != "SA" && code != "JP" && code != "VN") continue;
    ui::UiSystem& ui = ui::UiSystem::Of(engine());
    // The canvas is the target for a single frame and is taken out again at once, so the frames of
    // the next languages are not drawn in pixels.
    ui.SetTarget(canvas.get());
    engine().Frame(0.05);
    ui.SetTarget(nullptr);
    const char* dir = std::getenv("QM_BUILD_DIR");
    PixelImage image;
    // The size must be that of the canvas, because the pixel data carries none itself: 480 x 800
    // pixels of four bytes are 1,536,000 bytes.
    image.width = static_cast<int>(kScreen.x);
    image.height = static_cast<int>(kScreen.y);
    image.rgba = canvas->Rgba8();
    std::string error;
    EXPECT_TRUE(WritePng(std::string(dir ? dir : ".") + "/settings-" + code + ".png", image, &error)) << error;
  }
}

// ---- rate ----------------------------------------------------------------------------------

TEST_F(MenuDialogsTest, RateOpensTheRatingLinkOnceAndIsNotOfferedAgain) {
  Launch();
  Modules::linkChange = "https://rate.example.test/Others/ChangeLink.php";
  Modules::linkStoreGame = "?index=3";
  page->ButtonRateClick();
  Run(0.5);
  GameObject& rate = Object("MainGame/DialogCanvas/RateBox");
  ASSERT_TRUE(rate.activeSelf());
  EXPECT_EQ(Text("MainGame/DialogCanvas/RateBox/Box/TextTitle"), En(AllLanguages::menuRate));
  ASSERT_TRUE(Click("MainGame/DialogCanvas/RateBox/Box/Button"));
  // The two settings are joined without anything between them; the second one brings its own
  // question mark. Comparing the whole list also proves that the link was opened only once.
  EXPECT_EQ(Platform::Current().browser().Opened(),
            std::vector<std::string>{"https://rate.example.test/Others/ChangeLink.php?index=3"});
  // The mark is needed in both places: the field stops the offer in this session and the saved 1
  // stops it after a restart.
  EXPECT_EQ(Modules::clickRate, 1);
  EXPECT_EQ(SaveLoadData::LoadData(profile_key::kSaveRateGame), "1");
  Run(0.5);
  EXPECT_FALSE(rate.activeSelf());
}

// ---- share ---------------------------------------------------------------------------------

constexpr const char* kShare = "MainGame/DialogCanvas/ShareFBBox";

TEST_F(MenuDialogsTest, ShareOpensTheSharePageWithTheBestScoreAsItsQuery) {
  Launch();
  Browser& browser = Platform::Current().browser();
  // The returned address is kept because the shared text is expected behind it as a query.
  // FormText registers the page as one that takes such a query.
  const std::string sharePage = browser.AddLocalPage(kSharePage, content::SharePage(), Browser::Query::FormText);
  Modules::totalScore = 123456;
  ASSERT_TRUE(Click(std::string(kMenu) + "/ButtonShare"));
  Run(0.5);
  GameObject& share = Object(kShare);
  ASSERT_TRUE(share.activeSelf());
  EXPECT_EQ(Text(std::string(kShare) + "/Box/TextTitle"), En(AllLanguages::menuShare));
  EXPECT_EQ(Text(std::string(kShare) + "/Box/TextNote"), En(AllLanguages::menuNoteShare));
  EXPECT_EQ(Text(std::string(kShare) + "/Box/Button/Text"), En(AllLanguages::menuButtonShare));

  // The expected text comes from the game's own function, so the test does not repeat its wording.
  // Only 123 is searched for, which holds whether the score is written as 123456 or with a
  // separator after the thousands.
  const std::string text = Modules::ClickShareFB();
  ASSERT_NE(text.find("123"), std::string::npos) << text;
  ASSERT_TRUE(Click(std::string(kShare) + "/Box/Button"));
  ASSERT_EQ(browser.Opened().size(), 1u);
  EXPECT_EQ(browser.Opened()[0], sharePage + "?" + WebClient::EncodeForm({{"text", text}}));
  Run(0.5);
  EXPECT_FALSE(share.activeSelf());

  // A sharing page named in the settings gets the text as one more query field, in Arabic too.
  Modules::indexLanguage = 6;
  // This address already has a query, so the text must be added with an ampersand. The local page
  // above had none and got a question mark.
  Modules::linkShare = "https://share.example.test/post?via=quillmarsh";
  page->ButtonShareClick();
  Run(0.5);
  EXPECT_EQ(Text(std::string(kShare) + "/Box/TextTitle"), std::string(AllLanguages::menuShare[6]));
  ASSERT_TRUE(Click(std::string(kShare) + "/Box/Button"));
  EXPECT_EQ(browser.Opened().back(), "https://share.example.test/post?via=quillmarsh&" +
                                         WebClient::EncodeForm({{"text", Modules::ClickShareFB()}}));
}

TEST_F(MenuDialogsTest, ShareWithoutAPageToOpenStaysOpenAndSaysSo) {
  Launch();  // no share page known to the browser, none in the settings
  page->ButtonShareClick();
  Run(0.5);
  // Captured after the dialog is open, so the browser event found below belongs to the press on
  // the share button.
  CaptureEvents();
  ASSERT_TRUE(Click(std::string(kShare) + "/Box/Button"));
  Run(0.5);
  // A share that worked closes the dialog, as the test before shows. After a failure it has to
  // stay, because its note is where the player reads the reason.
  EXPECT_TRUE(Object(kShare).activeSelf());
  EXPECT_EQ(Text(std::string(kShare) + "/Box/TextNote"), En(AllLanguages::menuLinkFailed));
  EXPECT_TRUE(Platform::Current().browser().Opened().empty());
  const Json* event = FirstEvent("browser");
  ASSERT_NE(event, nullptr);
  EXPECT_FALSE((*event)["ok"].AsBool());
  // Reopened, it offers the share again.
  ASSERT_TRUE(Click(std::string(kShare) + "/Box/ButtonClose"));
  Run(0.5);
  page->ButtonShareClick();
  Run(0.5);
  // The failure message must not outlive the dialog's closing: opening it writes the usual note
  // again.
  EXPECT_EQ(Text(std::string(kShare) + "/Box/TextNote"), En(AllLanguages::menuNoteShare));
}

TEST_F(MenuDialogsTest, TheNoteDialogsFitEveryLanguage) {
  Launch();
  Platform::Current().clock().Advance(60.0);  // the free rewards ready: their longest status
  // The handlers are given by name because SendMessage calls them by name. It returns false when
  // nothing takes the message, so a renamed handler fails the assertion instead of leaving a
  // dialog unchecked.
  const struct {
    const char* path;
    const char* open;     // the page's handler that opens it
    const char* relabel;  // the dialog's own start operation
  } dialogs[] = {{"MainGame/DialogCanvas/RateBox", "ButtonRateClick", "StartShowMessage"},
                 {kShare, "ButtonShareClick", "StartShowMessage"},
                 {kKeys, "ButtonKeyMenuClick", "ShowMessageBox"},
                 {kSkis, "ButtonSkisMenuClick", "ShowMessageBox"}};
  for (const auto& d : dialogs) {
    ASSERT_TRUE(page->gameObject().SendMessage(d.open)) << d.open;
    Run(0.5);
    ASSERT_TRUE(Object(d.path).activeSelf()) << d.path;
    for (int language = 0; language < static_cast<int>(AllLanguages::languageCount); ++language) {
      Modules::indexLanguage = language;
      ASSERT_TRUE(Object(d.path).SendMessage(d.relabel)) << d.path;
      Run(0.05);
      for (const ui::TextFitProblem& p : ui::CheckTextsFit(Object(d.path)))
        ADD_FAILURE() << d.path << " " << AllLanguages::listLangShort[language] << ": " << p.Describe();
    }
    // English is restored before the dialog closes, so the next one opens in the same state as the
    // first.
    Modules::indexLanguage = 0;
    ASSERT_TRUE(Click(std::string(d.path) + "/Box/ButtonClose"));
    Run(0.5);
  }
}

// ---- free rewards --------------------------------------------------------------------------

class FreeRewardTest : public MenuDialogsTest {
 protected:
  // The clock moves with the frames, as the host moves it.
  void RunClock(double seconds) {
    // Each step draws the frame first and moves the clock after it. The small margin absorbs the
    // rounding error of adding 0.05 again and again, so 6.05 s are 121 steps and never one more.
    for (double t = 0; t < seconds - 1e-9; t += 0.05) {
      engine().Frame(0.05);
      Platform::Current().clock().Advance(0.05);
    }
  }
  FreeRewardDialog& Reward(const char* path) { return *Object(path).GetComponent<FreeRewardDialog>(); }
  float Fill(const char* path) {
    return Object(std::string(path) + "/Box/Progress/Fill").GetComponent<ui::Image>()->fillAmount();
  }
  std::string Status(const char* path) { return Text(std::string(path) + "/Box/Button/Text"); }
};

TEST_F(FreeRewardTest, TheBarFillsWithTheCooldownAndTurnsReadyWithoutReopening) {
  Launch();
  Modules::SaveNewDateTime(profile_key::kGetKey);
  // Only the clock moves here, no frames run. The cooldown lasts 15 s, so after 10 s the bar
  // stands at 10 / 15, about 0.667, and opening the dialog must show that without waiting for an
  // update.
  Platform::Current().clock().Advance(10.0);
  page->ButtonKeyMenuClick();
  EXPECT_NEAR(Fill(kKeys), 2.0f / 3.0f, 0.01f);
  EXPECT_EQ(Status(kKeys), En(AllLanguages::menuPleaseWait));
  EXPECT_EQ(Text(std::string(kKeys) + "/Box/TextTitle"), En(AllLanguages::menuGetKeys));
  EXPECT_FALSE(Reward(kKeys).allowClick);
  // Pressing while waiting changes nothing.
  CaptureEvents();
  // Click succeeds because the button stays pressable during the wait. It is the dialog that
  // ignores the press, so nothing may be saved.
  ASSERT_TRUE(Click(std::string(kKeys) + "/Box/Button"));
  EXPECT_TRUE(SavedKeys().empty());
  // Ready at the first update after the cooldown's end (updates come every second).
  RunClock(6.05);
  // Five seconds were left, and an update can come up to one second after the cooldown has ended.
  // The 6.05 s cover both and one frame more, while the dialog stays open throughout.
  EXPECT_FLOAT_EQ(Fill(kKeys), 1.0f);
  EXPECT_EQ(Status(kKeys), En(AllLanguages::menuClickView));
  EXPECT_TRUE(Reward(kKeys).allowClick);
}

TEST_F(FreeRewardTest, PressingWhenReadyStartsTheNextCooldownAndAsksForAVideo) {
  Launch();
  // The press asks this controller for a video, so it must exist before the button is used.
  ASSERT_NE(ADSController::Instance, nullptr);
  Platform::Current().clock().Advance(60.0);  // the first launch stamped both rewards
  page->ButtonSkisMenuClick();
  ASSERT_TRUE(Reward(kSkis).allowClick);
  CaptureEvents();
  ASSERT_TRUE(Click(std::string(kSkis) + "/Box/Button"));
  // The press itself stamps the reward with the present time, before any video has been watched.
  // The next cooldown therefore runs even if the video is skipped.
  EXPECT_EQ(Modules::LoadOldDateTime(profile_key::kGetSkis), Platform::Current().clock().Now());
  // This field remembers which of the rewards the video is for.
  EXPECT_EQ(Modules::itemBonusViewAds, "Skis");
  EXPECT_FALSE(Reward(kSkis).allowClick) << "the next cooldown started at once";
  EXPECT_FLOAT_EQ(Fill(kSkis), 0.0f);
  const std::vector<std::string> saved = SavedKeys();
  EXPECT_NE(std::find(saved.begin(), saved.end(), "GetSkisSecond"), saved.end());
  // A skipped video pays nothing; a watched one pays one or two boards.
  const int before = Modules::totalSkis;
  // The end of the video is played by calling the dialog's callback directly, with false for
  // skipped and true for watched.
  Reward(kSkis).CallReward(false);
  EXPECT_EQ(Modules::totalSkis, before);
  Reward(kSkis).CallReward(true);
  // The amount is not fixed, so a range is checked: with 3 boards before, 4 and 5 are both right.
  // The saved number must then match whichever was paid.
  EXPECT_GE(Modules::totalSkis, before + 1);
  EXPECT_LE(Modules::totalSkis, before + 2);
  EXPECT_EQ(SaveLoadData::LoadData(profile_key::kSaveSkis), std::to_string(Modules::totalSkis));
}

TEST_F(FreeRewardTest, AClockSetBackRestartsTheCooldownFromNow) {
  Launch();
  // The stamp is written at the later time, so after the restart it lies an hour in the future.
  Modules::SaveNewDateTime(profile_key::kGetKey);
  device.now = "2026-03-14 08:26:53";  // the same profile, the clock an hour earlier
  // Restart comes before Launch, so the input system and the scene go into the new engine while
  // the profile with its stamp stays.
  Restart();
  Launch();
  page->ButtonKeyMenuClick();
  EXPECT_FALSE(Reward(kKeys).allowClick);
  // The elapsed time would be about minus 3600 s, yet the bar must stand at 0 and the reward must
  // stay locked.
  EXPECT_FLOAT_EQ(Fill(kKeys), 0.0f);
  // The stamp is moved to the present, so the player waits one normal cooldown of 15 s instead of
  // an hour and 15 s.
  EXPECT_EQ(Modules::LoadOldDateTime(profile_key::kGetKey), Platform::Current().clock().Now());
}

}  // namespace
}  // namespace qm::test
