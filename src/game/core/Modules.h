#pragma once
// The one global state of the game. Every field and method is static; components read and write
// the fields directly. The fields are declared in ModulesFieldList.inc with the values of a
// brand-new install; the profile loader (LoadDataSave) then overwrites the persisted ones, and every
// change to a persisted value is written through at once by its Save operation.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/platform/DateTime.h"
#include "game/core/ListChallengeClass.h"
#include "game/core/ListMissionsClass.h"
#include "game/core/ResourceRefs.h"
#include "game/core/StatusGame.h"
#include "game/core/TypeItems.h"
#include "game/text/AllLanguages.h"

namespace qm {

class PanelShowUseItem;
class Settings;

// The game speed every run starts at (Modules::speedGame before the track's ramp raises it).
inline constexpr float kStartSpeedGame = 0.78f;

// What a mission item or challenge letter picked up in a run did.
enum class PickupProgress { ignored, counted, completed };

class Modules {
 public:
  Modules() = delete;

#define QM_FIELD(type, name, ...) static inline type name{__VA_ARGS__};
#define QM_CONST(type, name, ...) static inline const type name{__VA_ARGS__};
#define QM_REF(type, name) static inline type name{};
#include "game/core/ModulesFieldList.inc"
#undef QM_FIELD
#undef QM_CONST
#undef QM_REF

  // Puts every field back to its brand-new-install value (a fresh process, tests).
  static void ResetToDefaults();
  // Takes the configured server hosts and links (settings file) into the endpoint fields.
  static void ApplySettings(const Settings& settings);

  // ---- Shared helpers

  // Reads a text digit by digit: result * 10 + (character code - 48) for every character, with no
  // sign and no check (so "-5" is not -5). The empty text is 0. Wraps on overflow like 32-bit
  // integer arithmetic.
  static int IntParseFast(std::string_view value);
  // Physics steps in the given seconds, rounded up.
  static int SecondsToTimePerFrame(int seconds);
  // Base time pair of a power-up raised by its upgrade level (the hoverboard pair for any kind
  // without its own).
  static Vec2 GetTimeItemUse(TypeItems codeItem);
  // Offset the sensitivity setting adds to the swipe distances: (50 - sensitivity) / 5, rounded.
  static int SensitivityOffset(int sensitivity);
  // Applies valueSensitivity to the main page's swipe distances (pageMainGame).
  static void UpdateValueSensitivity();

  // ---- The life of a run (RunLifecycle.cpp)

  // Clears the run counters and power-ups and hides the run's overlays: the phase is menu again.
  static void ResetGame();
  // A paid revive: 2^timeSaveMe keys; false (and nothing changes) when the player has too few.
  static bool HandleReborn();
  static void RebornGame();
  // The price of the next revive in keys.
  static int RevivePrice();
  // The end of a run: banks the coins, keeps a better score, saves the track position, then the
  // result (for now: back to the menu through the main page's reset).
  static void HandleGameOver();
  // Shows the page that follows a game over: the new best score, the run's mystery boxes, or the
  // leaderboard (the main page while the game has none).
  static void ShowPageAfterGameOver(bool newBest);
  // A run that ends without a revive (the offer ran out or was declined, the buy-keys dialog
  // was cancelled): the game over, or on a profile's first one the first-play bonus before it.
  static void EndRunWithoutRevive();
  // The first-play bonus: 5000 coins and board codeSkisReward, then the bonus box (whose close
  // runs the game over; without a box the game over runs at once).
  static void ShowBonusFirst();
  // What a run leaves in the profile, at a game over and when a paused run is left for the menu:
  // the interstitial count, the track position, the coins and a strictly better score. True when
  // the score is a new best.
  static bool BankRun();
  // One interstitial every timeShowInterstitial game overs.
  static void CheckShowAds();
  // Saves the track position the next run continues from.
  static void UpdateIndexRunTerrain();

  // ---- Rewards (Rewards.cpp)

  // Pays a rewarded video watched to its end, by itemBonusViewAds: "Skis" 1 or 2 hoverboards (up
  // to maxHoverboard), "Key" one key, each saved at once; any other value pays nothing. Returns
  // what was paid (event `reward` {kind, amount, total}).
  static int RewardKeysSkis();
  // The share text: menuInforDetail, ". ", menuInforStart, the best score and menuInforEnd.
  static std::string ClickShareFB();

