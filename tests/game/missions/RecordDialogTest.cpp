// The missions and challenge dialogs against a real HTTP server on 127.0.0.1.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "../online/OnlineTestServer.h"
#include "MissionsFixture.h"
#include "engine/platform/WebClient.h"
#include "game/core/LanguageFont.h"
#include "game/core/SaveLoadData.h"
#include "game/missions/ChallengeController.h"
#include "game/missions/MissionsController.h"
#include "game/text/AllLanguages.h"

namespace qm {
namespace {

using namespace std::chrono_literals;

constexpr const char* kMissionPath = "/GetMissions.php";
constexpr const char* kChallengePath = "/GetChallenge.php";
// Read by position this asks for 5 of item 2 and pays reward kind 0 with amount 150. The dialog
// therefore shows "x5" and, after rounding to the even hundred, "x200". Item 2 is the highest kind
// that the three registered items allow.
constexpr const char* kMission = "M03;1;2;5;0;150";
// The word is RUN, the reward kind is 1 and the reward range runs from 2 to 5.
constexpr const char* kChallenge = "C01;1;RUN;1;2,5";

// Puts both dialogs on one page and points them at a local server. A test scripts the reply with
// server.Answer, opens a dialog, lets its fetch end and then looks at the widgets, the Modules
// fields, the saved data and the logged events.
class RecordDialogTest : public test::MissionsFixture {
 protected:
  RecordDialogTest() { Prepare(); }

  // Runs once from the constructor and again after each Relaunch, because the web client, the page
  // and both dialogs belong to the engine that a restart replaces. The two dialog pointers are
  // overwritten here, so a test must not keep copies of them across a relaunch.
  void Prepare() {
    engine().AddSystem(std::make_unique<WebClient>());
    Modules::linkGetMissions = server.Base() + kMissionPath;
    Modules::linkGetChallenge = server.Base() + kChallengePath;
    GameObject& page = Element("CamContent", nullptr);
    missions = &page.AddComponent<MissionsController>();
    challenge = &page.AddComponent<ChallengeController>();
    // Wire has to come before the icon and number elements below, since those are created under
    // the parentContent that it sets.
    Wire(*missions, page);
    Wire(*challenge, page);
    missions->iconRequire = &Element("IconRequire", missions->parentContent.get()).AddComponent<ui::Image>();
    missions->iconResult = &Element("IconResult", missions->parentContent.get()).AddComponent<ui::Image>();
    missions->numRequire = &Element("NumRequire", missions->parentContent.get()).AddComponent<ui::Text>();
    missions->numResult = &Element("NumResult", missions->parentContent.get()).AddComponent<ui::Text>();
    challenge->textValueText = &Element("TextValueText", challenge->parentContent.get()).AddComponent<ui::Text>();
    CaptureEvents();
  }

  // Creates the parts that both dialogs share. Content is a box of its own beside the button and
  // the texts, so it can be hidden while the "no content" text stays visible.
  void Wire(RecordDialog& dialog, GameObject& page) {
    GameObject& box = Element("Box", &page);
    dialog.messageBox = &box;
    dialog.parentContent = &Element("Content", &box);
    dialog.imageButApplyCancel = &Element("Button", &box).AddComponent<ui::Image>();
    dialog.textApplyCancel = &Element("TextApplyCancel", &box).AddComponent<ui::Text>();
    dialog.textNoContent = &Element("TextNoContent", &box).AddComponent<ui::Text>();
    dialog.textTitle = &Element("TextTitle", &box).AddComponent<ui::Text>();
    dialog.textInfo = &Element("TextInfo", &box).AddComponent<ui::Text>();
    dialog.textNote = &Element("TextNote", &box).AddComponent<ui::Text>();
  }

  // A new launch on the same data folder on `day` ("YYYY-MM-DD").
  void Relaunch(const std::string& day) {
    // The clock is set before the restart so that the new launch already sees the new day when it
    // loads the profile.
    device.now = day + " 10:00:00";
    Restart();
    BuildScene();
    Prepare();
  }

