/*
 * Takes the player from a room button through the wait, the race and its result, and records the
 * scores of runs along the way. Each frame Update samples the run, passes the MultiplayerLayer the
 * clock, the run's seconds and the score, and then lets FollowLayer turn the layer's stage into a
 * step of phase_. phase_ decides what may happen next: joining needs Idle, cancelling needs
 * Joining or Waiting, and EndWaiting and EndRace lead back to Idle. Application::realTimeFrames
 * goes on when a room is joined and off again once the race is decided or given up. The same layer
 * serves both races and recorded runs.
 */
#include "game/online/NetworkManager.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/EventLog.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Picture.h"
#include "engine/platform/Platform.h"
#include "engine/platform/WebClient.h"
#include "engine/ui/UiSystem.h"
#include "game/core/LanguageFont.h"
#include "game/core/Modules.h"
#include "game/core/ProfileKeys.h"
#include "game/core/SaveLoadData.h"
#include "game/online/RunEffectViewEnemy.h"
#include "game/online/SendViewEnemyNew.h"
#include "game/text/AllLanguages.h"
#include "game/ui/DialogOpening.h"
#include "game/ui/PageMainGame.h"

namespace qm {

namespace {

// Marks an identifier, name or country that is not known. A player whose idUser equals it can
// neither join a room nor have a run recorded.
constexpr const char* kNull = "Null";
// The size every snapshot of a race has.
constexpr int kSnapshotWidth = 60;
constexpr int kSnapshotHeight = 80;

// Read from a steady clock, so a change of the system's date or time cannot make it jump; only the
// difference between two readings has a meaning.
double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

PageMainGame* MainPage() { return dynamic_cast<PageMainGame*>(Modules::pageMainGame.get()); }

RunEffectViewEnemy* Panel() {
  GameObject* panel = Modules::panelViewEnemy.get();
  return panel ? panel->GetComponent<RunEffectViewEnemy>() : nullptr;
}

// Only these phases add to the run's seconds; time in any other phase, such as the menu or game
// over, is not sampled.
bool RunIsMoving(StatusGame phase) {
  return phase == StatusGame::play || phase == StatusGame::flyScene || phase == StatusGame::bonusEffect;
}

const char* OpponentKind(RaceOpponent opponent) {
  switch (opponent) {
    case RaceOpponent::Player:
      return "player";
    case RaceOpponent::Ghost:
      return "ghost";
    case RaceOpponent::None:
      break;
  }
  return "none";
}

void SetText(const Ref<ui::Text>& label, const LangText& key) {
  if (ui::Text* text = label.get()) {
    text->SetText(std::string(key[static_cast<size_t>(Modules::indexLanguage)]));
    text->font = TitleFontOf(Modules::indexLanguage);
  }
}

}  // namespace

NetworkManager::NetworkManager() {
  RegisterMessage("ButtonJoinSelect", &NetworkManager::ButtonJoinSelect);
  RegisterMessage("ButtonCancelClick", &NetworkManager::ButtonCancelClick);
  RegisterMessage("RecordFinishedRun", &NetworkManager::RecordFinishedRun);
  RegisterMessage("HideEffectNow", &NetworkManager::HideEffectNow);
  RegisterMessage("Relabel", &NetworkManager::Relabel);  // the waiting dialog's texts in the current language
}

NetworkManager::~NetworkManager() = default;

void NetworkManager::Awake() { Modules::networkManagerBox = &gameObject(); }

void NetworkManager::OnDestroy() {
  // By the time of Result the flag is already off, so only the phases that may still have it on
  // are listed.
  if (phase_ == Phase::Joining || phase_ == Phase::Waiting || phase_ == Phase::Racing) {
    Application::realTimeFrames = false;
  }
  if (viewTexture_ != 0) {
    // The engine may already be gone when the object is destroyed; then there is no UiSystem to
    // give the texture back to.
    if (Engine* engine = Engine::CurrentOrNull()) ui::UiSystem::Of(*engine).DestroyTexture(viewTexture_);
    viewTexture_ = 0;
  }
}

MultiplayerLayer* NetworkManager::LayerFor(const std::string& base) {
  // A layer belongs to one server address. During a race it is kept even if the address setting
  // has changed, since a new layer would lose the room being raced; a replacement is therefore
  // made only in Idle.
  if (layer_ && (layerBase_ == base || phase_ != Phase::Idle)) return layer_.get();
  WebClient* web = engine().GetSystem<WebClient>();
  if (!web) return nullptr;
  layer_ = std::make_unique<MultiplayerLayer>(*web, base);
  layerBase_ = base;
  return layer_.get();
}

RacePlayer NetworkManager::Player() const {
  RacePlayer player;
  Platform* platform = Platform::CurrentOrNull();
  player.idUser = platform ? platform->device().UniqueIdentifier() : kNull;
  player.name = Modules::fbName;
  player.country = SaveLoadData::LoadData(profile_key::kCodeCountry);
  if (player.country.empty()) player.country = kNull;
  // A non-zero countryEnemy asks for an opponent from the same country; zero asks for a friend, as
  // the match field of the joining event words it.
  player.sameCountry = Modules::countryEnemy != 0;
  return player;
}

// ---------------------------------------------------------------- joining

void NetworkManager::ButtonJoinSelect(std::string room) {
  // Every refusal is logged through EmitAlways and returns before the phase, the dialogs or the
  // frame timing have changed.
  const auto refuse = [&](const char* why) {
    EventLog::EmitAlways("race", {{"status", "refused"}, {"room", room}, {"error", why}});
  };
  if (phase_ != Phase::Idle) return refuse("a race is on already");
  if (Modules::statusGame != StatusGame::menu) return refuse("a race starts from the menu");
  Platform* platform = Platform::CurrentOrNull();
  const std::string base = platform ? platform->settings().GetString(setting::kScoreServer) : "";
  if (base.empty()) return refuse("no score server (the game runs without one)");
  const RacePlayer player = Player();
  if (player.idUser == kNull) return refuse("this device has no identifier");
  MultiplayerLayer* layer = LayerFor(base);
  if (!layer) return refuse("no web client");
  layer->Join(room, player);
  phase_ = Phase::Joining;
  pendingResult_ = RaceResult::None;
  // The room's wait and a live race are measured in real seconds.
  Application::realTimeFrames = true;
  if (PageMainGame* page = MainPage()) {
    CloseDialog(page->findOpponentsBox.get());
    CloseDialog(page->roomBox.get());
  }
  OpenDialog(waitingBox.get(), [this] { Relabel(); });
  if (EventLog::enabled()) {
    EventLog::Emit("race", {{"status", "joining"}, {"room", room}, {"match", player.sameCountry ? "country" : "friend"}});
  }
}

// Works only before the race starts; in Racing or Result the call does nothing.
void NetworkManager::ButtonCancelClick() {
  if (phase_ == Phase::Joining || phase_ == Phase::Waiting) EndWaiting("left", "");
}

void NetworkManager::Relabel() {
  SetText(textWaiting, AllLanguages::menuPleaseWait);
  SetText(textButCancel, AllLanguages::menuCancel);
}

// Ends a wait that did not lead to a race. A non-empty detail marks a failure and goes through
// EmitAlways; without one, as for a cancel or a room with no opponent, the event is sent only when
// the log is enabled. Leave comes last because the room's name for the event is read from the
// layer.
void NetworkManager::EndWaiting(const char* status, const std::string& detail) {
  CloseDialog(waitingBox.get());
  phase_ = Phase::Idle;
  Application::realTimeFrames = false;
  Json fields{{"status", status}, {"room", layer_ ? layer_->Room() : ""}};
  if (!detail.empty()) fields.Set("error", detail);
  if (!detail.empty())
    EventLog::EmitAlways("race", std::move(fields));
  else if (EventLog::enabled())
    EventLog::Emit("race", std::move(fields));
  if (layer_) layer_->Leave();
}

// ---------------------------------------------------------------- per frame

void NetworkManager::Update() {
  // Sampling comes before the layer check because a run is recorded even if no room was joined and
  // no layer exists yet.
  SampleRun();
  if (!layer_) return;
  const bool raceRun = phase_ == Phase::Racing || phase_ == Phase::Result;
  // A game over counts as a crash only while the race is on.
  const bool crashed = raceRun && Modules::startViewOnline && Modules::statusGame == StatusGame::over;
  layer_->Update(WallSeconds(), raceRun ? runSeconds_ : 0.0, static_cast<int64_t>(Modules::scorePlayer), crashed);
  FollowLayer();
  // Comparing with the last error seen logs a lasting failure once instead of every frame. An
  // empty text is remembered too, so the same failure can be logged again after it has cleared.
  if (layer_->RecordError() != recordError_) {
    recordError_ = layer_->RecordError();
    if (!recordError_.empty()) EventLog::EmitAlways("race", {{"status", "record_failed"}, {"error", recordError_}});
  }
}

void NetworkManager::SampleRun() {
  const StatusGame phase = Modules::statusGame;
  if (phase == StatusGame::menu) {
    // Catches a run that came back to the menu with its scores unsent. RecordFinishedRun empties
    // the list, so this happens once per run.
    if (!runScores_.empty()) RecordFinishedRun();
    return;
  }
  if (!RunIsMoving(phase)) return;
  // Entry n holds the score at second n, beginning with 0, so the size of the list is also the
  // next second to sample. With two entries and runSeconds_ at 3.2, the loop below adds seconds 2
  // and 3 and stops because 3.2 is less than 4. Its maximum keeps the list from ever falling.
  if (runScores_.empty()) runScores_.push_back(0);
  runSeconds_ += engine().time().deltaTime;
  const auto score = static_cast<int64_t>(Modules::scorePlayer);
  while (runSeconds_ >= static_cast<double>(runScores_.size())) runScores_.push_back(std::max(runScores_.back(), score));
}

void NetworkManager::RecordFinishedRun() {
  std::vector<int64_t> scores;
  // The swap and the reset come before the early returns, so a second call for the same run finds
  // an empty list and sends nothing.
  scores.swap(runScores_);
  runSeconds_ = 0.0;
  // A single entry means less than one second of play.
  if (scores.size() < 2) return;
  Platform* platform = Platform::CurrentOrNull();
  const std::string base = platform ? platform->settings().GetString(setting::kScoreServer) : "";
  const RacePlayer player = Player();
  if (base.empty() || player.idUser == kNull) return;  // no server to keep it, or nobody to keep it for
  if (MultiplayerLayer* layer = LayerFor(base)) layer->RecordRun(player, scores);
}

// A stage of the layer can last many frames, so each one-time step is guarded by phase_: the race,
// for example, starts only from Joining or Waiting.
void NetworkManager::FollowLayer() {
  switch (layer_->Stage()) {
    case RaceStage::Waiting:
      if (phase_ == Phase::Joining) {
        phase_ = Phase::Waiting;
        if (EventLog::enabled()) EventLog::Emit("race", {{"status", "joined"}, {"room", layer_->Room()}});
      }
      break;
    case RaceStage::Racing:
    case RaceStage::Decided:
      // Racing and Decided share this path, so a race that is already decided when first seen
      // still starts its run before the result is taken.
      if (phase_ == Phase::Joining || phase_ == Phase::Waiting) StartRace();
      // StartRace may have failed and returned to Idle, and in Result the outcome is already
      // taken.
      if (phase_ != Phase::Racing) break;
      if (!Modules::startViewOnline) {
        // The run ended without a result (the runner fell off the world): the race is given up.
        if (EventLog::enabled()) EventLog::Emit("race", {{"status", "left"}, {"room", layer_->Room()}});
        EndRace();
        break;
      }
      ShowOpponentScore();
      PassSnapshots();
      if (layer_->Stage() == RaceStage::Decided) {
        // The result is only stored here; ShowResultWhenReady brings it up when the panel can take
        // it.
        phase_ = Phase::Result;
        pendingResult_ = layer_->Result();
        Application::realTimeFrames = false;
        if (EventLog::enabled()) {
          EventLog::Emit("race", {{"status", "decided"},
                                  {"result", pendingResult_ == RaceResult::Win ? "win" : "lose"},
                                  {"opponent", OpponentKind(layer_->Opponent())},
                                  {"opponentScore", layer_->OpponentScore()},
                                  {"score", static_cast<int64_t>(Modules::scorePlayer)}});
        }
      }
      break;
    case RaceStage::NoOpponent:
      if (phase_ == Phase::Joining || phase_ == Phase::Waiting) EndWaiting("no_opponent", "");
      break;
    case RaceStage::Failed:
      if (phase_ == Phase::Joining || phase_ == Phase::Waiting) {
        EndWaiting("failed", layer_->Error());
      } else if (phase_ == Phase::Racing) {
        // The run goes on as an ordinary one.
        EventLog::EmitAlways("race", {{"status", "failed"}, {"room", layer_->Room()}, {"error", layer_->Error()}});
        EndRace();
      }
      break;
    case RaceStage::Idle:
    case RaceStage::Joining:
      break;
  }
  // Stands after the switch so that a result taken in this frame can already be shown in it.
  if (phase_ == Phase::Result) ShowResultWhenReady();
}

// phase_ and startViewOnline are set before ClickPlayGame, so the run begins with the race already
// on. If there is no main page or the game has left the menu, EndRace undoes both.
void NetworkManager::StartRace() {
  phase_ = Phase::Racing;
  Modules::startViewOnline = true;
  CloseDialog(waitingBox.get());
  // A ghost is decided on the run's own time; only a live opponent needs real time.
  if (layer_->Opponent() != RaceOpponent::Player) Application::realTimeFrames = false;
  if (EventLog::enabled()) {
    EventLog::Emit("race", {{"status", "racing"},
                            {"room", layer_->Room()},
                            {"opponent", OpponentKind(layer_->Opponent())},
                            {"name", layer_->OpponentName()},
                            {"country", layer_->OpponentCountry()}});
  }
  PageMainGame* page = MainPage();
  if (!page || Modules::statusGame != StatusGame::menu) {
    EventLog::EmitAlways("race", {{"status", "failed"}, {"error", "the run could not start from the menu"}});
    EndRace();
    return;
  }
  page->ClickPlayGame(true);
}

void NetworkManager::EndRace() {
  Modules::startViewOnline = false;
  Application::realTimeFrames = false;
  if (GameObject* panel = Modules::panelViewEnemy.get()) {
    // The high score marker comes back only if the opponent panel was up, because the one replaces
    // the other.
    if (panel->activeSelf()) {
      panel->SetActive(false);
      if (GameObject* marker = Modules::panelHighScoreNow.get()) marker->SetActive(true);
    }
  }
  phase_ = Phase::Idle;
  pendingResult_ = RaceResult::None;
  layer_->Leave();
}

// The result shows once the run is on and its panel has been reset for this race.
void NetworkManager::ShowResultWhenReady() {
  // This is called every frame in Result; clearing pendingResult_ below keeps the result from
  // being shown twice while HideEffectNow is still to come.
  if (pendingResult_ == RaceResult::None) return;
  const StatusGame phase = Modules::statusGame;
  if (phase == StatusGame::menu || phase == StatusGame::start) return;
  GameObject* panel = Modules::panelViewEnemy.get();
  // An inactive panel means trying again next frame. A missing one goes on to the failure below,
  // so the phase does not stay in Result for ever.
  if (panel && !panel->activeSelf()) return;
  const bool win = pendingResult_ == RaceResult::Win;
  pendingResult_ = RaceResult::None;
  // The final score is written before Leave, while the layer still holds this race.
  ShowOpponentScore();
  layer_->Leave();
  if (!panel || !panel->SendMessage("StartView", win)) {
    EventLog::EmitAlways("race", {{"status", "failed"}, {"error", "no opponent panel to show the result on"}});
    Modules::startViewOnline = false;
    phase_ = Phase::Idle;
    return;
  }
  Invoke(kHideEffectNow, resultSeconds);
}

void NetworkManager::HideEffectNow() {
  phase_ = Phase::Idle;
  if (GameObject* panel = Modules::panelViewEnemy.get()) panel->SendMessage("HideEffect");
}

// ---------------------------------------------------------------- the opponent on the panel

void NetworkManager::ShowOpponentScore() {
  ui::Text* text = textScoreEnemy.get();
  if (!text) return;
  // With the name "Runner" and a score of 1200 the label shows two lines; an empty or "Null" name
  // leaves just 1200.
  const std::string& name = layer_->OpponentName();
  text->SetText((name.empty() || name == kNull ? std::string() : name + "\n") + std::to_string(layer_->OpponentScore()));
}

void NetworkManager::PassSnapshots() {
  // Only a live opponent exchanges pictures. snapshot_ serves both directions, so the player's own
  // picture must go to the layer before TakeOpponentSnapshot fills the buffer again.
  if (layer_->Opponent() != RaceOpponent::Player) return;
  if (GameObject* source = snapshotSource.get()) {
    if (auto* sender = source->GetComponent<SendViewEnemyNew>(); sender && sender->TakeSnapshot(snapshot_)) {
      if (EventLog::enabled()) EventLog::Emit("snapshot", {{"direction", "sent"}, {"bytes", snapshot_.size()}});
      layer_->SendSnapshot(snapshot_);
    }
  }
  if (layer_->TakeOpponentSnapshot(snapshot_)) ShowOpponentView(snapshot_);
}

void NetworkManager::ShowOpponentView(const std::vector<uint8_t>& jpeg) {
  std::string error;
  const std::optional<Picture> picture = DecodePicture(jpeg, error, {kSnapshotWidth, kSnapshotHeight});
  // A picture that decodes at another size, say 30 x 40, is refused too, because the texture is
  // made once and then rewritten in place.
  if (picture && (picture->width != kSnapshotWidth || picture->height != kSnapshotHeight)) error = "not 60 x 80 pixels";
  if (!picture || !error.empty()) {
    EventLog::EmitAlways("snapshot", {{"status", "refused"}, {"bytes", jpeg.size()}, {"error", error}});
    return;
  }
  RunEffectViewEnemy* view = Panel();
  ui::RawImage* image = view ? view->imageCheck.get() : nullptr;
  if (!image) return;
  ui::UiSystem& ui = ui::UiSystem::Of(engine());
  // The first snapshot creates the texture and later ones, also those of later races, rewrite it;
  // OnDestroy frees it.
  if (viewTexture_ == 0)
    viewTexture_ = ui.CreateTexture(picture->width, picture->height, PixelFormat::Rgba8, picture->pixels.data());
  else
    ui.UpdateTexture(viewTexture_, 0, 0, picture->width, picture->height, picture->pixels.data());
  image->renderTexture.reset();
  image->texture = viewTexture_;
  if (GameObject* loading = view->imageLoading.get()) loading->SetActive(false);
  if (EventLog::enabled()) EventLog::Emit("snapshot", {{"direction", "received"}, {"bytes", jpeg.size()}});
}

}  // namespace qm
