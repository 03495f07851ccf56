#pragma once
// The game's own ads ("house" ads): full-screen cards that promote something in the game, drawn
// with the UI toolkit from the game's texts and pictures of ours. No network, no tracking.
//
// - Interstitial: a card for a character, a hoverboard or today's challenge, in turn; its close
//   button counts down and works after kCloseAfterSeconds.
// - Rewarded video: an animated card with a progress bar that runs kVideoSeconds. Skipping closes
//   it with no reward; once it has run to its end the button collects: Closed, then Rewarded.
// - Banner: not served; a banner load fails, saying so.
// A load takes kLoadSeconds, as a network load would take a moment; only the provider's own unit
// identifiers load. Time is real time (Poll), so a paused game does not stop an ad.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/platform/AdProvider.h"

namespace qm {

class Engine;
namespace ui {
class Button;
class Image;
class Text;
struct Sprite;
}  // namespace ui

enum class HousePromo { Character, Hoverboard, Challenge };

class HouseAdProvider final : public AdProvider {
 public:
  static constexpr double kLoadSeconds = 0.5;
  static constexpr double kCloseAfterSeconds = 2.0;
  static constexpr double kVideoSeconds = 5.0;
  static constexpr int kSortingOrder = 100;  // above every page and effect of the game
  static constexpr int kPicturePixels = 192;

  struct Units {
    std::string interstitial, rewardedVideo, banner;
  };
  // What one ad shows.
  struct Creative {
    HousePromo promo = HousePromo::Character;
    int item = 0;  // the character or hoverboard shown
  };

  // Builds the ad screen, hidden, under `parent` (an object that survives scene loads).
  HouseAdProvider(Engine& engine, GameObject& parent, Units units);
  ~HouseAdProvider() override;

  std::string_view Name() const override { return "house"; }
  void Load(AdKind kind, std::string_view unitId) override;
  bool IsLoaded(AdKind kind) const override;
  bool Show(AdKind kind) override;
  void Hide(AdKind) override {}
  void Destroy(AdKind kind) override;

  // Waits until the pictures of the creatives loaded so far are drawn; the next frame puts them in
  // the icon library.
  void WaitForPictures() const;
  // Pictures still being drawn.
  size_t picturesDrawing() const { return drawing_.size(); }

  // What is on the screen.
  bool IsShowing() const { return showing_; }
  AdKind ShowingKind() const { return shownKind_; }
  const Creative& ShownCreative() const { return shown_; }
  double ShownSeconds() const { return shownSeconds_; }
  bool VideoComplete() const {
    return showing_ && shownKind_ == AdKind::RewardedVideo && shownSeconds_ >= kVideoSeconds;
  }
  bool CanClose() const;
  // The card's button: closes the ad when CanClose (skips a video that has not ended).
  void Close();
  GameObject* Screen() const { return screen_.get(); }

  // Picture names in the icon library.
  static std::string_view PictureOf(HousePromo promo);

 private:
  struct Slot {
    enum class State { Empty, Loading, Ready } state = State::Empty;
    double loadLeft = 0;
    Creative creative;
  };
  Slot* SlotOf(AdKind kind);
  const Slot* SlotOf(AdKind kind) const;
  const std::string& UnitOf(AdKind kind) const;
  Creative NextCreative();

  void Advance(double realSeconds) override;
  // The pictures of a creative are drawn on a thread of their own from the moment it starts
  // loading, so neither a frame of play nor showing it (at a game over) draws them: drawn in a
  // frame, a card's picture took 5 to 20 ms, and a few rows a frame still cost every frame of the
  // load several times the rest of the frame.
  void StartDrawing(const Creative& creative);
  // Puts the pictures whose drawing has finished into the icon library.
  void CollectPictures();
  ui::Sprite Picture(const std::string& name, const Creative* creative);
  void BuildScreen(Engine& engine, GameObject& parent);
  void Fill(const Creative& creative, AdKind kind);
  void Refresh();

  Units units_;
  std::array<Slot, 2> slots_;  // interstitial, rewarded video
  int served_ = 0;
  bool showing_ = false;
  AdKind shownKind_ = AdKind::Interstitial;
  Creative shown_;
  double shownSeconds_ = 0;

  struct Drawing;  // a picture's name and the drawing under way
  std::vector<std::unique_ptr<Drawing>> drawing_;

  Ref<GameObject> screen_;
  Ref<ui::Image> card_, picture_, progressBack_, progressFill_, coin_;
  Ref<ui::Text> label_, title_, body_, caption_, buttonLabel_;
  Ref<ui::Button> button_;
};

}  // namespace qm
