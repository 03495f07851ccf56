// The leaderboard page as the game builds it, against a real HTTP server on 127.0.0.1: the post,
// the tables drawn row by row (rank, avatar, name, score, the player's own row), the world table
// asked for when its tab first opens, the double-coins offer, the ways out and the texts of the
// page in every language.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "CanvasPictures.h"
#include "LaunchedGame.h"
#include "OnlineTestServer.h"
#include "engine/input/Input.h"
#include "engine/platform/WebClient.h"
#include "engine/ui/Button.h"
#include "engine/ui/IconLibrary.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/core/LanguageFont.h"
#include "game/core/Modules.h"
#include "game/core/ProfileKeys.h"
#include "game/online/PageAchievement.h"
#include "game/text/AllLanguages.h"
#include "game/ui/PageMainGame.h"
#include "game/ui/PageNavigation.h"

namespace qm::test {
namespace {

using namespace std::chrono_literals;

// Runs the real leaderboard page against a local server and checks what a player would see. The
// fixture launches the game, points the links in Modules at the server, prepares its answers and
// starts capturing events. A test then opens the page, which posts the score; after the answer
// "Done" the page asks for the country and multiplayer tables, and for the world table once its
// tab is opened. Since answers come in real time, the tests pump frames until the expected events
// have been counted, and only then read rows, texts and colours.
constexpr const char* kPage = "MainGame/PagesCanvas/ContainAchievement";
// 58 characters, too many for the name box of a row; the first table test relies on it being cut.
const std::string kLongName = "Bartholomew Fitzwilliam-Montgomery the Third of Quillmarsh";
const std::string kArabicName = "سارة العتيبي";

// A width x height PNG of one colour, as another player's avatar.
std::string AvatarPng(int width, int height) {
  // Four bytes a pixel, all 180. Widening the width first makes the whole product a size_t; 200 x
  // 150 gives 120000 bytes.
  const std::vector<std::uint8_t> pixels(static_cast<size_t>(width) * height * 4, 180);
  std::string out;
  // The PNG writer hands over its output through this callback, with `out` as the context. The
  // lambda captures nothing, which is what lets it convert to the plain function pointer the C
  // library takes.
  auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  stbi_write_png_to_func(append, &out, width, height, 4, pixels.data(), width * 4);
  return out;
}

// The launched game with its own server. Object and Click hide the ones of LaunchedGame: this
// Click takes a path below the page and asserts instead of returning false.
class LeaderboardPageTest : public LaunchedGame {
 protected:
  LeaderboardPageTest() {
    // Set before Launch, which already steps with it: the 0.5 s of settling are about 25 frames of
    // 0.02 s.
    frameSeconds = 0.02;
    engine().AddSystem(std::make_unique<WebClient>());
    input = &engine().AddSystem(std::make_unique<Input>(engine()));
    Launch(0.5);
    // These statics are written after Launch, so nothing the start-up puts into them can replace
    // the test's values.
    Modules::linkPost = server.Base() + "/PostScoreQM.php";
    Modules::linkGet = server.Base() + "/GetScoreQM.php";
    Modules::linkGetCountry = server.Base() + "/GetScoreCountryQM.php";
    Modules::linkGetDataMultiplayer = server.Base() + "/GetDataMultiplayerQM.php";
    page = engine().FindPath(std::string(kPage) + "/MainCamera")->GetComponent<PageAchievement>();
    // The same name and score as the "Me" lines in the answers below, the rows the tests expect to
    // be lit as the player's own.
    Modules::fbName = "Me";
    Modules::totalScore = 500.0f;
    // The page accepts exactly this spelling; a later test answers "done" and the post counts as
    // refused.
    server.Answer("/PostScoreQM.php", {"Done"});
    // One line per player: name, picture address or Null, score. "Me" stands second here and first
    // in the world answer, so the two ranks can be told apart.
    server.Answer("/GetScoreCountryQM.php", {"Ana;Null;900\nMe;" + server.Base() + "/me.png;500\n" + kLongName +
                                             ";Null;100\n" + kArabicName + ";Null;50\n"});
    server.Answer("/GetDataMultiplayerQM.php", {"Ana;Null;7\n"});
    server.Answer("/GetScoreQM.php", {"Me;Null;500\nAna;Null;400\n"});
    // Larger than 128 on both sides, so the cut to 128 x 128 shows in the width and in the height.
    server.Answer("/me.png", {AvatarPng(200, 150), "image/png"});
    CaptureEvents();
  }

