#include "content/scenes/StartScene.h"

#include "content/scenes/PickupPools.h"

#include "content/audio/SoundBank.h"
#include "content/icons/AppIcon.h"
#include "content/icons/Flags.h"
#include "content/icons/ItemIcons.h"
#include "content/icons/MenuIcons.h"
#include "content/missions/MissionDialogs.h"
#include "content/models/track/PickupModels.h"
#include "content/scenes/SaveNoticePanel.h"
#include "content/scenes/SceneUi.h"
#include "content/scenes/TransitionPanel.h"
#include "content/tracks/TrackBuilder.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "game/core/ListResourcesGame.h"
#include "game/core/LoadController.h"
#include "game/core/LoadDataGame.h"
#include "game/core/SplashManager.h"
#include "game/services/ADSController.h"
#include "game/services/CallNotifications.h"
#include "game/text/AllLanguages.h"

namespace qm::content {

namespace {

// Sources the one-shot sounds of the whole game play through; they live as long as the process.
constexpr int kEffectSources = 6;

// The pickups' icons and the models mission and challenge pickups take on the track.
void FillItemResources(Engine& engine, ListResourcesGame& list) {
  RegisterItemIcons(engine);
  // The power-up timers' icons, in the order the runner hands them over.
  for (TypeItems kind : {TypeItems::hoverboard, TypeItems::sneaker, TypeItems::magnet, TypeItems::jetpack,
                         TypeItems::xpoint, TypeItems::hoverbike})
    list.listIconItem.push_back(ItemIconName(kind));
  list.iconHeadStart = ItemIconName(TypeItems::headStart);
  list.iconScoreBooster = ItemIconName(TypeItems::scoreBooster);
  // The stand-in picture of a player without an avatar of their own (the score-to-beat marker,
  // an opponent without a picture).
  icons::RegisterMenuIcons(engine);
  list.iconAvatarNull = std::string(icons::kAvatar);
  list.listIconBonus = RewardIcons();
  for (int i = 0; i < models::kMissionItemCount; ++i)
    list.listMissions.push_back({MissionItemIconName(i), models::MissionItemTemplate(i)});
  for (char letter = 'A'; letter <= 'Z'; ++letter)
    list.listChallenge.push_back({std::string(1, letter), models::LetterTemplate(letter)});
}

void FillResources(Engine& engine, GameObject& object, ListResourcesGame& list) {
  list.listFontLangA.assign(AllLanguages::fontFacesA.begin(), AllLanguages::fontFacesA.end());
  list.listFontLangB.assign(AllLanguages::fontFacesB.begin(), AllLanguages::fontFacesB.end());
  list.listIconLang = RegisterFlagIcons(engine);
  FillItemResources(engine, list);
  const SoundBank& bank = SoundBank::Shared();
  struct Slot {
    const char* name;
    AudioClipRef ListResourcesGame::*clip;
  };
  static constexpr Slot kClips[] = {
      {"audioBackgrond", &ListResourcesGame::audioBackgrond},
      {"audioRoadBonus", &ListResourcesGame::audioRoadBonus},
      {"audioMenuMusic", &ListResourcesGame::audioMenuMusic},
      {"audioButton", &ListResourcesGame::audioButton},
      {"audioTapPlay", &ListResourcesGame::audioTapPlay},
      {"audioOpenBox", &ListResourcesGame::audioOpenBox},
      {"audioSwipeMove", &ListResourcesGame::audioSwipeMove},
      {"audioSwipeUp", &ListResourcesGame::audioSwipeUp},
      {"audioSwipeDown", &ListResourcesGame::audioSwipeDown},
      {"audioUpSkis", &ListResourcesGame::audioUpSkis},
      {"audioCollider", &ListResourcesGame::audioCollider},
      {"audioColliderDie", &ListResourcesGame::audioColliderDie},
      {"audioSurprise", &ListResourcesGame::audioSurprise},
      {"audioShowMessage", &ListResourcesGame::audioShowMessage},
      {"audioRocket", &ListResourcesGame::audioRocket},
      {"audioCable", &ListResourcesGame::audioCable},
      {"audioTrapoline", &ListResourcesGame::audioTrapoline},
      {"audioBrokenGlass", &ListResourcesGame::audioBrokenGlass},
      {"audioParReborn", &ListResourcesGame::audioParReborn},
      {"audioParColSkis", &ListResourcesGame::audioParColSkis},
      {"audioBonusText", &ListResourcesGame::audioBonusText},
      {"audioEatBonusBox", &ListResourcesGame::audioEatBonusBox},
      {"audioPoStart", &ListResourcesGame::audioPoStart},
      {"audioPoNear", &ListResourcesGame::audioPoNear},
      {"audioPoFar", &ListResourcesGame::audioPoFar},
  };
  for (const Slot& s : kClips) list.*(s.clip) = bank.Find(s.name);
  for (int i = 0; i < kEffectSources; ++i) {
    GameObject& source = engine.CreateObject("AudioSource" + std::to_string(i), &object);
    list.audioSource.emplace_back(&source.AddComponent<AudioSource>());
  }
}

// The reminder's week, entry 0 Monday: after school or work on weekdays, late morning at the
// weekend; never at night.
std::vector<DayOfWeek> ReminderWeek() {
  return {
      {"Monday", true, "18:30"}, {"Tuesday", true, "18:30"},  {"Wednesday", true, "18:30"}, {"Thursday", true, "18:30"},
      {"Friday", true, "17:30"}, {"Saturday", true, "10:30"}, {"Sunday", true, "10:30"},
  };
}

// The desktop shows the reminder with the game's icon, which the reminder backend reads from a
// folder of its own.
void ProvideReminderIcon() {
  Platform* platform = Platform::CurrentOrNull();
  const auto folder = platform ? platform->notifications().IconFolder() : std::nullopt;
  if (!folder) return;
  std::string error;
  if (!EnsureAppIcon(*folder, std::string(CallNotifications::kLargeIcon), &error)) {
    log::Warning("the reminder goes without the game's icon: " + error);
  }
}

}  // namespace

void BuildStartScene(Engine& engine) {
  // Track pools: filled here, used by the main scene.
  GameObject& poolTerrains = engine.CreateObject("PoolTerrains");
  tracks::AddTerrainPool(poolTerrains, tracks::SharedTrackLibrary());
  GameObject& poolOthers = engine.CreateObject("PoolOthers");
  AddPickupPools(engine, poolOthers);

  // Interface: background, title, waiting caption, progress bar, transition panel.
  GameObject& canvas = MakeCanvas(engine, "StartCanvas", 0);
  GameObject& splash = MakeStretched(engine, "Splash", canvas);
  AddImage(splash, Color(0.07f, 0.11f, 0.19f, 1.0f));
  splash.AddComponent<SplashManager>();
  GameObject& title = MakeRect(engine, "Title", canvas, {0.5f, 0.62f}, {440, 90});
  AddText(title, std::string(AllLanguages::gameName), 56, Color(1, 1, 1, 1)).font.weight = text::FontWeight::Bold;
  GameObject& caption = MakeRect(engine, "TextWaitAMoment", canvas, {0.5f, 0.2f}, {440, 40});
  ui::Text& captionText = AddText(caption, "", 24, Color(0.85f, 0.9f, 1.0f, 1.0f));
  GameObject& barBack = MakeRect(engine, "ProgressBack", canvas, {0.5f, 0.14f}, {320, 18});
  AddImage(barBack, Color(1, 1, 1, 0.18f));
  GameObject& bar = MakeStretched(engine, "Progress", barBack);
  ui::Image& barImage = AddImage(bar, kProgressStartColour);
  barImage.type = ui::Image::Type::Filled;
  barImage.fillMethod = ui::Image::FillMethod::Horizontal;
  barImage.fillOrigin = ui::Image::kOriginLeft;
  barImage.SetFillAmount(0.0f);
  GameObject& panelCanvas = MakeCanvas(engine, "EffectCanvas", 10);
  GameObject& panel = MakeTransitionPanel(engine, panelCanvas, false);
  panel.SetActive(false);

  // The resource list outlives the scene: its sources play the game's one-shot sounds.
  GameObject& resources = engine.CreateObject("ListResources");
  engine.DontDestroyOnLoad(resources);
  auto& list = resources.AddComponent<ListResourcesGame>();
  FillResources(engine, resources, list);
  list.textWaitAMoment = &captionText;

  // Before the loader: its first save may already fail.
  BuildSaveNotice(engine);

  // The ad scheduler and its ad screen serve every scene of the process.
  GameObject& ads = engine.CreateObject("ADSController");
  engine.DontDestroyOnLoad(ads);
  ads.AddComponent<ADSController>();

  GameObject& loaderObject = engine.CreateObject("LoadDataGame");
  loaderObject.AddComponent<LoadDataGame>().listResources = &resources;

  // After the loader's Awake has read the language, so the reminder is worded in it.
  ProvideReminderIcon();
  GameObject& reminderObject = engine.CreateObject("CallNotifications");
  reminderObject.AddComponent<CallNotifications>().dayOfWeek = ReminderWeek();

  GameObject& controllerObject = engine.CreateObject("LoadController");
  auto& controller = controllerObject.AddComponent<LoadController>();
  controller.poolTerrains = &poolTerrains;
  controller.poolOthers = &poolOthers;
  controller.imgProgress = &barImage;
  controller.colorStart = kProgressStartColour;
  controller.colorEnd = kProgressEndColour;
  controller.effectPanel = &panel;
}

}  // namespace qm::content