  // Frames of 50 ms until the dialogs' fetches have ended (bounded by the wall clock).
  void Settle() {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    // Both dialogs are watched, so the loop also covers a fetch started by a button tap. Frames
    // advance the game while the short sleep gives the server's reply real time to arrive.
    while ((missions->fetching() || challenge->fetching()) && std::chrono::steady_clock::now() < deadline) {
      engine().Frame(0.05);
      std::this_thread::sleep_for(2ms);
    }
    // A fatal assertion leaves just this helper, not the calling test, which goes on with its own
    // checks.
    ASSERT_FALSE(missions->fetching() || challenge->fetching()) << "a fetch still runs after 20 s";
  }

  void Open(RecordDialog& dialog) {
    dialog.StartShowMessage(true);
    Settle();
  }

  // Both halves are needed: the "no content" text must be showing and the record's content must be
  // hidden.
  static bool EmptyState(const RecordDialog& dialog) {
    return dialog.textNoContent.get()->gameObject().activeSelf() && !dialog.parentContent.get()->activeSelf();
  }
  static std::string Button(const RecordDialog& dialog) { return dialog.textApplyCancel.get()->text(); }
  std::string LastReason(const char* event) const {
    // The newest event counts, so a test with several fetches sees the reason of the last one.
    // Without such an event the result is an empty text.
    const std::vector<Json> found = Events(event);
    return found.empty() ? "" : found.back()["reason"].AsString();
  }

  test::OnlineTestServer server;
  MissionsController* missions = nullptr;
  ChallengeController* challenge = nullptr;
};

const std::string kApply(AllLanguages::menuApply[0]);
const std::string kCancel(AllLanguages::menuCancel[0]);

TEST_F(RecordDialogTest, TheFirstFetchAfterALaunchIsAcceptedWithoutATap) {
  server.Answer(kMissionPath, {kMission});
  Open(*missions);
  // The record has to be both in memory and in the saved data; the second is what the next launch
  // reads.
  EXPECT_EQ(Modules::dataMissionsUse, kMission);
  EXPECT_EQ(SaveLoadData::LoadData("SaveDataMissions"), kMission);
  EXPECT_EQ(Button(*missions), kCancel);
  EXPECT_FALSE(EmptyState(*missions));
  EXPECT_EQ(missions->numRequire.get()->text(), "x5");
  EXPECT_EQ(missions->numResult.get()->text(), "x200");  // the coins the mission will really pay
  EXPECT_TRUE(missions->iconRequire.get()->sprite.valid());
  EXPECT_EQ(Modules::totalItemMissions, 5);  // the counters are loaded at once
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0].fields,
            (std::vector<std::pair<std::string, std::string>>{{"table", "MissionsTavix"}}));
  // Order matters here: the reply is logged as fetched first and as accepted after that.
  ASSERT_EQ(Events("mission").size(), 2u);
  EXPECT_EQ(Events("mission")[0]["step"].AsString(), "fetched");
  EXPECT_EQ(Events("mission")[1]["step"].AsString(), "accepted");
}

TEST_F(RecordDialogTest, AfterTheFirstAnOfferedRecordWaitsForTheTap) {
  server.Answer(kChallengePath, {kChallenge});
  // Turning the flag off puts the dialog in the state after the first fetch. A good reply then
  // goes to dataChallengeNew and is shown, but dataChallengeUse stays empty until the button is
  // tapped.
  Modules::autoGetChallenge = false;
  Open(*challenge);
  EXPECT_EQ(Modules::dataChallengeUse, "");
  EXPECT_EQ(Modules::dataChallengeNew, kChallenge);
  EXPECT_EQ(challenge->textValueText.get()->text(), "RUN");
  EXPECT_EQ(Button(*challenge), kApply);
  challenge->ButtonApplyCancelClick();
  EXPECT_EQ(Modules::dataChallengeUse, kChallenge);
  EXPECT_EQ(SaveLoadData::LoadData("SaveDataChallenge"), kChallenge);
  // One entry for each letter of RUN, so accepting the record also prepared the letters to
  // collect.
  EXPECT_EQ(Modules::listTextRequire.size(), 3u);
  EXPECT_EQ(Button(*challenge), kCancel);
}