  // Also used while the page is already showing: some tests call it again without going home, to
  // make the page start afresh with changed statics.
  void Open() {
    ASSERT_TRUE(pages::OpenPage(Modules::containAchievement.get(), Modules::containMainGame.get(), "leaderboard"));
  }
  // Frames (with real pauses, the server answers in real time) until `done` or 10 s have passed.
  bool RunUntil(const std::function<bool()>& done) {
    // Each pass advances the game by 0.02 s but sleeps only about 1 ms, so game time can run well
    // ahead of the clock. The limit is therefore in real time, which is what the server needs.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      engine().Frame(frameSeconds);
      std::this_thread::sleep_for(1ms);
    }
    // Asked once more, so that a condition met by the very last frame still counts; false means
    // the time ran out.
    return done();
  }
  // Counts since the capture began, over all openings of the page. An empty `which` takes every
  // event of that name, so "table" gives 2 once the country and multiplayer lists have arrived.
  int EventCount(std::string_view name, std::string_view which = {}) const {
    int n = 0;
    for (const Json& e : events())
      if (e["event"].AsString() == name && (which.empty() || e["which"].AsString() == which)) ++n;
    return n;
  }
  GameObject& Object(const std::string& path) {
    GameObject* object = engine().FindPath(path);
    EXPECT_NE(object, nullptr) << path;
    return *object;
  }
  void Click(const std::string& path) {
    ASSERT_TRUE(Object(std::string(kPage) + "/" + path).GetComponent<ui::Button>()->Click()) << path;
  }
  // The shown rows of a table panel, from the top.
  static std::vector<GameObject*> Rows(const Ref<GameObject>& panel) {
    // Hidden children are left out, so the count is of rows a player sees. A missing panel or one
    // without Content gives an empty list, which callers check before indexing.
    std::vector<GameObject*> rows;
    GameObject* content = panel ? panel->FindDescendant("Content") : nullptr;
    for (size_t i = 0; content && i < content->childCount(); ++i)
      if (content->GetChild(i)->activeSelf()) rows.push_back(content->GetChild(i));
    return rows;
  }
  static std::string TextOf(GameObject& row, std::string_view child) {
    return row.FindChild(child)->GetComponent<ui::Text>()->text();
  }
  static Color BackOf(GameObject& row) { return row.GetComponent<ui::Image>()->color; }
  // The page drawn on the CPU (without the showcase, which a camera films), for people to look at.
  void WritePicture(const std::string& name) {
    SoftwareCanvas canvas({480, 800});
    ui::UiSystem& ui = ui::UiSystem::Of(engine());
    ui.SetTarget(&canvas);
    // Two frames, so that the second one draws with the layout the first has settled.
    engine().Frame(frameSeconds);
    engine().Frame(frameSeconds);
    WritePng(canvas, name);
    // The canvas is local, so the UI must let go of it before this function returns.
    ui.SetTarget(nullptr);
  }

  // Built before the constructor's body runs, which needs its address for the links.
  OnlineTestServer server;
  // The engine owns the input system; this is only a borrowed pointer for injecting keys.
  Input* input = nullptr;
  PageAchievement* page = nullptr;
};

TEST_F(LeaderboardPageTest, APostedScoreBringsTheTablesRankedWithAvatarsAndTheOwnRowLit) {
  Open();
  // An avatar event comes for each of the four rows, also for the three without a picture, so
  // waiting for 4 means that no picture is still on its way.
  ASSERT_TRUE(RunUntil([&] { return EventCount("avatar", "country") == 4 && EventCount("table") == 2; }));
  EXPECT_TRUE(page->statusPost());
  EXPECT_EQ(server.RequestsTo("/GetScoreQM.php").size(), 0u) << "the world tab has not been opened";
  const auto rows = Rows(page->panelTopCountry);
  ASSERT_EQ(rows.size(), 4u);
  // The null entry is the long name, which is checked on its own further down.
  const char* names[] = {"Ana", "Me", nullptr, kArabicName.c_str()};
  const char* scores[] = {"900", "500", "100", "50"};
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(TextOf(*rows[i], "Index"), std::to_string(i + 1));
    if (names[i]) {
      EXPECT_EQ(TextOf(*rows[i], "Name"), names[i]);
    }
    EXPECT_EQ(TextOf(*rows[i], "Score"), scores[i]);
  }
  // The second row would otherwise have the alternate line colour, as the second world row does in
  // the next test; the player's own colour wins over it.
  EXPECT_EQ(BackOf(*rows[1]), page->colorOwnRow) << "the player's own row";
  EXPECT_EQ(BackOf(*rows[2]), BackOf(*rows[0])) << "even lines keep the row's colour";
  EXPECT_EQ(page->fbIndex->text(), "2");
  EXPECT_EQ(page->fbScore->text(), "500");
  // Only the row with a picture address shows a picture, cut to its lower-left 128 x 128.
  EXPECT_FALSE(rows[0]->FindDescendant("Photo")->activeSelf());
  GameObject* photo = rows[1]->FindDescendant("Photo");
  ASSERT_TRUE(photo->activeSelf());
  EXPECT_NE(photo->GetComponent<ui::RawImage>()->texture, 0u);
  // The list has a slot for every row, filled or not, so its index is the row's index.
  ASSERT_EQ(page->listAvatarCountry().size(), 4u);
  ASSERT_TRUE(page->listAvatarCountry()[1]);
  EXPECT_EQ(page->listAvatarCountry()[1]->width, 128);
  EXPECT_EQ(page->listAvatarCountry()[1]->height, 128);
  // The long name keeps its text and is drawn cut to its box.
  ui::Text* longName = rows[2]->FindChild("Name")->GetComponent<ui::Text>();
  EXPECT_EQ(longName->text(), kLongName);
  EXPECT_TRUE(longName->lastLayout().fits);
  // Fewer than 48 quads for 58 characters. The five spaces alone could not explain a gap of more
  // than ten, so letters must have been dropped.
  EXPECT_LT(longName->lastLayout().quads.size(), kLongName.size() - 10);
  EXPECT_FALSE(page->panelLoadingC->activeSelf());
  EXPECT_FALSE(page->panelLoadingD->activeSelf()) << "the multiplayer list arrived";
  EXPECT_TRUE(page->panelLoadingB->activeSelf()) << "no world list yet";
  WritePicture("leaderboard-rows-EN.png");
}

