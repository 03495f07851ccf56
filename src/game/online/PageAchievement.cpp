/*
 * Runs the leaderboard page: it posts the player's score, fetches the country, world and
 * multiplayer tables and draws them as lists cloned from templates. CallStart opens the page and
 * starts the post; PostScoreWorld waits until tables_.statusPost is set and only then requests the
 * tables. tables_ reports each change through onChanged to Redraw, which rebuilds a list when its
 * generation differs from the drawn one and otherwise just adds photos that have arrived. drawn_
 * holds each table's rows and photo textures slot by slot, in step with the rows and avatars in
 * tables_. After a run the page also offers to double the coins for a video, and OnDisable stops
 * its timers.
 */
#include "game/online/PageAchievement.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/ui/IconLibrary.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/core/LanguageFont.h"
#include "game/core/Modules.h"
#include "game/core/TextLoading.h"
#include "game/runner/HeroController.h"
#include "game/services/ADSController.h"
#include "game/text/AllLanguages.h"
#include "game/ui/EffectUpScore.h"
#include "game/ui/FollowReadingDirection.h"
#include "game/ui/PageHighScore.h"
#include "game/ui/PageNavigation.h"
#include "game/ui/RemapAll.h"

namespace qm {
namespace {

using Self = PageAchievement;

// Where each table of the score server is drawn on the page.
struct TableParts {
  TableKind kind;
  Ref<GameObject> Self::*panel;    // the current list panel
  Ref<GameObject> Self::*temp;     // the list panel's template
  Ref<GameObject> Self::*parent;   // the tab container it goes into
  Vec3 Self::*point;               // its position there
  Ref<GameObject> Self::*loading;  // the loading panel
};

// The entries must stand in the order of TableKind's values, because PartsOf uses the kind itself
// as the index. The letters of the loading panels follow another order: country has C, world B and
// multiplayer D.
constexpr TableParts kTableParts[] = {
    {TableKind::country, &Self::panelTopCountry, &Self::listTempCountry, &Self::parentListCountry,
     &Self::pointListCountry, &Self::panelLoadingC},
    {TableKind::world, &Self::panelTopWorld, &Self::listTempWorld, &Self::parentListWorld, &Self::pointListWorld,
     &Self::panelLoadingB},
    {TableKind::multiplayer, &Self::panelTopMultiplayer, &Self::listTempMultiplayer, &Self::parentListMultiplayer,
     &Self::pointListMultiplayer, &Self::panelLoadingD},
};

const TableParts& PartsOf(TableKind kind) { return kTableParts[static_cast<size_t>(kind)]; }

// The tab containers in the order of PageAchievement::Tab.
constexpr Ref<GameObject> Self::*kTabContainers[] = {&Self::parentListFriend, &Self::parentListCountry,
                                                     &Self::parentListWorld, &Self::parentListMultiplayer};
// Also in the order of Tab; these names go into the state dump and the tab event.
constexpr std::string_view kTabNames[] = {"friends", "country", "world", "multiplayer"};

// Pairs a label of the page with its text in all languages; the member pointer lets one static
// table serve whichever page object is being relabelled.
struct Caption {
  Ref<ui::Text> Self::*text;
  const LangText* value;
};

// Holds the labels that show one translated text as it is. textNoteBonus is put together from two
// texts and a number, so ChangeAllLanguage sets it separately.
const Caption kCaptions[] = {
    {&Self::textPlay, &AllLanguages::menuPlay},
    {&Self::textScore, &AllLanguages::topScore},
    {&Self::textDoubleCoin, &AllLanguages::topDoubleCoin},
    {&Self::textNoName, &AllLanguages::topNoName},
    {&Self::textTopFriendA, &AllLanguages::topTopFriend},
    {&Self::textTopFriendB, &AllLanguages::topTopFriend},
    {&Self::textTopFriendC, &AllLanguages::topTopFriend},
    {&Self::textTopCountryA, &AllLanguages::topTopCountry},
    {&Self::textTopCountryB, &AllLanguages::topTopCountry},
    {&Self::textTopCountryC, &AllLanguages::topTopCountry},
    {&Self::textTopWorldA, &AllLanguages::topTopWorld},
    {&Self::textTopWorldB, &AllLanguages::topTopWorld},
    {&Self::textTopWorldC, &AllLanguages::topTopWorld},
    {&Self::textTopMultiplayerA, &AllLanguages::topTopMultiplayer},
    {&Self::textTopMultiplayerB, &AllLanguages::topTopMultiplayer},
    {&Self::textTopMultiplayerC, &AllLanguages::topTopMultiplayer},
    {&Self::textLoadingA, &AllLanguages::topLoading},
    {&Self::textLoadingB, &AllLanguages::topLoading},
    {&Self::textLoadingC, &AllLanguages::topLoading},
    {&Self::textLoadingD, &AllLanguages::topLoading},
    {&Self::textLoginFB, &AllLanguages::topLoginFacebook},
};

// For interface texts: the font changes along with the words. SetText below leaves the font alone
// and is used for numbers and names.
void SetLabel(const Ref<ui::Text>& text, std::string value) {
  ui::Text* t = text.get();
  if (!t) return;
  t->SetText(std::move(value));
  t->font = TitleFontOf(Modules::indexLanguage);
}

void SetText(const Ref<ui::Text>& text, std::string value) {
  if (ui::Text* t = text.get()) t->SetText(std::move(value));
}

// A label with an EffectUpScore gets the number as the effect's target; one without it shows the
// rounded number at once.
void CountUp(const Ref<ui::Text>& text, float value) {
  ui::Text* t = text.get();
  if (!t) return;
  if (auto* effect = t->gameObject().GetComponent<EffectUpScore>()) {
    effect->StartEffect(value);
  } else {
    t->SetText(std::to_string(static_cast<long long>(std::lround(value))));
  }
}

// Rounds to the nearest whole number, halves away from zero, so 1234.5 gives "1235". IsOwnRow
// compares this text with the server's score text, so the form has to stay plain digits.
std::string Rounded(float value) { return std::to_string(static_cast<long long>(std::lround(value))); }

// A row designed for languages read from the left, turned around for one read from the right:
// every child's place and every text's alignment mirrored.
void MirrorRow(GameObject& row) {
  for (size_t i = 0; i < row.childCount(); ++i) {
    GameObject& child = *row.GetChild(i);
    if (auto* rect = child.GetComponent<ui::RectTransform>()) {
      // All values are read before the first setter runs, so that no change to the rectangle can
      // affect what is mirrored next.
      const Vec2 min = rect->anchorMin(), max = rect->anchorMax(), pivot = rect->pivot();
      const Vec2 at = rect->anchoredPosition();
      // The two horizontal anchors change places as they are mirrored, which keeps the minimum
      // below the maximum: 0.1 to 0.3 becomes 0.7 to 0.9. With the pivot and the offset turned as
      // well, mirroring twice gives back the first layout.
      rect->SetAnchors({1.0f - max.x, min.y}, {1.0f - min.x, max.y});
      rect->SetPivot({1.0f - pivot.x, pivot.y});
      rect->SetAnchoredPosition({-at.x, at.y});
    }
    if (auto* text = child.GetComponent<ui::Text>())
      text->alignment = FollowReadingDirection::Mirrored(text->alignment);
  }
}

// The row carries no flag for its direction; it is read from where the Index column is anchored.
// In the left-to-right design that column is in the left half, so an anchor beyond 0.5 means the
// row has been turned. A clone of a turned row is therefore judged correctly too.
bool Mirrored(const GameObject& row) {
  const auto* index = row.FindChild("Index");
  const auto* rect = index ? index->GetComponent<ui::RectTransform>() : nullptr;
  return rect && rect->anchorMin().x > 0.5f;
}

// Turns the row to the reading direction of the interface language and gives its texts the
// language's title font (names in other scripts take their letters from the fallback faces).
void FollowLanguage(GameObject& row) {
  const int language = Modules::indexLanguage;
  // Mirrors only when the present and the wanted direction differ, so the function can be called
  // again on the same row without turning it back.
  if (Mirrored(row) != FollowReadingDirection::ReadsFromRight(language)) MirrorRow(row);
  for (std::string_view part : {"Index", "Name", "Score"}) {
    GameObject* child = row.FindChild(part);
    if (auto* text = child ? child->GetComponent<ui::Text>() : nullptr) text->font = TitleFontOf(language);
  }
}

ui::Image* RowBackground(GameObject& row) { return row.GetComponent<ui::Image>(); }

}  // namespace

PageAchievement::PageAchievement() : tables_(*this) {
  RegisterMessage("CallStart", &Self::CallStart);
  RegisterMessage("ChangeAllLanguage", &Self::ChangeAllLanguage);
  RegisterMessage("DoubleCoins", &Self::DoubleCoins);
  RegisterMessage("ButtonTopFacebookClick", &Self::ButtonTopFacebookClick);
  RegisterMessage("ButtonTopCountryClick", &Self::ButtonTopCountryClick);
  RegisterMessage("ButtonTopWorldClick", &Self::ButtonTopWorldClick);
  RegisterMessage("ButtonTopMultiplayerClick", &Self::ButtonTopMultiplayerClick);
  RegisterMessage("ButtonLoginFacebook", &Self::ButtonLoginFacebook);
  RegisterMessage("ButtonPlayClick", &Self::ButtonPlayClick);
  RegisterMessage("ButtonGoHomeClick", &Self::ButtonGoHomeClick);
  RegisterMessage("ButtonShopClick", &Self::ButtonShopClick);
  // Connects the tables to the page: whenever tables_ reports a change of a table, that table
  // alone is redrawn.
  tables_.onChanged = [this](TableKind kind) { Redraw(kind); };
}

PageAchievement::~PageAchievement() = default;

void PageAchievement::Awake() {
  dump_ = DumpSection("leaderboard", [this] { return DumpState(); });
}

// Reports what the page shows rather than just its data: the rank is the text now in the player's
// own line, and row ranks count from 1 while row.index counts from 0.
Json PageAchievement::DumpState() const {
  Json tables = Json::MakeObject();
  for (TableKind kind : kAllTables) {
    const LeaderboardTable& table = tables_.Table(kind);
    Json rows = Json::MakeArray();
    for (const score::TableRow& row : table.rows)
      rows.Push(Json{{"rank", row.index + 1}, {"name", row.name}, {"score", row.score}, {"own", IsOwnRow(row)}});
    tables.Set(std::string(TableName(kind)), Json{{"rows", std::move(rows)}, {"loading", table.loadingShown}});
  }
  const ui::Text* rank = fbIndex.get();
  return {{"shown", gameObject().activeInHierarchy()},        {"statusPost", tables_.statusPost},
          {"tab", kTabNames[static_cast<size_t>(shownTab_)]}, {"doubleCoin", doubleCoinOffered_},
          {"ownRank", rank ? rank->text() : std::string()},   {"tables", std::move(tables)}};
}

void PageAchievement::RemapRefs(RefRemapper& remap) {
  RemapAll(remap, textKey, textCoin, textHighScore, textHighCoin, fbAvatar, fbName, fbScore, fbIndex, doubleCoin,
           listTempFriend, listTempCountry, listTempWorld, listTempMultiplayer, parentListFriend, parentListCountry,
           parentListWorld, parentListMultiplayer, panelFBLogin, panelLoadingA, panelLoadingB, panelLoadingC,
           panelLoadingD);
  RemapAll(remap, panelTopCountry, panelTopWorld, panelTopMultiplayer, mainCharacter, textPlay, textScore,
           textDoubleCoin, textNoName, textTopFriendA, textTopFriendB, textTopFriendC, textTopCountryA, textTopCountryB,
           textTopCountryC, textTopWorldA, textTopWorldB, textTopWorldC, textTopMultiplayerA, textTopMultiplayerB,
           textTopMultiplayerC);
  RemapAll(remap, textLoginFB, textNoteBonus, textLoadingA, textLoadingB, textLoadingC, textLoadingD, parentHero);
  for (Ref<ui::Image>& tab : tabImages) remap(tab);
  for (Ref<GameObject>& face : tabShownFaces) remap(face);
}

const std::vector<std::shared_ptr<const Picture>>& PageAchievement::listAvatarCountry() const {
  return tables_.Table(TableKind::country).avatars;
}
const std::vector<std::shared_ptr<const Picture>>& PageAchievement::listAvatarWorld() const {
  return tables_.Table(TableKind::world).avatars;
}
const std::vector<std::shared_ptr<const Picture>>& PageAchievement::listAvatarMultiPlayer() const {
  return tables_.Table(TableKind::multiplayer).avatars;
}

// ---------------------------------------------------------------- opening

void PageAchievement::CallStart() {
  ChangeAllLanguage();
  // Stops a blink left from an earlier opening; otherwise ShowDoubleCoinOffer could add a second
  // one.
  CancelInvoke(kBlinkDoubleCoin);
  // Read once here because the flag is cleared below; the next opening from a menu then shows the
  // totals and makes no offer.
  const bool afterRun = Modules::showScorePlay;
  ShowDoubleCoinOffer(afterRun);
  ShowCounters(afterRun);
  CreateShowcase(afterRun);
  Modules::showScorePlay = false;
  tables_.ShowLoadingWhereEmpty();
  MarkOwnRows();
  // Lets each opening of the page fetch the world table anew.
  worldRequested_ = false;
  if (gameObject().activeInHierarchy()) StartCoroutine(tables_.PostScore());
  // Starts the wait for the post to finish; PostScoreWorld calls itself again until statusPost is
  // set.
  Invoke(kPostScoreWorld, 0.0f);
  if (EventLog::enabled())
    EventLog::Emit("leaderboard_open", {{"afterRun", afterRun}, {"statusPost", tables_.statusPost}});
}

// After a run the two large counters show that run's score and coins, otherwise the player's
// totals. The small coin and key labels and the player's own line show totals in both cases.
void PageAchievement::ShowCounters(bool afterRun) {
  SetText(textKey, std::to_string(Modules::totalKey));
  SetText(textCoin, std::to_string(Modules::totalCoin));
  CountUp(textHighScore, afterRun ? Modules::scorePlayer : Modules::totalScore);
  CountUp(textHighCoin, static_cast<float>(afterRun ? Modules::coinPlayer : Modules::totalCoin));
  SetText(fbScore, Rounded(Modules::totalScore));
  SetText(fbName, Modules::fbName);
  if (ui::Image* avatar = fbAvatar.get()) {
    // A player without a picture gets the general avatar icon; if that is empty too, the image
    // keeps the sprite it has.
    const SpriteRef& picture = Modules::fbMyAvatar.empty() ? Modules::iconAvatarNull : Modules::fbMyAvatar;
    if (!picture.empty()) avatar->sprite = ui::IconLibrary::Of(engine()).Find(picture);
  }
}

void PageAchievement::ShowDoubleCoinOffer(bool offered) {
  doubleCoinOffered_ = offered;
  // The resting colours come first, since an earlier blink may have been stopped while the other
  // pair was showing.
  SetDoubleCoinColours(colorBlinkCoinA, colorBlinkTextA);
  if (ui::Button* button = doubleCoin.get()) button->SetInteractable(offered);
  if (offered) Invoke(kBlinkDoubleCoin, 0.0f);
}

void PageAchievement::SetDoubleCoinColours(Color button, Color label) {
  if (ui::Button* b = doubleCoin.get())
    if (auto* image = b->gameObject().GetComponent<ui::Image>()) image->color = button;
  if (ui::Text* text = textDoubleCoin.get()) text->color = label;
}

void PageAchievement::BlinkDoubleCoin() {
  const ui::Button* b = doubleCoin.get();
  const auto* image = b ? b->gameObject().GetComponent<ui::Image>() : nullptr;
  // The button's own colour is the blink's only state: pair A changes to B, anything else to A.
  // The method calls itself again after half a second, so a full cycle takes one second and goes
  // on until CancelInvoke.
  if (image && image->color == colorBlinkCoinA) {
    SetDoubleCoinColours(colorBlinkCoinB, colorBlinkTextB);
  } else {
    SetDoubleCoinColours(colorBlinkCoinA, colorBlinkTextA);
  }
  Invoke(kBlinkDoubleCoin, 0.5f);
}

// After a run: the character's stunned model where it has one, else the character with its
// "oh no" face; from a menu: the character in its menu idle.
void PageAchievement::CreateShowcase(bool afterRun) {
  if (GameObject* old = mainCharacter.get()) engine().Destroy(*old);
  mainCharacter.reset();
  // Without a parentHero the page itself holds the character. Only a separate parentHero is
  // switched on here, and OnDisable switches it off again.
  GameObject* studio = parentHero ? parentHero.get() : &gameObject();
  if (parentHero) studio->SetActive(true);
  const Vec3 angles{0.0f, 180.0f, 0.0f};
  GameObject* shown = nullptr;
  const HeroController* stunned = nullptr;
  for (const Ref<GameObject>& entry : Modules::listHeroUse) {
    const auto* hero = entry ? entry->GetComponent<HeroController>() : nullptr;
    // The loop does not stop at a match, so if two entries carried the same idHero the later one
    // would be used.
    if (hero && hero->idHero == Modules::codeHeroUse) stunned = hero;
  }
  if (afterRun && stunned && stunned->modelIdelStun) {
    shown = &engine().Clone(*stunned->modelIdelStun.get(), studio);
    shown->SetActive(true);
    shown->transform().SetPosition(pointShowHero);
    shown->transform().SetEulerAngles(angles);
  } else {
    shown = CreateHeroCopy(engine(), Modules::codeHeroUse, studio, pointShowHero, angles, 1);
    if (auto* hero = shown ? shown->GetComponent<HeroController>() : nullptr)
      hero->CallAniMenu(afterRun ? hero->aniOhNoMenu : hero->aniIdleMenu, 1.0f, true);
  }
  // If no character could be made, mainCharacter stays empty after the reset above and the page
  // opens without one.
  if (!shown) return;
  shown->transform().SetLocalScale(scaleShowHero);
  mainCharacter = shown;
}

void PageAchievement::ChangeAllLanguage() {
  const int language = Modules::indexLanguage;
  for (const Caption& caption : kCaptions) SetLabel(this->*caption.text, std::string((*caption.value)[language]));
  SetLabel(textNoteBonus, std::string(AllLanguages::topNoteGetStart[language]) + " 10000 " +
                              std::string(AllLanguages::topNoteGetEnd[language]));
  // A tab label of several words may take two lines ("NHIỀU NGƯỜI CHƠI"); a single word shrinks
  // rather than break.
  for (const Ref<ui::Text>* tab : {&textTopFriendA, &textTopCountryA, &textTopWorldA, &textTopMultiplayerA,
                                   &textTopFriendC, &textTopCountryC, &textTopWorldC, &textTopMultiplayerC})
    if (ui::Text* label = tab->get()) label->wrap = label->text().find(' ') != std::string::npos;
  // Rows already drawn were laid out for the earlier language, so their fonts and reading
  // direction are brought up to date without rebuilding the lists.
  for (TableKind kind : kAllTables) {
    for (const Ref<GameObject>& row : drawn_[static_cast<size_t>(kind)].rows)
      if (GameObject* r = row.get()) FollowLanguage(*r);
  }
  // The player's own line is found as the parent of fbName and is turned in the same way as a
  // table row.
  if (ui::Text* name = fbName.get())
    if (GameObject* own = name->gameObject().parentObject()) FollowLanguage(*own);
}

// ---------------------------------------------------------------- double coins

void PageAchievement::DoubleCoins() {
  // The flag, not the look of the button, decides whether a video may be asked for; it is set only
  // for an opening after a run and cleared once the reward is paid.
  if (!doubleCoinOffered_) return;
  Modules::itemBonusViewAds = "DoubleCoins";
  ADSController* ads = ADSController::Instance;
  if (!ads) {
    log::Warning("no ads controller: the double-coins video cannot be shown");
    return;
  }
  // The callback may come long after the tap, so it holds a Ref instead of a plain pointer and
  // does nothing if the page has been destroyed by then.
  ads->RequestRewardBasedVideo(true, [page = Ref<PageAchievement>(this)](bool completed) {
    if (PageAchievement* p = page.get()) p->CallReward(completed);
  });
}

// Pays the run's coins a second time if the video was completed while the page is still shown and
// the offer still stands. With 500 coins in total and 120 from the run, the total becomes 620 and
// the large counter runs to 240.
void PageAchievement::CallReward(bool completed) {
  if (!completed || !gameObject().activeInHierarchy() || !doubleCoinOffered_) return;
  // Cleared before the payment, so another callback for the same offer pays nothing.
  doubleCoinOffered_ = false;
  Modules::totalCoin += Modules::coinPlayer;
  Modules::SaveCoin();
  SetText(textCoin, std::to_string(Modules::totalCoin));
  CountUp(textHighCoin, 2.0f * static_cast<float>(Modules::coinPlayer));
  CancelInvoke(kBlinkDoubleCoin);
  SetDoubleCoinColours(colorBlinkCoinA, colorBlinkTextA);
  if (ui::Button* button = doubleCoin.get()) button->SetInteractable(false);
  if (EventLog::enabled())
    EventLog::Emit("reward", {{"kind", "DoubleCoins"}, {"amount", Modules::coinPlayer}, {"total", Modules::totalCoin}});
}

// ---------------------------------------------------------------- server

void PageAchievement::PostScoreWorld() {
  // Asks again every second until the score has been posted; the tables are requested only
  // afterwards, so the player's new score can already be in them.
  if (!tables_.statusPost) {
    Invoke(kPostScoreWorld, 1.0f);
    return;
  }
  RequestTables();
}

void PageAchievement::RequestTables() {
  if (!gameObject().activeInHierarchy()) return;
  StartCoroutine(tables_.GetScoreCountry());
  StartCoroutine(tables_.GetDataMultiplayer());
  // The world table is fetched only if its tab has been opened. worldTabOpened_ stays set from one
  // opening to the next, while worldRequested_ starts again at each, so the table is asked for
  // once per opening.
  if (worldTabOpened_ && !worldRequested_) {
    worldRequested_ = true;
    StartCoroutine(tables_.GetScore());
  }
}

void PageAchievement::Redraw(TableKind kind) {
  const LeaderboardTable& table = tables_.Table(kind);
  ShowLoading(kind, table.loadingShown);
  // Before the first list arrives only the loading panel changes.
  if (!table.hasList) return;
  // The generation tells a new list from a change that keeps the rows, such as photos arriving.
  // Only a new list is rebuilt and marked again, so the list panel stays in place while its photos
  // fill in.
  if (drawn_[static_cast<size_t>(kind)].generation != table.generation) {
    RebuildList(kind);
    MarkOwnRows();
  }
  ShowPhotos(kind);
}

void PageAchievement::ShowLoading(TableKind kind, bool shown) {
  GameObject* panel = (this->*PartsOf(kind).loading).get();
  if (!panel) return;
  panel->SetActive(shown);
  if (!shown) return;
  // The panel is activated before its loading text is started, and the text starts anew each time
  // the panel is shown.
  if (auto* loading = panel->GetComponentInChildren<TextLoading>()) loading->CallStart();
}

// A new list panel from the template: the template's own row is the first, copies follow.
void PageAchievement::RebuildList(TableKind kind) {
  const TableParts& parts = PartsOf(kind);
  const LeaderboardTable& table = tables_.Table(kind);
  DrawnTable& drawn = drawn_[static_cast<size_t>(kind)];
  // The textures go before the rows are forgotten, because drawn.photos holds the only ids by
  // which they can be destroyed.
  ReleasePhotos(drawn);
  drawn.rows.clear();
  // Recorded before the checks below, so a missing template is reported once per list and not at
  // every later change of the table.
  drawn.generation = table.generation;
  if (GameObject* old = (this->*parts.panel).get()) engine().Destroy(*old);
  GameObject* temp = (this->*parts.temp).get();
  GameObject* parent = (this->*parts.parent).get();
  if (!temp || !parent) {
    log::Warning("the leaderboard page has no list template or container for the " + std::string(TableName(kind)) +
                 " table");
    return;
  }
  GameObject& panel = engine().Clone(*temp, parent);
  panel.SetActive(true);
  panel.transform().SetAsFirstSibling();  // under the loading panel
  panel.transform().SetLocalPosition(this->*parts.point);
  this->*parts.panel = &panel;
  GameObject* content = panel.FindDescendant("Content");
  GameObject* item = content ? content->FindChild("Item") : nullptr;
  if (!item) {
    log::Warning(temp->Path() + ": a list template needs a Content with the row Item");
    return;
  }
  const ui::Image* itemBack = RowBackground(*item);
  // The template's colour is read before any row is coloured. Row 0 is the template's own item and
  // the later rows are cloned from it, so each row has its background set explicitly instead of
  // taking over a colour from the first.
  const Color base = itemBack ? itemBack->color : Color(1, 1, 1, 1);
  for (const score::TableRow& row : table.rows) {
    GameObject& shown = row.index == 0 ? *item : engine().Clone(*item, content);
    shown.SetActive(true);
    if (ui::Image* back = RowBackground(shown)) back->color = row.alternate() ? Modules::colorListLine : base;
    if (GameObject* name = shown.FindChild("Name")) SetText(name->GetComponent<ui::Text>(), row.name);
    if (GameObject* value = shown.FindChild("Score")) SetText(value->GetComponent<ui::Text>(), row.score);
    if (GameObject* rank = shown.FindChild("Index"))
      SetText(rank->GetComponent<ui::Text>(), std::to_string(row.index + 1));
    // Clones made after row 0 was turned are already turned; FollowLanguage sees that and does not
    // mirror them again.
    FollowLanguage(shown);
    drawn.rows.push_back(&shown);
  }
  // A reply whose first line is empty leaves the template's row unused.
  if (table.rows.empty() || table.rows.front().index != 0) item->SetActive(false);
  // One texture id for each drawn row; 0 means that no photo has been shown there yet.
  drawn.photos.assign(drawn.rows.size(), 0);
}

void PageAchievement::ShowPhotos(TableKind kind) {
  const LeaderboardTable& table = tables_.Table(kind);
  DrawnTable& drawn = drawn_[static_cast<size_t>(kind)];
  // Rows and avatars are matched by their slot in the lists, not by row.index, which need not
  // start at 0. The avatar list may be shorter than the rows while pictures are still coming in.
  for (size_t slot = 0; slot < drawn.rows.size() && slot < table.avatars.size(); ++slot) {
    const Picture* picture = table.avatars[slot].get();
    GameObject* row = drawn.rows[slot].get();
    GameObject* photo = row ? row->FindDescendant("Photo") : nullptr;
    // A slot that already has a texture is passed over, so repeated calls add only the new photos
    // and never create a second texture for a row.
    if (!picture || !photo || drawn.photos[slot] != 0) continue;
    auto* image = photo->GetComponent<ui::RawImage>();
    if (!image) continue;
    drawn.photos[slot] = ui::UiSystem::Of(engine()).CreateTexture(picture->width, picture->height, PixelFormat::Rgba8,
                                                                  picture->pixels.data());
    image->texture = drawn.photos[slot];
    photo->SetActive(true);
  }
}

// Used both before a rebuild and when the page is destroyed. In the second case the engine or its
// UiSystem may be gone, so the ids are set to 0 even where there is nothing left to destroy the
// textures with.
void PageAchievement::ReleasePhotos(DrawnTable& drawn) {
  Engine* engine = Engine::CurrentOrNull();
  auto* ui = engine ? engine->GetSystem<ui::UiSystem>() : nullptr;
  for (ui::UiTextureId& id : drawn.photos) {
    if (id != 0 && ui) ui->DestroyTexture(id);
    id = 0;
  }
}

// The server's rows are matched by their text: both the name and the rounded score must be equal.
// A total of 1520.4 matches a row showing "1520".
bool PageAchievement::IsOwnRow(const score::TableRow& row) const {
  return row.name == Modules::fbName && row.score == Rounded(Modules::totalScore);
}

// The player's rows are lit, and the player's own line under the tables shows the rank in the
// world table (else in the country table) or a dash.
void PageAchievement::MarkOwnRows() {
  std::string rank = "-";
  // Country comes before world so that the world rank can replace it: ranked 3 in the country and
  // 41 in the world, the player sees 41, and 3 if the world table has no such row. Rows of the
  // multiplayer table are lit but never give the rank.
  for (TableKind kind : {TableKind::country, TableKind::world, TableKind::multiplayer}) {
    const LeaderboardTable& table = tables_.Table(kind);
    const DrawnTable& drawn = drawn_[static_cast<size_t>(kind)];
    // Here the list on screen is older than the data, so its slots may belong to other players;
    // Redraw marks the rows again after rebuilding it.
    if (drawn.generation != table.generation) continue;
    for (size_t slot = 0; slot < drawn.rows.size() && slot < table.rows.size(); ++slot) {
      GameObject* row = drawn.rows[slot].get();
      ui::Image* back = row ? RowBackground(*row) : nullptr;
      if (!back) continue;
      const score::TableRow& entry = table.rows[slot];
      const bool own = IsOwnRow(entry);
      if (own && kind != TableKind::multiplayer && (rank == "-" || kind == TableKind::world))
        rank = std::to_string(entry.index + 1);
      if (own) back->color = colorOwnRow;
    }
  }
  SetText(fbIndex, rank);
}

// ---------------------------------------------------------------- tabs

void PageAchievement::ShowTab(Tab tab) {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  shownTab_ = tab;
  // Containers, header images and faces share one index, the value of Tab, so exactly one position
  // is on and the others are off. The lists stay loaded while hidden.
  for (size_t i = 0; i < std::size(kTabContainers); ++i) {
    if (GameObject* container = (this->*kTabContainers[i]).get()) container->SetActive(i == static_cast<size_t>(tab));
    if (ui::Image* header = tabImages[i].get())
      header->color = i == static_cast<size_t>(tab) ? colorTabOn : colorTabOff;
    if (GameObject* face = tabShownFaces[i].get()) face->SetActive(i == static_cast<size_t>(tab));
  }
  if (EventLog::enabled()) EventLog::Emit("leaderboard_tab", {{"tab", kTabNames[static_cast<size_t>(tab)]}});
}

void PageAchievement::ButtonTopFacebookClick() { ShowTab(Tab::friends); }
void PageAchievement::ButtonTopCountryClick() { ShowTab(Tab::country); }
void PageAchievement::ButtonTopMultiplayerClick() { ShowTab(Tab::multiplayer); }

void PageAchievement::ButtonTopWorldClick() {
  ShowTab(Tab::world);
  // Set even if the score has not been posted yet; the request is then left to RequestTables,
  // which runs when the post is done. If the post is already done, the table is requested here at
  // once.
  worldTabOpened_ = true;
  if (tables_.statusPost && !worldRequested_ && gameObject().activeInHierarchy()) {
    worldRequested_ = true;
    StartCoroutine(tables_.GetScore());
  }
}

void PageAchievement::ButtonLoginFacebook() { Modules::PlayAudioClipFree(Modules::audioButton, false); }

// ---------------------------------------------------------------- leaving

void PageAchievement::ButtonPlayClick() {
  Modules::PlayAudioClipFree(Modules::audioTapPlay, false);
  LeaveTo(true);
}

void PageAchievement::ButtonGoHomeClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  LeaveTo(false);
}

// Both ways out go through here; play tells the main page whether a run should follow.
void PageAchievement::LeaveTo(bool play) { pages::ReturnToMainPage(Modules::containAchievement.get(), play); }

void PageAchievement::ButtonShopClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  pages::OpenPage(Modules::containShopItem.get(), Modules::containAchievement.get(), "shop");
}

void PageAchievement::Update() {
  // The system's back action does the same as the home button, click sound included.
  if (pages::BackPressed(engine())) ButtonGoHomeClick();
}

// Hidden, the page asks nothing more; its routines stop with it.
void PageAchievement::OnDisable() {
  // Both timers set themselves again, so without this they would go on after the page is hidden.
  // CallStart starts them anew.
  CancelInvoke(kPostScoreWorld);
  CancelInvoke(kBlinkDoubleCoin);
  if (GameObject* studio = parentHero.get()) studio->SetActive(false);
}

void PageAchievement::OnDestroy() {
  // The photo textures belong to the UiSystem and do not go away with the rows, so the page has to
  // return them itself.
  for (DrawnTable& drawn : drawn_) ReleasePhotos(drawn);
}

}  // namespace qm