  // ---- In-run feedback (Feedback.cpp)

  // A one-shot sound on a free source of audioSource; coin sounds (typeCoin) climb in pitch while
  // they follow each other within 0.5 s and are thinned to at most ten a second.
  static void PlayAudioClipFree(const AudioClipRef& audio, bool typeCoin);
  // Locks (false) or unlocks the head start; nothing happens when the flag already has the value.
  static void SetAllowHoverbike(bool valueSet);
  // Puts a video button into its enabled look through its ButtonStatus (the save-me and pause
  // dialogs and the main page's reset offer the video again). No button: nothing; a button without
  // a ButtonStatus is a scene fault and says so.
  static void SetStatusButShareVideo(GameObject* objButton);
  // Shows the object and restarts the particle systems on it and below it.
  static void PlayParticles(GameObject* holder);
  // Looping music on tran's audio source (one is added when it has none), at volumeBackground.
  static void PlayAudioClipLoop(const AudioClipRef& audio, GameObject* tran);
  // The main page's music: audioMenuMusic, or the run's audioBackgrond when there is none.
  static const AudioClipRef& MenuMusic() { return audioMenuMusic ? audioMenuMusic : audioBackgrond; }
  // A copy of panelEffectAddPoint under parent at the local position `location`, its child
  // "TextXPoint" showing "+pointAdd", removed after timeDestroy seconds. Null without a template or
  // a parent.
  static GameObject* ShowPanelEffectAddPoint(int pointAdd, Vec3 location, GameObject* parent, float timeDestroy);
  // The online race's result banner (typeMessage 0 won, 1 lost); a title and a bonus of at least one
  // coin add the coin line and bank the coins.
  static void ShowMessageWinLose(int typeMessage, std::string_view textTitle, int valueBonus);
  // The child of the "+N" template that shows the number.
  static constexpr std::string_view kAddPointLabel = "TextXPoint";
  // The animator states the two banners play when they are shown.
  static constexpr std::string_view kStateWinLoseRun = "TextEffectWinLoseRun";
  static constexpr std::string_view kStateBonusRoadRun = "TextEffectBonusRoadRun";
  // The banner for passing an opponent (0 passed, 1 passed by) or entering the bonus road (any other
  // type). A showing win or lose banner is never overwritten.
  static void ShowMessageBonusRoad(int typeMessage);

  // ---- Missions and challenges (game/missions/MissionProgress.cpp)

  // Loads the mission counters from dataMissionsUse (nothing when it is empty); the run starts
  // from zero items.
  static void ResetMissions();
  // Loads the letters to collect and draws the reward from dataChallengeUse (nothing when empty).
  static void ResetChallenge();
  // Redraw the in-run banners: the mission's icon and "count/total"; the word's letters, the
  // collected ones in yellow.
  static void UpdateValueMissions();
  static void UpdateValueChallenge();
  // Pays a reward by kind (0 coins, 1 keys, 2 hoverboards, 3 head starts, 4 score boosters, each
  // to its cap and saved at once) and shows it on panelBonus; returns what was paid (a coin amount
  // rounded to the hundred). Another kind pays nothing but still shows the panel. `pointShow` is
  // not used.
  static int BonusMissionsChallenge(int indexBonus, std::string_view title, int valueBonus, Vec3 pointShow);
  // A mission item picked up in a run: counts it and, at the mission's count, completes and pays
  // it. Ignored while no mission is active.
  static PickupProgress CollectMissionItem();
  // The challenge letter at `index` of the word picked up: counts only the next letter of the
  // word (anything else is a stale pickup and ignored); the last one completes and pays.
  static PickupProgress CollectChallengeLetter(std::string_view letter, int index);
  // ---- Power-up timers in the HUD (PowerUpTimers.cpp)

  // Adds the timer of a power-up under containMesItems, or restarts the one already running for
  // that kind. Null without the container or the timer templates.
  static PanelShowUseItem* SetPanelShowItem(TypeItems codeItem, const SpriteRef& icon);
  // The slot a new timer takes: the first free one, only odd slots (the right column) while the
  // player owns consumables, whose buttons fill the left column.
  static int NextTimerSlot(std::vector<int> used, bool consumablesOwned);
  // Where a timer of that slot stands in containMesItems.
  static Vec3 TimerSlotPosition(int slot);