TEST_F(LeaderboardPageTest, TheWorldTableIsAskedForWhenItsTabFirstOpensAndEachTabShowsAlone) {
  Open();
  // Both early tables are awaited first, so that the world request counted below can only come
  // from the click on its tab.
  ASSERT_TRUE(RunUntil([&] { return EventCount("table") == 2; }));
  Click("TabWorld");
  ASSERT_TRUE(RunUntil([&] { return EventCount("table", "world") == 1; }));
  EXPECT_EQ(server.RequestsTo("/GetScoreQM.php").size(), 1u);
  const auto rows = Rows(page->panelTopWorld);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(TextOf(*rows[0], "Name"), "Me");
  EXPECT_EQ(BackOf(*rows[0]), page->colorOwnRow);
  EXPECT_EQ(BackOf(*rows[1]), Modules::colorListLine);
  EXPECT_EQ(page->fbIndex->text(), "1") << "the world rank";
  // The order matters: the world tab is open at this point, so starting with multiplayer makes
  // every click in the list a real change of tab.
  const struct {
    const char* tab;
    GameObject* shown;
  } tabs[] = {{"TabMultiplayer", page->parentListMultiplayer.get()},
              {"TabWorld", page->parentListWorld.get()},
              {"TabFriend", page->parentListFriend.get()},
              {"TabCountry", page->parentListCountry.get()}};
  for (const auto& t : tabs) {
    Click(t.tab);
    // All four containers are checked after each click, to catch an old list that stays visible
    // behind the new one.
    for (GameObject* container : {page->parentListFriend.get(), page->parentListCountry.get(),
                                  page->parentListWorld.get(), page->parentListMultiplayer.get()})
      EXPECT_EQ(container->activeSelf(), container == t.shown) << t.tab << " " << container->name();
    for (const auto& other : tabs) {
      const bool lit = Object(std::string(kPage) + "/" + other.tab + "/Shown").activeSelf();
      EXPECT_EQ(lit, std::string_view(other.tab) == t.tab) << "after " << t.tab << ": " << other.tab << "'s face";
    }
  }
  // The next opening asks for all three at once, the post having succeeded before.
  ASSERT_NO_FATAL_FAILURE(Click("ButHome"));
  Open();
  // Counts go on from the first opening, which brought one world and one country table, so 2 of
  // each means that both were fetched again, this time without a click on the world tab.
  ASSERT_TRUE(RunUntil([&] { return EventCount("table", "world") == 2 && EventCount("table", "country") == 2; }));
}

