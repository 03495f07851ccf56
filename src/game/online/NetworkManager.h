#pragma once
// The multiplayer layer's object in the main scene (what the room buttons call
// `networkManagerBox`): it owns the game's MultiplayerLayer and turns its stages into the race a
// player sees.
//
//   "ButtonJoinSelect" ROOM  (from the menu only)  joins the room; the waiting dialog shows and
//                            game time keeps pace with real time while the room fills.
//   racing                   Modules::startViewOnline is set and the run starts as a tap on the
//                            menu starts it; the opponent's score and view (a live opponent's
//                            snapshots, decoded with the safe picture decoder) show on the panel;
//                            the player's own snapshots go out as the snapshot source makes them.
//   decided                  once the run is in play and its panel is up, the panel's StartView
//                            shows the result; resultSeconds later its HideEffect opens the
//                            result dialog.
//   no opponent, failure     the waiting dialog closes and the event `race` says why; a race that
//                            fails during the run leaves it an ordinary run.
//
// Every run, raced or not, is sampled at each second of play; when it ends (game over, or the
// world back at the menu) its scores go to the server to be raced as a ghost by others.
//
// Events: `race` {status: joining | joined | racing | decided | no_opponent | failed | left | refused},
// `snapshot` {direction: sent | received, bytes} (and {status: refused} for a view that does not decode).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/platform/Multiplayer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/RemapAll.h"

namespace qm {

class NetworkManager : public ComponentOf<NetworkManager> {
 public:
  Ref<GameObject> waitingBox;        // the dialog shown while the room fills (networkBox)
  Ref<ui::Text> textWaiting;         // its "please wait"
  Ref<ui::Text> textButCancel;       // its cancel button's label
  Ref<ui::Text> textScoreEnemy;      // on the opponent panel: the opponent's name and score
  Ref<GameObject> snapshotSource;    // the object with SendViewEnemyNew
  float resultSeconds = 2.5f;        // how long the panel shows the result before its dialog

  NetworkManager();
  ~NetworkManager() override;
  void RemapRefs(RefRemapper& remap) override {
    RemapAll(remap, waitingBox, textWaiting, textButCancel, textScoreEnemy, snapshotSource);
  }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  void ButtonJoinSelect(std::string room);
  void ButtonCancelClick();
  // Sends the run just finished (its score at each second) to be kept as a ghost.
  void RecordFinishedRun();
  void HideEffectNow();
  QM_DELAYED_CALL(NetworkManager, HideEffectNow);

  // The layer, once a room was joined or a run recorded; null before.
  MultiplayerLayer* layer() { return layer_.get(); }

 private:
  enum class Phase { Idle, Joining, Waiting, Racing, Result };

  MultiplayerLayer* LayerFor(const std::string& base);
  RacePlayer Player() const;
  void SampleRun();
  void FollowLayer();
  void StartRace();
  void ShowResultWhenReady();
  void EndWaiting(const char* status, const std::string& detail);
  void PassSnapshots();
  void ShowOpponentView(const std::vector<uint8_t>& jpeg);
  void ShowOpponentScore();
  void EndRace();
  void Relabel();

  std::unique_ptr<MultiplayerLayer> layer_;
  std::string layerBase_;
  Phase phase_ = Phase::Idle;
  RaceResult pendingResult_ = RaceResult::None;
  std::string recordError_;
  // The run being sampled: its seconds of play and its score at each whole second.
  double runSeconds_ = 0.0;
  std::vector<int64_t> runScores_;
  ui::UiTextureId viewTexture_ = 0;
  std::vector<uint8_t> snapshot_;
};

}  // namespace qm