// A reply the missions dialog must turn down, with a piece of the reason it should log.
struct RefusedReply {
  test::FixedReply reply;
  const char* reason;
};

TEST_F(RecordDialogTest, EveryFailedFetchEndsInTheEmptyState) {
  const RefusedReply cases[] = {
      {{"null"}, "null"},
      {{""}, "empty reply"},
      {{"M03;1;2;5;0"}, "5 fields where a record has 6"},  // a challenge's field count to the missions dialog
      {{"M03;1;9;5;0;150"}, "item 9 is not one of the 3"},
      {{"M03;1;2;5;0;150", "text/plain", 500}, "500"},
  };
  // The same dialog is opened again for each reply. That works because a refused reply leaves no
  // active record, which would otherwise be shown without a fetch.
  for (const RefusedReply& c : cases) {
    server.Answer(kMissionPath, c.reply);
    Open(*missions);
    EXPECT_TRUE(EmptyState(*missions)) << c.reason;
    EXPECT_EQ(Button(*missions), kApply);
    EXPECT_EQ(Modules::dataMissionsUse, "");
    EXPECT_NE(LastReason("mission").find(c.reason), std::string::npos) << LastReason("mission");
  }
  // In the empty state the button closes the dialog.
  missions->ButtonApplyCancelClick();
  EXPECT_EQ(Modules::dataMissionsUse, "");
}

TEST_F(RecordDialogTest, NoServerAddressOrNoServerIsTheEmptyState) {
  Modules::linkGetMissions = "";
  Open(*missions);
  EXPECT_TRUE(EmptyState(*missions));
  EXPECT_EQ(LastReason("mission"), "no server address");
  // Unlike the empty address, this one is really tried and the connection fails. The wording of
  // that reason is left open below; it just must not be empty.
  Modules::linkGetMissions = "http://127.0.0.1:1/GetMissions.php";  // nothing listens there
  Open(*missions);
  EXPECT_TRUE(EmptyState(*missions));
  EXPECT_FALSE(LastReason("mission").empty());
}

TEST_F(RecordDialogTest, ADropIsClearedAtOnceEvenWhenTheNextFetchFails) {
  server.Answer(kMissionPath, {kMission});
  Open(*missions);
  ASSERT_EQ(Modules::dataMissionsUse, kMission);
  // The failing reply has to be in place before the tap, because dropping the record starts the
  // next fetch straight away.
  server.Answer(kMissionPath, {"", "text/plain", 503});
  missions->ButtonApplyCancelClick();  // Cancel: drop it
  EXPECT_EQ(Modules::dataMissionsUse, "");
  EXPECT_EQ(SaveLoadData::LoadData("SaveDataMissions"), "");  // before the fetch has even answered
  Settle();
  EXPECT_TRUE(EmptyState(*missions));
  // The relaunch loads the profile from disk, which shows that the drop was saved and the old
  // record does not come back.
  Relaunch("2026-03-14");
  EXPECT_EQ(Modules::dataMissionsUse, "");
}

TEST_F(RecordDialogTest, AnActiveRecordIsShownWithoutAFetch) {
  // The record is placed directly in Modules and saved, so an empty request list below proves that
  // the dialog used it as it stood.
  Modules::dataMissionsUse = kMission;
  Modules::SaveDataMissions();
  Open(*missions);
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_EQ(Button(*missions), kCancel);
  EXPECT_FALSE(Modules::autoGetMissions);
  EXPECT_EQ(missions->numRequire.get()->text(), "x5");
}

