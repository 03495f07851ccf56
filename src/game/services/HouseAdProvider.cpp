/*
 * Runs the house ads as small state machines driven by real time. Load puts a creative in the slot
 * of its ad kind and starts drawing its pictures on worker threads; Advance counts the load down,
 * files finished pictures in the icon library and queues Loaded. Show empties the slot, copies its
 * creative to the shown state and fills the single card that BuildScreen made, so one ad is on
 * screen at a time. Refresh then updates the card each time Advance runs, until Close or Destroy
 * hides it. Workers only rasterize; slots, interface objects and the icon library are touched by
 * the calling thread.
 */
#include "game/services/HouseAdProvider.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <future>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/IconLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/LanguageFont.h"
#include "game/core/Modules.h"
#include "game/services/HouseAdArt.h"
#include "game/text/AllLanguages.h"

namespace qm {

namespace {

constexpr int kPicturePixels = HouseAdProvider::kPicturePixels;
constexpr Color kBackdrop{0.02f, 0.03f, 0.06f, 0.86f};
constexpr Color kButton{0.12f, 0.74f, 0.38f};
constexpr Color kWhite{1, 1, 1, 1};
// One shirt colour per character, in the order of their profile texts.
constexpr std::array<Color, 7> kShirts = {{
    {0.2f, 0.45f, 0.9f},
    {0.9f, 0.3f, 0.55f},
    {0.95f, 0.6f, 0.15f},
    {0.2f, 0.7f, 0.45f},
    {0.55f, 0.35f, 0.85f},
    {0.85f, 0.2f, 0.2f},
    {0.1f, 0.7f, 0.8f},
}};

Color CardColour(HousePromo promo) {
  switch (promo) {
    case HousePromo::Character:
      return Color(0.91f, 0.42f, 0.2f);
    case HousePromo::Hoverboard:
      return Color(0.15f, 0.52f, 0.84f);
    case HousePromo::Challenge:
      return Color(0.46f, 0.3f, 0.76f);
  }
  return kWhite;
}

GameObject& Rect(Engine& engine, const char* name, GameObject& parent, Vec2 anchor, Vec2 size, Vec2 position = {}) {
  GameObject& o = engine.CreateObject(name, &parent);
  o.AddComponent<ui::RectTransform>().Place(anchor, size, position);
  return o;
}

// Images ignore presses unless asked; here only the backdrop and the close button take them.
ui::Image& AddImage(GameObject& o, Color color, bool takesPresses = false) {
  auto& image = o.AddComponent<ui::Image>();
  image.color = color;
  image.raycastTarget = takesPresses;
  return image;
}

ui::Text& AddText(GameObject& o, int size) {
  auto& text = o.AddComponent<ui::Text>();
  text.fontSize = size;
  text.color = kWhite;
  text.alignment = ui::TextAnchor::MiddleCenter;
  text.bestFit = true;
  text.minSize = 12;
  // Keeps the words on the button from catching the press meant for the button's image.
  text.raycastTarget = false;
  return text;
}

// The picture of a creative, by its name in the icon library.
std::string PictureName(const HouseAdProvider::Creative& c) {
  std::string name(HouseAdProvider::PictureOf(c.promo));
  // Runners differ by shirt, so each character has its own picture: item 3 gives "HouseAdRunner3".
  // Hoverboards share one picture whatever the item.
  if (c.promo == HousePromo::Character) name += std::to_string(c.item);
  return name;
}

constexpr const char* kCoinPicture = "HouseAdCoin";

// What a picture shows: the creative's, or the coin of the video's progress bar without one.
VectorArt ArtOf(const HouseAdProvider::Creative* c) {
  // The item is not checked here. NextCreative keeps it below the size of heroInfoHero, so kShirts
  // needs at least as many colours as that table has characters.
  if (c && c->promo == HousePromo::Character) return house_art::Runner(kShirts[static_cast<size_t>(c->item)]);
  if (c && c->promo == HousePromo::Hoverboard) return house_art::Hoverboard();
  if (c && c->promo == HousePromo::Challenge) return house_art::Challenge();
  return house_art::Coin();
}

}  // namespace

std::string_view HouseAdProvider::PictureOf(HousePromo promo) {
  switch (promo) {
    case HousePromo::Character:
      return "HouseAdRunner";
    case HousePromo::Hoverboard:
      return "HouseAdHoverboard";
    case HousePromo::Challenge:
      return "HouseAdChallenge";
  }
  return "";
}

HouseAdProvider::HouseAdProvider(Engine& engine, GameObject& parent, Units units) : units_(std::move(units)) {
  BuildScreen(engine, parent);
}

// Defined here to keep <future> out of the header. The futures come from std::async, so destroying
// a Drawing waits for its thread to finish.
struct HouseAdProvider::Drawing {
  std::string name;
  std::future<PixelImage> picture;
};

// Must stand after Drawing is complete, because destroying the unique_ptrs in drawing_ needs the
// full type.
HouseAdProvider::~HouseAdProvider() = default;

// ---- Loading and showing

HouseAdProvider::Slot* HouseAdProvider::SlotOf(AdKind kind) {
  // Advance maps the slot index back to the ad kind, so the two must agree on 0 for interstitial
  // and 1 for rewarded video.
  if (kind == AdKind::Interstitial) return &slots_[0];
  if (kind == AdKind::RewardedVideo) return &slots_[1];
  return nullptr;
}

const HouseAdProvider::Slot* HouseAdProvider::SlotOf(AdKind kind) const {
  return const_cast<HouseAdProvider*>(this)->SlotOf(kind);
}

const std::string& HouseAdProvider::UnitOf(AdKind kind) const {
  if (kind == AdKind::Interstitial) return units_.interstitial;
  if (kind == AdKind::RewardedVideo) return units_.rewardedVideo;
  return units_.banner;
}

// The counter moves with each accepted load, not with each show, and both ad kinds share it. A
// creative that is loaded but never shown still uses up its turn.
HouseAdProvider::Creative HouseAdProvider::NextCreative() {
  // A character, a hoverboard, today's challenge, in turn; each round the next character and board.
  const int n = served_++;
  // For n = 7 the round is 2 and the remainder 1, so the hoverboard with index 2 is next, wrapped
  // by the number of boards.
  const int round = n / 3;
  switch (n % 3) {
    case 0:
      return {HousePromo::Character, round % static_cast<int>(AllLanguages::heroInfoHero.size())};
    case 1:
      return {HousePromo::Hoverboard, round % static_cast<int>(AllLanguages::heroInfoHoverboard.size())};
    default:
      return {HousePromo::Challenge, 0};
  }
}

void HouseAdProvider::Load(AdKind kind, std::string_view unitId) {
  Slot* slot = SlotOf(kind);
  if (!slot) {
    Queue(kind, AdEvent::FailedToLoad, "house ads come as full-screen cards only; there are no banners");
    return;
  }
  if (unitId != UnitOf(kind)) {
    Queue(kind, AdEvent::FailedToLoad,
          "unknown ad unit '" + std::string(unitId) + "' (house ads serve '" + UnitOf(kind) + "')");
    return;
  }
  // A repeated load keeps the running countdown and creative and queues nothing of its own. A slot
  // that is already Ready does start over: it takes the next creative and cannot be shown until
  // the new countdown ends.
  if (slot->state == Slot::State::Loading) return;  // the same load
  *slot = {Slot::State::Loading, kLoadSeconds, NextCreative()};
  StartDrawing(slot->creative);
}

void HouseAdProvider::StartDrawing(const Creative& creative) {
  if (!screen_) return;
  const ui::IconLibrary& icons = ui::IconLibrary::Of(screen_->engine());
  auto start = [&](const std::string& name, const Creative* c) {
    // A picture already in the library or under way is not drawn again, so later hoverboard cards
    // reuse the first drawing.
    if (icons.Has(name)) return;
    for (const auto& d : drawing_)
      if (d->name == name) return;
    // ArtOf runs here, while the lambda is being made, and the lambda owns the result. The worker
    // therefore never reads the creative, which lives in a slot that may be overwritten meanwhile.
    auto draw = [art = ArtOf(c)] { return RasterizeVectorArt(art, kPicturePixels, kPicturePixels, 4); };
    try {
      drawing_.push_back(std::make_unique<Drawing>(Drawing{name, std::async(std::launch::async, std::move(draw))}));
    } catch (const std::system_error&) {
      // No thread to be had: Picture draws it when the card is shown.
    }
  };
  start(PictureName(creative), &creative);
  start(kCoinPicture, nullptr);
}

void HouseAdProvider::CollectPictures() {
  if (drawing_.empty() || !screen_) return;
  ui::IconLibrary& icons = ui::IconLibrary::Of(screen_->engine());
  std::erase_if(drawing_, [&](const std::unique_ptr<Drawing>& d) {
    // A zero wait only asks whether the drawing is finished, so a frame never blocks here.
    if (d->picture.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    // get() empties the future, so the entry has to leave the list right after, which returning
    // true does.
    icons.Register(d->name, d->picture.get());
    return true;
  });
}

void HouseAdProvider::WaitForPictures() const {
  // Only waits and leaves the results in the futures, so CollectPictures can still fetch them.
  for (const auto& d : drawing_) d->picture.wait();
}

// Looks in the library first, then among the running drawings, and draws on the spot as a last
// resort. The creative matters only in that last case, where null means the coin. Whichever way is
// taken, the name is registered before the final lookup.
ui::Sprite HouseAdProvider::Picture(const std::string& name, const Creative* creative) {
  ui::IconLibrary& icons = ui::IconLibrary::Of(screen_->engine());
  if (!icons.Has(name)) {
    // Shown before its drawing finished: it is waited for.
    const auto pending = std::find_if(drawing_.begin(), drawing_.end(), [&](const auto& d) { return d->name == name; });
    if (pending != drawing_.end()) {
      icons.Register(name, (*pending)->picture.get());
      drawing_.erase(pending);
    } else {
      icons.Register(name, RasterizeVectorArt(ArtOf(creative), kPicturePixels, kPicturePixels, 4));
    }
  }
  return icons.Find(name);
}

bool HouseAdProvider::IsLoaded(AdKind kind) const {
  const Slot* slot = SlotOf(kind);
  return slot && slot->state == Slot::State::Ready;
}

bool HouseAdProvider::Show(AdKind kind) {
  Slot* slot = SlotOf(kind);
  if (!slot || slot->state != Slot::State::Ready || showing_ || !screen_) return false;
  // A load is good for one show. Emptying the slot now also lets the next load of this kind run
  // while this card is still up.
  slot->state = Slot::State::Empty;
  showing_ = true;
  // The kind, the creative and the zeroed clock must be set before Fill, since Fill ends in
  // Refresh, which reads them to choose the button's label and state.
  shownKind_ = kind;
  shown_ = slot->creative;
  shownSeconds_ = 0;
  Fill(shown_, kind);
  screen_->SetActive(true);
  Queue(kind, AdEvent::Opened);
  if (kind == AdKind::RewardedVideo) Queue(kind, AdEvent::Started);
  return true;
}

// Drops a load or a ready ad and takes down a card of this kind. Neither Closed nor Rewarded is
// queued, and drawings under way carry on, so their pictures still reach the library.
void HouseAdProvider::Destroy(AdKind kind) {
  if (Slot* slot = SlotOf(kind)) *slot = {};
  if (showing_ && shownKind_ == kind) {
    showing_ = false;
    if (screen_) screen_->SetActive(false);
  }
}

bool HouseAdProvider::CanClose() const {
  if (!showing_) return false;
  // A video may be left at any moment, since that counts as skipping; an interstitial must first
  // have been up for kCloseAfterSeconds.
  return shownKind_ == AdKind::RewardedVideo || shownSeconds_ >= kCloseAfterSeconds;
}

void HouseAdProvider::Close() {
  if (!CanClose()) return;
  // Must be read before showing_ is cleared, because VideoComplete is false once nothing is
  // showing and the reward would be lost.
  const bool rewarded = VideoComplete();
  showing_ = false;
  if (screen_) screen_->SetActive(false);
  // Only a video left early carries "skipped"; a finished video and an interstitial close with an
  // empty text.
  Queue(shownKind_, AdEvent::Closed, rewarded || shownKind_ != AdKind::RewardedVideo ? "" : "skipped");
  if (rewarded) Queue(AdKind::RewardedVideo, AdEvent::Rewarded);
}

void HouseAdProvider::Advance(double realSeconds) {
  // Negative, infinite and NaN steps count as no time. An infinite one would finish loads and
  // videos at once, and a NaN would stay in shownSeconds_ for the rest of the ad.
  const double dt = std::isfinite(realSeconds) ? std::max(realSeconds, 0.0) : 0.0;
  CollectPictures();
  for (size_t i = 0; i < slots_.size(); ++i) {
    Slot& slot = slots_[i];
    if (slot.state != Slot::State::Loading) continue;
    slot.loadLeft -= dt;
    // With steps of 0.2 s a load of 0.5 s goes to 0.3, 0.1 and -0.1, so it becomes Ready on the
    // third step.
    if (slot.loadLeft > 0) continue;
    slot.state = Slot::State::Ready;
    Queue(i == 0 ? AdKind::Interstitial : AdKind::RewardedVideo, AdEvent::Loaded);
  }
  if (!showing_) return;
  shownSeconds_ += dt;
  Refresh();
}

// ---- The screen

void HouseAdProvider::BuildScreen(Engine& engine, GameObject& parent) {
  GameObject& screen = engine.CreateObject("HouseAds", &parent);
  screen.AddComponent<ui::RectTransform>();
  screen.AddComponent<ui::Canvas>().sortingOrder = kSortingOrder;
  screen_ = &screen;
  // The backdrop takes every press, so nothing of the game below reacts while an ad shows.
  GameObject& backdrop = engine.CreateObject("Backdrop", &screen);
  backdrop.AddComponent<ui::RectTransform>().Stretch();
  AddImage(backdrop, kBackdrop, true);

  GameObject& card = Rect(engine, "Card", screen, {0.5f, 0.5f}, {440, 720});
  card_ = &AddImage(card, kWhite);
  GameObject& badge = Rect(engine, "Badge", card, {0, 1}, {120, 34}, {72, -30});
  AddImage(badge, Color(0, 0, 0, 0.35f));
  label_ = &AddText(Rect(engine, "Label", badge, {0.5f, 0.5f}, {112, 30}), 18);
  title_ = &AddText(Rect(engine, "Title", card, {0.5f, 1}, {400, 90}, {0, -100}), 34);
  picture_ = &AddImage(Rect(engine, "Picture", card, {0.5f, 0.655f}, {210, 210}), kWhite);
  picture_->preserveAspect = true;
  body_ = &AddText(Rect(engine, "Body", card, {0.5f, 0.365f}, {390, 180}), 21);
  body_->lineSpacing = 0.9f;
  // The width of 340 is repeated in Refresh, which moves the coin along the bar; change both
  // together.
  GameObject& back = Rect(engine, "Progress", card, {0.5f, 0.208f}, {340, 16});
  progressBack_ = &AddImage(back, Color(0, 0, 0, 0.3f));
  GameObject& fill = engine.CreateObject("Fill", &back);
  fill.AddComponent<ui::RectTransform>().Stretch();
  progressFill_ = &AddImage(fill, Color(1.0f, 0.85f, 0.25f));
  progressFill_->type = ui::Image::Type::Filled;
  progressFill_->fillMethod = ui::Image::FillMethod::Horizontal;
  progressFill_->fillOrigin = ui::Image::kOriginLeft;
  // Anchored at the middle of the bar's left end, so its x position is the distance travelled
  // along the bar.
  coin_ = &AddImage(Rect(engine, "Coin", back, {0, 0.5f}, {44, 44}), kWhite);
  caption_ = &AddText(Rect(engine, "Caption", card, {0.5f, 0.15f}, {400, 30}), 19);

  GameObject& button = Rect(engine, "ButtonClose", card, {0.5f, 0}, {240, 60}, {0, 50});
  ui::Image& buttonImage = AddImage(button, kButton, true);
  button_ = &button.AddComponent<ui::Button>();
  button_->targetGraphic = &buttonImage;
  button_->onClick.AddListener([this] { Close(); });
  buttonLabel_ = &AddText(Rect(engine, "Label", button, {0.5f, 0.5f}, {224, 52}), 26);
  screen.SetActive(false);
}

void HouseAdProvider::Fill(const Creative& c, AdKind kind) {
  // Every text table below is indexed with this value, so an index out of range is pulled to the
  // nearest valid language.
  const int language = std::clamp(Modules::indexLanguage, 0, static_cast<int>(AllLanguages::languageCount) - 1);
  const ui::UiFont titleFont = TitleFontOf(language);
  const ui::UiFont bodyFont = BodyFontOf(language);
  card_->color = CardColour(c.promo);
  picture_->sprite = Picture(PictureName(c), &c);
  coin_->sprite = Picture(kCoinPicture, nullptr);
  std::string_view title, body;
  switch (c.promo) {
    case HousePromo::Character:
      title = AllLanguages::adsPromoHero[language];
      body = AllLanguages::heroInfoHero[static_cast<size_t>(c.item)][language];
      break;
    case HousePromo::Hoverboard:
      title = AllLanguages::adsPromoBoard[language];
      body = AllLanguages::heroInfoHoverboard[static_cast<size_t>(c.item)][language];
      break;
    case HousePromo::Challenge:
      title = AllLanguages::adsPromoChallenge[language];
      body = AllLanguages::menuNoteChallenge[language];
      break;
  }
  // Fonts are set anew for each show, because the language may have changed since the last card.
  for (ui::Text* t : {label_.get(), title_.get(), buttonLabel_.get()}) t->font = titleFont;
  for (ui::Text* t : {body_.get(), caption_.get()}) t->font = bodyFont;
  label_->SetText(std::string(AllLanguages::adsLabel[language]));
  title_->SetText(std::string(title));
  body_->SetText(std::string(body));
  const bool video = kind == AdKind::RewardedVideo;
  // The fill and the coin are children of the bar, so this hides or shows all three.
  progressBack_->gameObject().SetActive(video);
  caption_->gameObject().SetActive(video);
  Refresh();
}

void HouseAdProvider::Refresh() {
  if (!screen_) return;
  const int language = std::clamp(Modules::indexLanguage, 0, static_cast<int>(AllLanguages::languageCount) - 1);
  const bool video = shownKind_ == AdKind::RewardedVideo;
  button_->SetInteractable(CanClose());
  if (!video) {
    // Rounds up so the countdown never reads 0 while the button is locked: after 0.3 s it shows 2,
    // after 1.2 s it shows 1, and at 2 s CanClose swaps in the close label.
    const int wait = static_cast<int>(std::ceil(kCloseAfterSeconds - shownSeconds_));
    buttonLabel_->SetText(CanClose() ? std::string(AllLanguages::adsClose[language]) : std::to_string(wait));
    return;
  }
  // Capped at 1 because the card stays up after the video ends, until the button is pressed. At
  // 2.5 s it is 0.5, which puts the coin at x = 170.
  const float done = static_cast<float>(std::min(shownSeconds_ / kVideoSeconds, 1.0));
  progressFill_->SetFillAmount(done);
  // The coin rides the front of the bar and bobs, so the card moves while the video plays.
  const float bob = VideoComplete() ? 0.0f : 6.0f * std::sin(static_cast<float>(shownSeconds_) * 9.0f);
  coin_->gameObject().GetComponent<ui::RectTransform>()->SetAnchoredPosition({340.0f * done, bob});
  // The picture swells between 0.96 and 1.04 of its size and returns to exactly 1 when the video
  // is complete.
  const float pulse = 1.0f + 0.04f * std::sin(static_cast<float>(shownSeconds_) * 5.0f);
  picture_->transform().SetLocalScale(Vec3(VideoComplete() ? 1.0f : pulse));
  caption_->SetText(
      std::string(VideoComplete() ? AllLanguages::adsRewardEarned[language] : AllLanguages::adsWatchToEnd[language]));
  buttonLabel_->SetText(
      std::string(VideoComplete() ? AllLanguages::adsClose[language] : AllLanguages::adsSkip[language]));
}

}  // namespace qm
