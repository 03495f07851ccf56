#pragma once
// The character page: a row of thumbnails of every character (and, on its second tab, every
// hoverboard) and a large turning preview of the one shown. A tap on a thumbnail only previews;
// the value button selects an owned item or buys the shown one with coins and selects it, saving
// the coins, the owned list and the selection at once. A changed selection marks the run as ended,
// so the main page rebuilds its menu with it.
//
// The models never stand in the interface itself: thumbnails and previews are copies of the
// templates (Modules::listHeroUse, listSkisUse) placed in the page's studio, far from the track,
// each filmed by a camera into a picture that the interface shows.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ResourceRefs.h"
#include "game/ui/RemapAll.h"
#include "game/ui/ShopItems.h"

namespace qm {

class ChangeImageClick;

class PageConstructHero : public ComponentOf<PageConstructHero> {
 public:
  // ---- Texts
  Ref<ui::Text> textKey, textCoin, textHighScore;
  Ref<ui::Text> textValueHero, textValueSkis;  // price, "selected" or "owned"
  Ref<ui::Text> textNoteHero, textNoteSkis;
  Ref<ui::Text> textCharactersA, textCharactersB, textHoverboardA, textHoverboardB, textPlay;
  // ---- Panels and rows
  Ref<GameObject> panelBuyHero, panelBuySkis;
  Ref<GameObject> contentHero, contentSkis;    // the scrolling rows
  Ref<GameObject> itemTempHero, itemTempSkis;  // list-button templates (ChangeImageClick, a RawImage)
  // ---- Preview placement (in the studio's world)
  Vec3 pointShowHero{0.0f}, pointShowSkis{0.0f}, pointShowThumHero{0.0f}, pointShowThumSkis{0.0f};
  Vec3 scaleShowHero{1.0f}, scaleShowSkis{1.0f}, scaleShowThumHero{1.0f}, scaleShowThumSkis{1.0f};
  Color colorError{1.0f, 0.0f, 0.0f, 1.0f};
  std::vector<float> valueScrollHero, valueScrollSkis;  // the row's x for each list index
  std::vector<AudioClipRef> audioHero;                  // one voice per character, in template order
  Ref<ui::Image> iconHeroSale, iconSkisSale;
  Color colorOriginButBuyHero{1.0f, 1.0f, 1.0f, 1.0f}, colorOriginButBuySkis{1.0f, 1.0f, 1.0f, 1.0f};
  std::string valueOriginButBuyHero = "10000", valueOriginButBuySkis = "10000";
  // ---- Selection state
  Ref<GameObject> heroChooseShow, skisChooseShow;
  std::string codeHeroChoose = "001", codeSkisChoose = "001";
  int indexChooseHero = 0, indexChooseSkis = 0;
  bool mesLoadListHero = false, mesLoadListSkis = false;
  int runLoadListHero = 0, runLoadListSkis = 0;
  bool showErrorHero = false, showErrorSkis = false;

  // ---- The studio
  Ref<GameObject> studio;                          // previews and thumbnails stand under it
  Vec3 thumbSpacing{8.0f, 0.0f, 0.0f};             // between two thumbnails of a row
  Ref<GameObject> cameraThumHero, cameraThumSkis;  // hidden camera templates, placed as for the first thumbnail
  int thumbWidth = 112, thumbHeight = 140;         // pixels of a thumbnail's picture
  Ref<AudioSource> audioSource;                    // the voices
  // ---- Extra looks: the tabs, the coin beside a price, the leaderboard button
  Ref<ui::Image> tabHero, tabSkis;
  Ref<GameObject> buttonTabSkis, iconCoinHero, iconCoinSkis, buttonRank;
  Color colorTabOn{0.98f, 0.69f, 0.13f, 1.0f}, colorTabOff{0.22f, 0.29f, 0.42f, 1.0f};
  // The value buttons' backgrounds: greyed while they show a price the coins do not cover (a tap
  // still answers with the refusal), as the shop's buy buttons are.
  Ref<ui::Image> imageValueHero, imageValueSkis;
  shop::PriceLook valueLook;

  PageConstructHero();
  void FixedUpdate() override;
  void Update() override;
  void OnDisable() override;
  void RemapRefs(RefRemapper& remap) override;

  void CallStart();
  void ButtonBuyHeroClick(bool playAudio);
  void ButtonBuySkisClick(bool playAudio);
  void ButtonHeroClick(std::string codeHero);
  void ButtonSkisClick(std::string codeSkis);
  void ButtonCoinHeroClick();
  void ButtonCoinSkisClick();
  void ButtonPlayClick();
  void ButtonGoHomeClick();
  void ButtonRankClick();

  void ChangeAllLanguage();
  void LoadListHero();
  void LoadListSkis();
  void LoadHeroChoose();
  void LoadSkisChoose();
  void ResetButtonListHero(const std::string& codeActive);
  void ResetButtonListSkis(const std::string& codeActive);
  void ShowMessageErrorHero(const std::string& textError);
  void ShowMessageErrorSkis(const std::string& textError);
  void ResetValueOriginHero();
  QM_DELAYED_CALL(PageConstructHero, ResetValueOriginHero);
  void ResetValueOriginSkis();
  QM_DELAYED_CALL(PageConstructHero, ResetValueOriginSkis);
  void PlayAudioHero(const AudioClipRef& clip);

  // What the page reads of a template: its code, price, profile entry and sale badge.
  struct ItemCard {
    std::string code;
    float cost = 0.0f;
    int note = 0;
    SpriteRef iconSale;
  };

 private:
  struct Side;
  static const Side& Heroes();
  static const Side& Boards();
  static int CostOf(const Side& side, const std::string& code);
  void LoadList(const Side& side);
  void BuildNextListEntry(const Side& side);
  void ShowValue(const Side& side, const ItemCard& card);
  void MarkValueAffordable(const Side& side, bool affordable);
  void ButtonCoinClick(const Side& side);
  void ShowMessageError(const Side& side, const std::string& textError);
  void ResetValueOrigin(const Side& side);
  void ResetButtonList(const Side& side, const std::string& codeActive);
  void MarkOwned(const Side& side, const std::string& code);
  void ShowTab(bool heroes, bool playAudio);
  GameObject* MakeThumbnail(const Side& side, GameObject& source, int index);
};

}  // namespace qm