TEST_F(RecordDialogTest, TodaysCompletedRecordIsRefusedUntilTheNextDay) {
  server.Answer(kMissionPath, {kMission});
  Modules::newMissions = true;
  Open(*missions);
  // The record asks for 5 items, so the fifth call completes it and moves it to dataMissionsOld.
  for (int i = 0; i < 5; ++i) Modules::CollectMissionItem();
  ASSERT_EQ(Modules::dataMissionsOld, kMission);

  Open(*missions);  // the main page's reset after the run
  EXPECT_TRUE(EmptyState(*missions));
  EXPECT_NE(LastReason("mission").find("already completed today"), std::string::npos);

  // The completed record and the day are read back from disk, so a restart does not open the
  // mission again. The server object outlives the relaunch and keeps giving the same reply.
  Relaunch("2026-03-14");  // the same day again
  EXPECT_FALSE(Modules::newMissions);
  Open(*missions);
  EXPECT_TRUE(EmptyState(*missions));

  Relaunch("2026-03-15");  // after midnight
  EXPECT_TRUE(Modules::newMissions);
  Open(*missions);
  EXPECT_EQ(Modules::dataMissionsUse, kMission);
  EXPECT_EQ(Button(*missions), kCancel);
}

TEST_F(RecordDialogTest, TheChallengeDialogRefusesTodaysWordAndMissionShapedReplies) {
  server.Answer(kChallengePath, {kMission});
  Open(*challenge);
  EXPECT_TRUE(EmptyState(*challenge));
  EXPECT_NE(LastReason("challenge").find("6 fields where a record has 5"), std::string::npos);
  // Sets the state of a completed challenge by hand instead of collecting the letters. Further
  // down just newChallenge changes, and the same word is then accepted.
  Modules::dataChallengeOld = kChallenge;
  Modules::newChallenge = false;
  server.Answer(kChallengePath, {kChallenge});
  Open(*challenge);
  EXPECT_TRUE(EmptyState(*challenge));
  Modules::newChallenge = true;
  Open(*challenge);
  EXPECT_EQ(Modules::dataChallengeUse, kChallenge);
}

TEST_F(RecordDialogTest, OnlyTheLatestFetchCounts) {
  // The slow record is valid too, with item 1 of 3 and count 8. If its late reply still counted,
  // it would be accepted and the checks at the end would notice.
  server.Answer(kMissionPath, {"M07;1;1;8;1;2", "text/plain", 200, 600ms});
  missions->StartShowMessage(false);
  server.Answer(kMissionPath, {kMission});
  missions->StartShowMessage(false);  // a second reset while the first fetch is slow
  Settle();
  // Twenty sleeps of 30 ms add up to the 600 ms delay of the slow reply, on top of the time Settle
  // has already taken.
  for (int i = 0; i < 20; ++i) {
    engine().Frame(0.05);
    std::this_thread::sleep_for(30ms);  // long enough for the slow reply to have come
  }
  EXPECT_EQ(Modules::dataMissionsUse, kMission);
  EXPECT_EQ(Events("mission").size(), 2u);  // fetched and accepted, once
}

TEST_F(RecordDialogTest, UpdateLanguageSetsEveryTextInTheCurrentLanguage) {
  Modules::indexLanguage = 6;  // Arabic
  // A "null" reply leads to the empty state, so the "no content" text and the Apply label can be
  // checked in the same pass.
  server.Answer(kMissionPath, {"null"});
  Open(*missions);
  EXPECT_EQ(missions->textTitle.get()->text(), AllLanguages::menuMissions[6]);
  EXPECT_EQ(missions->textInfo.get()->text(), AllLanguages::menuTitleMissions[6]);
  EXPECT_EQ(missions->textNote.get()->text(), AllLanguages::menuNoteMissions[6]);
  EXPECT_EQ(missions->textNoContent.get()->text(), AllLanguages::menuNoMissions[6]);
  EXPECT_EQ(Button(*missions), AllLanguages::menuApply[6]);
  // The font follows the language as well, and titles and body texts each have their own choice.
  EXPECT_EQ(missions->textTitle.get()->font, TitleFontOf(6));
  EXPECT_EQ(missions->textNote.get()->font, BodyFontOf(6));
}

}  // namespace
}  // namespace qm