TEST_F(LeaderboardPageTest, EachTabIsNamedOnItsButtonOverItsListAndOnItsLitFaceAndTheOwnRowHasTheDefaultAvatar) {
  Open();
  // Pointers to members let one loop check the same labels on every tab: a on the button, b over
  // the list and c on the lit face.
  const struct {
    const LangText& name;
    Ref<ui::Text> PageAchievement::*a;
    Ref<ui::Text> PageAchievement::*b;
    Ref<ui::Text> PageAchievement::*c;
    Ref<GameObject> PageAchievement::*container;
  } tabs[] = {
      {AllLanguages::topTopFriend, &PageAchievement::textTopFriendA, &PageAchievement::textTopFriendB,
       &PageAchievement::textTopFriendC, &PageAchievement::parentListFriend},
      {AllLanguages::topTopCountry, &PageAchievement::textTopCountryA, &PageAchievement::textTopCountryB,
       &PageAchievement::textTopCountryC, &PageAchievement::parentListCountry},
      {AllLanguages::topTopWorld, &PageAchievement::textTopWorldA, &PageAchievement::textTopWorldB,
       &PageAchievement::textTopWorldC, &PageAchievement::parentListWorld},
      {AllLanguages::topTopMultiplayer, &PageAchievement::textTopMultiplayerA, &PageAchievement::textTopMultiplayerB,
       &PageAchievement::textTopMultiplayerC, &PageAchievement::parentListMultiplayer},
  };
  for (int language : {0, 6, 10}) {
    Modules::indexLanguage = language;
    // The language index alone changes no label; this call rewrites the texts and fonts of the
    // open page.
    page->ChangeAllLanguage();
    for (const auto& t : tabs) {
      const std::string expected(t.name[static_cast<size_t>(language)]);
      for (Ref<ui::Text> PageAchievement::*label : {t.a, t.b, t.c}) {
        ASSERT_TRUE(page->*label) << expected;
        EXPECT_EQ((page->*label)->text(), expected) << language;
        EXPECT_EQ((page->*label)->font, TitleFontOf(language));
      }
      // B heads the tab's own container.
      EXPECT_TRUE((page->*t.b)->gameObject().transform().IsChildOf((page->*t.container)->transform())) << expected;
    }
  }
  // The own row shows the player's picture where there is one, else the default avatar.
  ASSERT_FALSE(Modules::iconAvatarNull.empty()) << "the start scene names the default avatar";
  // Icons may share one texture, so the corners of the picture within it are compared too. The
  // asserts leave only this lambda, not the test.
  const auto expectAvatar = [&](const SpriteRef& name) {
    const ui::Sprite expected = ui::IconLibrary::Of(engine()).Find(name);
    ASSERT_TRUE(expected.valid()) << name;
    const ui::Sprite& shown = page->fbAvatar->sprite;
    EXPECT_TRUE(shown.texture == expected.texture && shown.uvMin == expected.uvMin && shown.uvMax == expected.uvMax)
        << "not " << name;
  };
  expectAvatar(Modules::iconAvatarNull);
  ASSERT_NO_FATAL_FAILURE(Click("ButHome"));
  Modules::fbMyAvatar = "IconPlus";
  Open();
  expectAvatar("IconPlus");
  ASSERT_NO_FATAL_FAILURE(Click("ButHome"));
  // With the name empty again the page must return to the default and not keep the last picture.
  Modules::fbMyAvatar.clear();
  Open();
  expectAvatar(Modules::iconAvatarNull);
}

TEST_F(LeaderboardPageTest, ARefusedPostAsksForNoTableAndKeepsTheLoadingPanels) {
  // Takes the place of the fixture's "Done"; only the case of the first letter differs.
  server.Answer("/PostScoreQM.php", {"done"});
  Open();
  ASSERT_TRUE(RunUntil([&] { return EventCount("post_score") == 1; }));
  Run(3.0);  // three more checks of the post: nothing more may come
  EXPECT_FALSE(page->statusPost());
  EXPECT_EQ(EventCount("table"), 0);
  // The one request is the post itself.
  EXPECT_EQ(server.Requests().size(), 1u);
  EXPECT_TRUE(page->panelLoadingB->activeSelf());
  EXPECT_TRUE(page->panelLoadingC->activeSelf());
  // Searched for, not compared whole, since the label may show more than the phrase.
  EXPECT_NE(page->textLoadingC->text().find(AllLanguages::topLoading[0]), std::string::npos);
}