  // ---- Model helpers

  // Depth first over the descendants, children in order, each tested before its own children.
  static GameObject* FindDescendant(GameObject& obj, std::string_view name);
  // Attaches a copy of itemAdd (which carries ItemAddHero) to the bone its placement record for
  // codeBody names, under tran; returns the copy, or null when there is no record or no bone.
  static GameObject* SetModelUseItem(GameObject& tran, std::string_view codeBody, GameObject& itemAdd,
                                     std::string_view nameItem, bool autoScale);
  static void RemoveModelUseItem(GameObject& tran, std::string_view nameItem);
  static GameObject* HideModelUseItem(GameObject& tran, std::string_view nameItem);
  // Switches the renderer (a component of type RendererT) of tran and of every descendant on or
  // off; a child named in nameStop is skipped together with its whole subtree.
  template <class RendererT>
  static void SetAllRenderer(GameObject& tran, std::span<const std::string> nameStop, bool status);
  // Puts parent (and with includeChildren every descendant) on the layer.
  static void SetLayer(GameObject& parent, int layer, bool includeChildren);
  // The same by layer name ("ZEP-Hero"); a name no layer has is an error (std::invalid_argument
  // naming it), since it can only be a mistake in the content.
  static void SetLayer(GameObject& parent, std::string_view layerName, bool includeChildren);

  // ---- Profile

  // Reads the whole profile into the fields, in a fixed order (see ModulesProfile.cpp).
  static void LoadDataSave();

  // One save operation per saved key; each formats its field and writes it through.
  static void SaveScore();
  static void SaveCoin();
  static void SaveKey();
  static void SaveSkis();
  static void SaveHeadStart();
  static void SaveScoreBooster();
  static void SaveBodyHero();
  static void SaveSkisHero();
  static void SaveListHeroUnlock();
  static void SaveListSkisUnlock();
  static void SaveLevelPower();
  static void SaveLevelMagnet();
  static void SaveLevelRocket();
  static void SaveLevelXPoint();
  static void SaveLevelCable();
  static void SaveLevelSkis();
  static void SaveCheckLanguage();
  // The eight settings keys (language, volumes, effects, sensitivity, opponents, world bending),
  // in one flush.
  static void SaveSettingValue();
  static void SaveRateGame();
  // The location switch; also tells the location service.
  static void SaveUseLocation();
  static void SaveIndexTypeTerrain();
  static void SaveIndexRunTerrain();
  static void SavePointRunTerrain();
  static void SavePointHeroTerrain();
  static void SaveCodeRunTerrain();
  static void SaveGameGuide();
  static void SaveDataMissions();
  static void SaveDataChallenge();
  static void SaveDataMissionsOld();
  static void SaveDataChallengeOld();
  static void SaveBonusWinFirst();
  // The launch counter (plain integer).
  static void SaveTotalUseGame();

  // Reward timestamps: the current local date and time under the six keys of the prefix, in one
  // flush; and reading them back, each missing part taken from the current time.
  static void SaveNewDateTime(std::string_view firstSave);
  static DateTime LoadOldDateTime(std::string_view firstSave);

  // ---- Encodings of saved values
  static std::string FormatInt(int value);
  // Best score: rounded to the nearest integer, halves to even.
  static std::string FormatBestScore(float score);
  // Signed thousandths: value * 1000 rounded, a negative value with a leading "-".
  static std::string FormatThousandths(float value);
  static float ParseThousandths(std::string_view text);
  // Code lists: items joined by ";".
  static std::string JoinList(const std::vector<std::string>& items);
  static std::vector<std::string> SplitList(std::string_view text);
  // Dates: day;month;year without leading zeros.
  static std::string FormatDay(const DateTime& date);
};

template <class RendererT>
void Modules::SetAllRenderer(GameObject& tran, std::span<const std::string> nameStop, bool status) {
  if (RendererT* r = tran.GetComponent<RendererT>()) r->SetEnabled(status);
  for (Transform* child : tran.transform().children()) {
    GameObject& c = child->gameObject();
    bool stop = false;
    for (const std::string& n : nameStop) stop = stop || c.name() == n;
    if (!stop) SetAllRenderer<RendererT>(c, nameStop, status);
  }
}

}  // namespace qm
