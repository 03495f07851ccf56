/*
 * Drives a two-tab shop page, written once over a Side record that holds member pointers and
 * functions for characters or boards. CallStart sets up the labels and the chosen codes and opens
 * the character tab, which queues its row and shows its preview. FixedUpdate then builds the
 * queued row one button per step, with a model and a camera for each. A tap on a button changes
 * the chosen code and the preview, while the value button reads that code to buy or select.
 * ShowValue records the button's normal text, which ResetValueOrigin brings back after a refusal.
 */
#include "game/ui/PageConstructHero.h"

#include <cmath>
#include <optional>
#include <span>

#include "engine/core/Engine.h"
#include "engine/core/EventLog.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/IconLibrary.h"
#include "engine/ui/RectTransform.h"
#include "game/core/LanguageFont.h"
#include "game/core/Modules.h"
#include "game/runner/HeroController.h"
#include "game/runner/SkisController.h"
#include "game/text/AllLanguages.h"
#include "game/ui/ChangeImageClick.h"
#include "game/ui/EffectUpScore.h"
#include "game/ui/PageHighScore.h"
#include "game/ui/PageNavigation.h"
#include "game/ui/RotateZModels.h"

namespace qm {

using Page = PageConstructHero;

// Everything that differs between the characters' half of the page and the boards' half; the
// page's steps are written once over it.
struct PageConstructHero::Side {
  std::string_view kind;  // in events: "hero" or "board"
  // The pointers to lists and strings lead to the data in Modules itself, so a purchase or
  // selection made through a Side changes the shared state directly, with no copy to write back.
  std::vector<Ref<GameObject>>* templates;
  // Gives no value when the object lacks this side's controller; callers treat such a template as
  // not listable.
  std::optional<ItemCard> (*cardOf)(GameObject& item);
  std::vector<std::string>* unlocked;
  std::string* inUse;
  void (*saveInUse)();
  void (*saveUnlocked)();
  // Indexed first by the card's note number and then by language; ShowValue checks the first index
  // against the size.
  std::span<const LangText> notes;
  std::string_view clickMessage;
  Vec3 thumbAngles;
  // From here on most fields are pointers to members, used as this->*side.field. They name a field
  // without holding a page, which is why one static Side can serve whichever page object calls it.
  Ref<ui::Text> Page::*textValue;
  Ref<ui::Image> Page::*imageValue;
  Ref<ui::Text> Page::*textNote;
  Ref<GameObject> Page::*panel;
  Ref<GameObject> Page::*content;
  Ref<GameObject> Page::*itemTemp;
  Ref<GameObject> Page::*cameraThum;
  Ref<GameObject> Page::*iconCoin;
  Ref<ui::Image> Page::*iconSale;
  Vec3 Page::*pointShowThum;
  Vec3 Page::*scaleShowThum;
  std::vector<float> Page::*valueScroll;
  std::string Page::*codeChoose;
  std::string Page::*valueOriginBut;
  Color Page::*colorOriginBut;
  int Page::*indexChoose;
  int Page::*runLoadList;
  bool Page::*mesLoadList;
  bool Page::*showError;
  // The delayed call that ends a refusal message on this side. Each side has its own, so a message
  // on one tab does not end the one on the other.
  const DelayedCall<Page>* resetValue;
  void (Page::*loadChoose)();
};

namespace {

std::optional<Page::ItemCard> HeroCard(GameObject& item) {
  const auto* hero = item.GetComponent<HeroController>();
  if (!hero) return std::nullopt;
  return Page::ItemCard{hero->idHero, hero->costHero, hero->noteHero, hero->iconSale};
}

std::optional<Page::ItemCard> BoardCard(GameObject& item) {
  const auto* board = item.GetComponent<SkisController>();
  if (!board) return std::nullopt;
  return Page::ItemCard{board->idSkis, board->costSkis, board->noteSkis, board->iconSale};
}

// Accepts plain digits and nothing else: "300" is a price, while an empty string, "-5", "1,000" or
// a word such as the selected label is not. The value button uses this to tell a number it can
// charge from a status word.
bool IsPrice(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

bool Contains(const std::vector<std::string>& list, const std::string& code) {
  for (const std::string& c : list)
    if (c == code) return true;
  return false;
}

// Sets the font together with the text, because both depend on the current language. A missing
// text reference is skipped, so a page without that label still works.
void Write(const Ref<ui::Text>& text, const std::string& value, bool body) {
  ui::Text* t = text.get();
  if (!t) return;
  t->SetText(value);
  t->font = body ? BodyFontOf(Modules::indexLanguage) : TitleFontOf(Modules::indexLanguage);
}

// An item without an icon gets alpha 0 rather than a deactivated object. The old sprite stays in
// place but cannot be seen, and the next item with an icon sets both the sprite and alpha 1.
void Badge(ui::Image* image, GameObject& page, const SpriteRef& icon) {
  if (!image) return;
  if (!icon.empty()) image->sprite = ui::IconLibrary::Of(page.engine()).Find(icon);
  image->color.a = icon.empty() ? 0.0f : 1.0f;
}

}  // namespace

const Page::Side& Page::Heroes() {
  // The values are matched to the fields of Side by position, so a field added or moved there
  // needs the same change here and in Boards. Several neighbours share a type, and swapping two of
  // those would still compile.
  static const Side side{"hero",
                         &Modules::listHeroUse,
                         &HeroCard,
                         &Modules::listHeroUnlock,
                         &Modules::codeHeroUse,
                         &Modules::SaveBodyHero,
                         &Modules::SaveListHeroUnlock,
                         AllLanguages::heroInfoHero,
                         "ButtonHeroClick",
                         Vec3(0.0f, 180.0f, 0.0f),
                         &Page::textValueHero,
                         &Page::imageValueHero,
                         &Page::textNoteHero,
                         &Page::panelBuyHero,
                         &Page::contentHero,
                         &Page::itemTempHero,
                         &Page::cameraThumHero,
                         &Page::iconCoinHero,
                         &Page::iconHeroSale,
                         &Page::pointShowThumHero,
                         &Page::scaleShowThumHero,
                         &Page::valueScrollHero,
                         &Page::codeHeroChoose,
                         &Page::valueOriginButBuyHero,
                         &Page::colorOriginButBuyHero,
                         &Page::indexChooseHero,
                         &Page::runLoadListHero,
                         &Page::mesLoadListHero,
                         &Page::showErrorHero,
                         &Page::kResetValueOriginHero,
                         &Page::LoadHeroChoose};
  return side;
}

const Page::Side& Page::Boards() {
  // Follows the same field order as Heroes. The thumbnail angles differ in kind: a character is
  // turned half round, while a board is also tilted.
  static const Side side{"board",
                         &Modules::listSkisUse,
                         &BoardCard,
                         &Modules::listSkisUnlock,
                         &Modules::codeSkisUse,
                         &Modules::SaveSkisHero,
                         &Modules::SaveListSkisUnlock,
                         AllLanguages::heroInfoHoverboard,
                         "ButtonSkisClick",
                         Vec3(50.0f, -215.0f, -10.0f),
                         &Page::textValueSkis,
                         &Page::imageValueSkis,
                         &Page::textNoteSkis,
                         &Page::panelBuySkis,
                         &Page::contentSkis,
                         &Page::itemTempSkis,
                         &Page::cameraThumSkis,
                         &Page::iconCoinSkis,
                         &Page::iconSkisSale,
                         &Page::pointShowThumSkis,
                         &Page::scaleShowThumSkis,
                         &Page::valueScrollSkis,
                         &Page::codeSkisChoose,
                         &Page::valueOriginButBuySkis,
                         &Page::colorOriginButBuySkis,
                         &Page::indexChooseSkis,
                         &Page::runLoadListSkis,
                         &Page::mesLoadListSkis,
                         &Page::showErrorSkis,
                         &Page::kResetValueOriginSkis,
                         &Page::LoadSkisChoose};
  return side;
}

PageConstructHero::PageConstructHero() {
  // The handlers are found by these strings, so renaming a method does not rename its message;
  // whatever sends the message must use the same text.
  RegisterMessage("CallStart", &Page::CallStart);
  RegisterMessage("ButtonBuyHeroClick", &Page::ButtonBuyHeroClick);
  RegisterMessage("ButtonBuySkisClick", &Page::ButtonBuySkisClick);
  RegisterMessage("ButtonHeroClick", &Page::ButtonHeroClick);
  RegisterMessage("ButtonSkisClick", &Page::ButtonSkisClick);
  RegisterMessage("ButtonCoinHeroClick", &Page::ButtonCoinHeroClick);
  RegisterMessage("ButtonCoinSkisClick", &Page::ButtonCoinSkisClick);
  RegisterMessage("ButtonPlayClick", &Page::ButtonPlayClick);
  RegisterMessage("ButtonGoHomeClick", &Page::ButtonGoHomeClick);
  RegisterMessage("ButtonRankClick", &Page::ButtonRankClick);
  RegisterMessage("ChangeAllLanguage", &Page::ChangeAllLanguage);
}

// Lists every Ref field the page declares for objects and components. A new one belongs in one of
// these calls too, or it would be left out of the remapping.
void PageConstructHero::RemapRefs(RefRemapper& remap) {
  RemapAll(remap, textKey, textCoin, textHighScore, textValueHero, textValueSkis, textNoteHero, textNoteSkis,
           textCharactersA, textCharactersB, textHoverboardA, textHoverboardB, textPlay, panelBuyHero, panelBuySkis,
           contentHero, contentSkis, itemTempHero, itemTempSkis, iconHeroSale, iconSkisSale);
  RemapAll(remap, heroChooseShow, skisChooseShow, studio, cameraThumHero, cameraThumSkis, audioSource, tabHero, tabSkis,
           buttonTabSkis, iconCoinHero, iconCoinSkis, buttonRank, imageValueHero, imageValueSkis);
}

// Rounds to the nearest whole coin as ShowValue does, so a cost of 299.6 is 300 in both places.
// Empty entries and templates without a card are passed over, and an unknown code gives 0.
int PageConstructHero::CostOf(const Side& side, const std::string& code) {
  for (const Ref<GameObject>& entry : *side.templates) {
    const std::optional<ItemCard> card = entry ? side.cardOf(*entry) : std::nullopt;
    if (card && card->code == code) return static_cast<int>(std::lround(card->cost));
  }
  return 0;
}

// ---------------------------------------------------------------- opening and tabs

void PageConstructHero::CallStart() {
  ChangeAllLanguage();
  // The colours are taken before any message can recolour the text on this opening;
  // ResetValueOrigin puts them back after a refusal.
  if (ui::Text* t = textValueHero.get()) colorOriginButBuyHero = t->color;
  if (ui::Text* t = textValueSkis.get()) colorOriginButBuySkis = t->color;
  Write(textKey, std::to_string(Modules::totalKey), false);
  Write(textCoin, std::to_string(Modules::totalCoin), false);
  // Both choices start at the items in use. This has to come before the tab is opened below, since
  // the row's highlight and the preview are both looked up by these codes.
  codeHeroChoose = Modules::codeHeroUse;
  codeSkisChoose = Modules::codeSkisUse;
  if (ui::Text* best = textHighScore.get())
    if (auto* effect = best->gameObject().GetComponent<EffectUpScore>()) effect->StartEffect(Modules::totalScore);
  if (GameObject* place = studio.get()) place->SetActive(true);
  // With no boards to list the second tab's button is hidden, which matches the early return in
  // ButtonBuySkisClick.
  if (GameObject* tab = buttonTabSkis.get()) tab->SetActive(!Modules::listSkisUse.empty());
  if (GameObject* rank = buttonRank.get()) rank->SetActive(static_cast<bool>(Modules::containAchievement));
  // Opens the first tab without the button sound, as no one has tapped anything yet.
  ButtonBuyHeroClick(false);
}

// The studio is switched separately from the page, so it is turned off here along with its models
// and cameras. CallStart turns it on again.
void PageConstructHero::OnDisable() {
  if (GameObject* place = studio.get()) place->SetActive(false);
}

void PageConstructHero::ShowTab(bool heroes, bool playAudio) {
  if (playAudio) Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (GameObject* p = panelBuyHero.get()) p->SetActive(heroes);
  if (GameObject* p = panelBuySkis.get()) p->SetActive(!heroes);
  if (ui::Image* tab = tabHero.get()) tab->color = heroes ? colorTabOn : colorTabOff;
  if (ui::Image* tab = tabSkis.get()) tab->color = heroes ? colorTabOff : colorTabOn;
}

// The row is only queued here and fills over the following physics steps, whereas the preview is
// complete when this returns.
void PageConstructHero::ButtonBuyHeroClick(bool playAudio) {
  ShowTab(true, playAudio);
  LoadListHero();
  LoadHeroChoose();
}

void PageConstructHero::ButtonBuySkisClick(bool playAudio) {
  // Leaves before ShowTab, so with no boards the character tab stays as it was and no sound plays.
  if (Modules::listSkisUse.empty()) return;
  ShowTab(false, playAudio);
  LoadListSkis();
  LoadSkisChoose();
}

void PageConstructHero::ChangeAllLanguage() {
  const int language = Modules::indexLanguage;
  Write(textPlay, std::string(AllLanguages::menuPlay[language]), false);
  Write(textCharactersA, std::string(AllLanguages::heroCharacters[language]), false);
  Write(textCharactersB, std::string(AllLanguages::heroCharacters[language]), false);
  Write(textHoverboardA, std::string(AllLanguages::heroHoverboard[language]), false);
  Write(textHoverboardB, std::string(AllLanguages::heroHoverboard[language]), false);
  // The note and value texts get just their font here. Their wording depends on the shown item and
  // is written by ShowValue, which CallStart reaches afterwards through the tab.
  if (ui::Text* t = textNoteHero.get()) t->font = BodyFontOf(language);
  if (ui::Text* t = textNoteSkis.get()) t->font = BodyFontOf(language);
  if (ui::Text* t = textValueHero.get()) t->font = TitleFontOf(language);
  if (ui::Text* t = textValueSkis.get()) t->font = TitleFontOf(language);
}

// ---------------------------------------------------------------- rows

void PageConstructHero::LoadListHero() { LoadList(Heroes()); }
void PageConstructHero::LoadListSkis() { LoadList(Boards()); }

// Empties the row and starts it again from the first template. Calling it while a row is still
// filling is fine: the counter returns to 0 and the buttons built so far are destroyed.
void PageConstructHero::LoadList(const Side& side) {
  if (GameObject* content = (this->*side.content).get())
    for (const auto& child : content->transform().children()) engine().Destroy(child->gameObject());
  this->*side.runLoadList = 0;
  this->*side.mesLoadList = true;
}

void PageConstructHero::FixedUpdate() {
  // One entry per physics step, so opening the page never waits for every thumbnail at once.
  if (mesLoadListHero) BuildNextListEntry(Heroes());
  // Both flags can be set at once when the tab is changed before a row is full; each row then
  // advances by one entry per step.
  if (mesLoadListSkis) BuildNextListEntry(Boards());
}

// Handles a single template per call. The counter is the template's index rather than the number
// of buttons made, so a skipped entry leaves its place in the studio empty and later positions do
// not shift.
void PageConstructHero::BuildNextListEntry(const Side& side) {
  const std::vector<Ref<GameObject>>& templates = *side.templates;
  int& run = this->*side.runLoadList;
  GameObject* content = (this->*side.content).get();
  // The call after the last entry ends the build. The row is scrolled at this point because the
  // index of the chosen item is known only once its button has been built.
  if (run >= static_cast<int>(templates.size()) || !content) {
    this->*side.mesLoadList = false;
    const std::vector<float>& scroll = this->*side.valueScroll;
    const int index = this->*side.indexChoose;
    // The scroll table may be shorter than the row: with three values and the chosen item at index
    // 3, the row keeps its present x. The y is kept in either case.
    if (content && index >= 0 && index < static_cast<int>(scroll.size())) {
      auto* rect = content->GetComponent<ui::RectTransform>();
      if (rect) rect->SetAnchoredPosition({scroll[index], rect->anchoredPosition().y});
    }
    return;
  }
  GameObject* source = templates[run].get();
  GameObject* itemTemp = (this->*side.itemTemp).get();
  const std::optional<ItemCard> card = source ? side.cardOf(*source) : std::nullopt;
  if (!itemTemp || !card) {
    log::Error(gameObject().Path() + ": " + std::string(side.kind) + " " + std::to_string(run) +
               " cannot be listed (no template or no list button)");
    // The counter must advance here too, or the same bad entry would be tried and logged on every
    // step and the rest of the row would not appear.
    ++run;
    return;
  }
  GameObject& button = engine().Clone(*itemTemp, content);
  button.SetActive(true);
  button.SetName(itemTemp->name() + card->code);
  auto* click = button.GetComponent<ChangeImageClick>();
  if (click) {
    click->codeObject = card->code;
    click->receiver = &gameObject();
    click->thumbnail = MakeThumbnail(side, *source, run);
    Badge(click->badge.get(), gameObject(), card->iconSale);
    // Ownership is read when the button is built, so an item bought while the row is still filling
    // gets its mark even if MarkOwned ran too early to find the button.
    if (GameObject* owned = click->ownedMark.get()) owned->SetActive(Contains(*side.unlocked, card->code));
    if (GameObject* lens = (this->*side.cameraThum).get()) {
      GameObject& camera = engine().Clone(*lens, lens->parentObject());
      camera.SetActive(true);
      // The camera moves by the same multiple of the spacing as its model in MakeThumbnail. With
      // the default spacing of 8, entry 3 has both shifted by 24 along x, so each camera keeps the
      // same view of its own model.
      camera.transform().SetPosition(lens->transform().position() + thumbSpacing * static_cast<float>(run));
      // One picture is shared by the camera that draws into it and the RawImage that shows it.
      // Each entry needs its own, or the buttons would all show the same image.
      auto picture = std::make_shared<RenderTexture>(thumbWidth, thumbHeight);
      if (auto* cam = camera.GetComponent<Camera>()) {
        cam->targetTexture = picture;
        click->thumbnailCamera = cam;
      }
      if (auto* image = button.GetComponentInChildren<ui::RawImage>()) image->renderTexture = picture;
    }
    if (card->code == this->*side.codeChoose) {
      click->OpenImageFront();
      // Remembered for the scroll at the end of the build. A tap made later does not change it.
      this->*side.indexChoose = run;
    } else {
      click->CloseImageFront();
    }
  }
  ++run;
}

// Copies the template into the studio, or under the page itself when no studio is set. The caller
// stores the returned model in the button's ChangeImageClick.
GameObject* PageConstructHero::MakeThumbnail(const Side& side, GameObject& source, int index) {
  GameObject* place = studio ? studio.get() : &gameObject();
  GameObject& model = engine().Clone(source, place);
  model.SetActive(true);
  model.transform().SetPosition(this->*side.pointShowThum + thumbSpacing * static_cast<float>(index));
  model.transform().SetEulerAngles(side.thumbAngles);
  model.transform().SetLocalScale(this->*side.scaleShowThum);
  // A copy with a HeroController plays its idle animation; anything else is taken for a board and
  // gets a turning component instead.
  if (auto* hero = model.GetComponent<HeroController>()) {
    hero->SetupShowMenu(2);
    hero->CallAniMenu(hero->aniIdleMenu, 1.0f, true);
  } else {
    // The start angle is read back from the model, so the side's angles must already have been
    // applied above.
    model.AddComponent<RotateZModels>().originAngle = model.transform().localEulerAngles();
  }
  return &model;
}

// Updates the existing button in place, which saves rebuilding the row and its cameras after a
// purchase. A row without that code is left unchanged.
void PageConstructHero::MarkOwned(const Side& side, const std::string& code) {
  GameObject* content = (this->*side.content).get();
  if (!content) return;
  for (const auto& child : content->transform().children())
    if (auto* click = child->gameObject().GetComponent<ChangeImageClick>(); click && click->codeObject == code)
      if (GameObject* owned = click->ownedMark.get()) owned->SetActive(true);
}

void PageConstructHero::ResetButtonListHero(const std::string& codeActive) { ResetButtonList(Heroes(), codeActive); }
void PageConstructHero::ResetButtonListSkis(const std::string& codeActive) { ResetButtonList(Boards(), codeActive); }

// Closes the front image of the buttons that do not carry the given code. It does not open the
// matching one.
void PageConstructHero::ResetButtonList(const Side& side, const std::string& codeActive) {
  GameObject* content = (this->*side.content).get();
  if (!content) return;
  for (const auto& child : content->transform().children())
    if (auto* click = child->gameObject().GetComponent<ChangeImageClick>(); click && click->codeObject != codeActive)
      click->CloseImageFront();
}

void PageConstructHero::ButtonHeroClick(std::string codeHero) {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  // The code is stored first because LoadHeroChoose takes no argument and looks the item up by
  // this field.
  codeHeroChoose = codeHero;
  LoadHeroChoose();
  ResetButtonListHero(codeHero);
}

void PageConstructHero::ButtonSkisClick(std::string codeSkis) {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  codeSkisChoose = codeSkis;
  LoadSkisChoose();
  ResetButtonListSkis(codeSkis);
}

// ---------------------------------------------------------------- the shown item

void PageConstructHero::ShowValue(const Side& side, const ItemCard& card) {
  const int language = Modules::indexLanguage;
  std::string value = std::to_string(static_cast<long long>(std::lround(card.cost)));
  bool price = true;
  // The item in use is tested before the owned list, since it is normally in both and should read
  // as selected. An item in neither keeps its price.
  if (card.code == *side.inUse) {
    value = std::string(AllLanguages::heroSelected[language]);
    price = false;
  } else if (Contains(*side.unlocked, card.code)) {
    value = std::string(AllLanguages::heroUnlocked[language]);
    price = false;
  }
  Write(this->*side.textValue, value, false);
  // Kept as the text to return to. If a refusal is still showing when another item is tapped, the
  // pending reset then restores this item's value and not the previous one's.
  this->*side.valueOriginBut = value;
  if (GameObject* coin = (this->*side.iconCoin).get()) coin->SetActive(price);
  // Having exactly the price is enough: with 300 coins a cost of 300 looks affordable and 301 is
  // greyed. Owned and selected items are not greyed, whatever the coins.
  MarkValueAffordable(side, !price || Modules::totalCoin >= std::lround(card.cost));
  // A note number outside the table gives an empty text instead of reading past its end.
  Write(this->*side.textNote,
        card.note >= 0 && card.note < static_cast<int>(side.notes.size()) ? std::string(side.notes[card.note][language])
                                                                          : std::string(),
        true);
  Badge((this->*side.iconSale).get(), gameObject(), card.iconSale);
}

void PageConstructHero::LoadHeroChoose() {
  // The old copy is thrown away even when the character is the same, because LoadSkisChoose may
  // have put it on a board and hidden some of its parts. An unknown code therefore leaves no
  // preview.
  if (GameObject* old = heroChooseShow.get()) engine().Destroy(*old);
  heroChooseShow.reset();
  int index = 0;
  for (const Ref<GameObject>& entry : Modules::listHeroUse) {
    const std::optional<ItemCard> card = entry ? HeroCard(*entry) : std::nullopt;
    if (card && card->code == codeHeroChoose) {
      heroChooseShow = CreateHeroCopy(engine(), codeHeroChoose, studio ? studio.get() : &gameObject(), pointShowHero,
                                      Vec3(0.0f, 180.0f, 0.0f), 2);
      if (GameObject* shown = heroChooseShow.get()) {
        Modules::SetLayer(*shown, Layers::kHero, true);
        shown->transform().SetLocalScale(scaleShowHero);
        if (auto* hero = shown->GetComponent<HeroController>()) hero->CallAniMenu(hero->aniIdleMenu, 1.0f, true);
      }
      ShowValue(Heroes(), *card);
      // Voices are matched by template position, so the index also counts entries that were
      // skipped. A character beyond the end of the voice list is shown silently.
      if (index < static_cast<int>(audioHero.size())) PlayAudioHero(audioHero[index]);
      return;
    }
    ++index;
  }
  log::Error("no character template has the code " + codeHeroChoose);
}

// The shown character riding the shown board: the character's preview takes the board under its
// feet in its riding pose, turned three-quarters so the board shows its length.
constexpr Vec3 kRidingAngles{20.0f, 215.0f, 0.0f};

// Reuses the character copy that is already standing and creates one only when there is none. If
// no character can be shown, the board's value and note still appear.
void PageConstructHero::LoadSkisChoose() {
  GameObject* board = FindSkisTemplate(codeSkisChoose);
  const std::optional<ItemCard> card = board ? BoardCard(*board) : std::nullopt;
  if (!card) {
    log::Error("no hoverboard template has the code " + codeSkisChoose);
    return;
  }
  if (!heroChooseShow)
    heroChooseShow = CreateHeroCopy(engine(), codeHeroChoose, studio ? studio.get() : &gameObject(), pointShowSkis,
                                    kRidingAngles, 2);
  GameObject* shown = heroChooseShow.get();
  auto* hero = shown ? shown->GetComponent<HeroController>() : nullptr;
  if (hero) {
    // A reused copy still has the character tab's position, angles and scale, so all three are set
    // again for the board view.
    shown->transform().SetPosition(pointShowSkis);
    shown->transform().SetEulerAngles(kRidingAngles);
    shown->transform().SetLocalScale(scaleShowSkis);
    hero->mySkis = board;
    hero->CallAniMenu(hero->aniRunSkis, 1.0f, true);
    // The same character copy serves tap after tap, so the board from the previous tap is removed
    // before the new one is attached.
    Modules::RemoveModelUseItem(*shown, "Skis");
    Modules::SetModelUseItem(*shown, hero->codeBody, *board, "Skis", true);
    Modules::SetLayer(*shown, Layers::kHero, true);
    // These parts are hidden on this copy alone; LoadHeroChoose brings them back by making a new
    // copy.
    for (const Ref<GameObject>& hidden : hero->listObjectHide)
      if (hidden) hidden->SetActive(false);
  }
  ShowValue(Boards(), *card);
}

void PageConstructHero::PlayAudioHero(const AudioClipRef& clip) {
  AudioSource* source = audioSource.get();
  // Leaves before touching the source, so with the action volume at 0 the clip is not even set.
  if (!source || !clip || Modules::volumeAction == 0) return;
  source->SetClip(clip);
  source->Play();
}

// ---------------------------------------------------------------- the value button

void PageConstructHero::ButtonCoinHeroClick() { ButtonCoinClick(Heroes()); }
void PageConstructHero::ButtonCoinSkisClick() { ButtonCoinClick(Boards()); }

void PageConstructHero::ButtonCoinClick(const Side& side) {
  // Taps are ignored while a refusal is showing. The button then holds the message instead of a
  // price, and a second tap would also queue another reset.
  if (this->*side.showError) return;
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  const std::string code = this->*side.codeChoose;
  const int language = Modules::indexLanguage;
  bool bought = false;
  // An owned item skips payment and goes straight to selection. This check also keeps a code from
  // being added to the owned list twice.
  if (!Contains(*side.unlocked, code)) {
    // The price charged is the one shown; a value button that shows no number (a profile whose
    // selection is not among its owned items) charges the template's own price.
    const ui::Text* value = (this->*side.textValue).get();
    // -1 marks that no price could be read from the button; IsPrice rejects a minus sign, so it
    // cannot be mistaken for a shown number.
    int price = value && IsPrice(value->text()) ? Modules::IntParseFast(value->text()) : -1;
    if (price < 0) price = CostOf(side, code);
    const std::string item = std::string(side.kind) + code;
    // A refusal changes neither coins, owned list nor selection. With 250 coins and a price of 300
    // the player sees the message and keeps the 250.
    if (Modules::totalCoin < price) {
      if (EventLog::enabled())
        EventLog::Emit("purchase_refused",
                       {{"item", item}, {"price", price}, {"reason", "notEnoughCoins"}, {"coins", Modules::totalCoin}});
      ShowMessageError(side, std::string(AllLanguages::heroNotEnough[language]));
      return;
    }
    // With 1000 coins and a price of 300 this leaves 700, which is the number saved, shown in the
    // coin text and reported as coinsLeft.
    Modules::totalCoin -= price;
    Modules::SaveCoin();
    Write(textCoin, std::to_string(Modules::totalCoin), false);
    side.unlocked->push_back(code);
    side.saveUnlocked();
    bought = true;
    MarkOwned(side, code);
    if (EventLog::enabled())
      EventLog::Emit("purchase", {{"item", item}, {"price", price}, {"coinsLeft", Modules::totalCoin}});
  }
  *side.inUse = code;
  // Reached for a new purchase and for an owned item alike, including the one already in use, so
  // the selection is saved and reported on each accepted tap.
  side.saveInUse();
  Write(this->*side.textValue, std::string(AllLanguages::heroSelected[language]), false);
  // Must change together with the visible text, or a later reset would bring the old price back.
  this->*side.valueOriginBut = std::string(AllLanguages::heroSelected[language]);
  if (GameObject* coin = (this->*side.iconCoin).get()) coin->SetActive(false);
  MarkValueAffordable(side, true);
  // The main page rebuilds its menu with the new choice when it is shown again.
  Modules::statusGame = StatusGame::over;
  if (EventLog::enabled()) EventLog::Emit("select", {{"kind", side.kind}, {"code", code}, {"bought", bought}});
}

void PageConstructHero::MarkValueAffordable(const Side& side, bool affordable) {
  // Passes the background image alone. The colour of the value text is left to ShowMessageError
  // and ResetValueOrigin, which use it for the refusal.
  valueLook.Apply(affordable, nullptr, (this->*side.imageValue).get());
}

void PageConstructHero::ShowMessageErrorHero(const std::string& textError) { ShowMessageError(Heroes(), textError); }
void PageConstructHero::ShowMessageErrorSkis(const std::string& textError) { ShowMessageError(Boards(), textError); }

void PageConstructHero::ShowMessageError(const Side& side, const std::string& textError) {
  // Blocks the value button until ResetValueOrigin runs. The stored original text is not touched,
  // so it survives the message.
  this->*side.showError = true;
  if (ui::Text* value = (this->*side.textValue).get()) {
    value->SetText(textError);
    value->color = colorError;
  }
  if (GameObject* coin = (this->*side.iconCoin).get()) coin->SetActive(false);
  // The reset comes one second later through the side's own delayed call, so the right tab is
  // restored even if the player has changed tabs by then.
  Invoke(*side.resetValue, 1.0f);
}

void PageConstructHero::ResetValueOriginHero() { ResetValueOrigin(Heroes()); }
void PageConstructHero::ResetValueOriginSkis() { ResetValueOrigin(Boards()); }

// Ends a refusal: it frees the value button for taps and restores the text last stored by
// ShowValue or by a selection, with the colour taken in CallStart.
void PageConstructHero::ResetValueOrigin(const Side& side) {
  this->*side.showError = false;
  if (ui::Text* value = (this->*side.textValue).get()) {
    value->SetText(this->*side.valueOriginBut);
    value->color = this->*side.colorOriginBut;
  }
  // The coin returns beside a number such as "300" but stays hidden beside a status word.
  if (GameObject* coin = (this->*side.iconCoin).get()) coin->SetActive(IsPrice(this->*side.valueOriginBut));
}

// ---------------------------------------------------------------- leaving

void PageConstructHero::ButtonGoHomeClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  // The last argument is what separates this from ButtonPlayClick, which passes true; both leave
  // through the same function.
  pages::ReturnToMainPage(Modules::containHeroConstruct.get(), false);
}

void PageConstructHero::ButtonPlayClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  pages::ReturnToMainPage(Modules::containHeroConstruct.get(), true);
}

void PageConstructHero::ButtonRankClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  // The target page may be absent, and CallStart hides the button in that case.
  pages::OpenPage(Modules::containAchievement.get(), Modules::containHeroConstruct.get(), "leaderboard");
}

void PageConstructHero::Update() {
  // The back key takes the same path as the home button, including its sound.
  if (pages::BackPressed(engine())) ButtonGoHomeClick();
}

}  // namespace qm