TEST_F(LeaderboardPageTest, TheDoubleCoinsOfferExistsOnceRightAfterARun) {
  // The state right after a run: 40 coins and 321 points were just earned, and the total of 140 is
  // what the reward will be added to.
  Modules::showScorePlay = true;
  Modules::coinPlayer = 40;
  Modules::totalCoin = 140;
  Modules::scorePlayer = 321.0f;
  Open();
  Run(0.5);
  EXPECT_TRUE(page->doubleCoin->interactable());
  EXPECT_EQ(page->textHighCoin->text(), "40");
  EXPECT_EQ(page->textHighScore->text(), "321");
  page->CallReward(false);
  EXPECT_EQ(Modules::totalCoin, 140) << "a video not watched to its end pays nothing";
  page->CallReward(true);
  // The second reward must do nothing: 140 + 40 = 180, where paying twice would give 220.
  page->CallReward(true);
  EXPECT_EQ(Modules::totalCoin, 180);
  EXPECT_EQ(SaveLoadData::LoadData(profile_key::kSaveCoin), "180") << "saved at once";
  EXPECT_FALSE(page->doubleCoin->interactable());
  Run(0.5);
  EXPECT_EQ(page->textHighCoin->text(), "80");
  EXPECT_EQ(page->textCoin->text(), "180");
  // Opened again (from a menu): the totals and no offer.
  Open();
  Run(0.5);
  EXPECT_FALSE(page->doubleCoin->interactable());
  // The totals now stand where the run's figures were: 180 coins instead of 80, and the overall
  // score of 500 instead of 321.
  EXPECT_EQ(page->textHighCoin->text(), "180");
  EXPECT_EQ(page->textHighScore->text(), "500");
}

TEST_F(LeaderboardPageTest, TheBackKeyIsTheHomeButtonAndPlayStartsTheNextRun) {
  for (bool play : {false, true}) {
    SCOPED_TRACE(play ? "play" : "back key");
    Modules::statusGame = StatusGame::over;
    // Both passes share one event log, so each compares with the count from before its own click.
    const int clicked = EventCount("play_clicked");
    Open();
    Run(0.1);
    if (play) {
      Click("ButPlay");
    } else {
      // Goes through the input system like a real key press, so the frames run below are needed
      // before the page can react.
      input->InjectBack();
    }
    Run(0.1);
    EXPECT_FALSE(Modules::containAchievement->activeSelf());
    EXPECT_TRUE(Modules::containMainGame->activeSelf());
    EXPECT_NE(Modules::statusGame, StatusGame::over) << "the finished run was reset";
    EXPECT_EQ(EventCount("play_clicked") - clicked, play ? 1 : 0) << "only play starts the next run";
  }
}

TEST_F(LeaderboardPageTest, EveryTextFitsInEveryLanguageAndArabicRowsReadFromTheRight) {
  Open();
  ASSERT_TRUE(RunUntil([&] { return EventCount("table") == 2; }));
  for (int language = 0; language < static_cast<int>(AllLanguages::languageCount); ++language) {
    Modules::indexLanguage = language;
    // Set again for every language, so that each opening is one right after a run and the texts of
    // the offer are measured too.
    Modules::showScorePlay = true;
    Open();
    Run(0.3);
    // Faults are collected and reported together, so one run lists every bad text of a language.
    std::vector<std::string> wrong;
    // A std::function because the walk calls itself. It stops at inactive objects, so texts on
    // hidden tabs are not measured.
    std::function<void(GameObject&)> walk = [&](GameObject& object) {
      if (!object.activeSelf()) return;
      if (const auto* text = object.GetComponent<ui::Text>(); text && !text->text().empty()) {
        if (text->missingGlyphs() > 0) wrong.push_back(object.Path() + ": missing glyphs in " + text->text());
        if (!text->lastLayout().fits) wrong.push_back(object.Path() + ": does not fit: " + text->text());
      }
      for (Transform* child : object.transform().children()) walk(child->gameObject());
    };
    walk(*Modules::containAchievement);
    EXPECT_TRUE(wrong.empty()) << AllLanguages::listLangTag[static_cast<size_t>(language)] << ":\n"
                               << ::testing::PrintToString(wrong);
    const auto rows = Rows(page->panelTopCountry);
    ASSERT_FALSE(rows.empty());
    const bool fromRight = AllLanguages::listLangTag[static_cast<size_t>(language)] == "ar";
    if (fromRight) WritePicture("leaderboard-rows-SA.png");
    // The first table row and the player's own row, which is reached as the parent of its rank
    // text.
    for (GameObject* row : {rows[0], page->fbIndex->gameObject().parentObject()}) {
      // An anchor of 1 is the right edge of the row and 0 the left.
      EXPECT_EQ(row->FindChild("Index")->GetComponent<ui::RectTransform>()->anchorMin().x, fromRight ? 1.0f : 0.0f)
          << row->Path();
      // The first row is "Ana" in every language, so the side must follow the chosen language and
      // not the script of the name.
      EXPECT_EQ(row->FindChild("Name")->GetComponent<ui::Text>()->alignment,
                fromRight ? ui::TextAnchor::MiddleRight : ui::TextAnchor::MiddleLeft);
    }
  }
}

}  // namespace
}  // namespace qm::test
