#pragma once
// The leaderboard page: the player's keys, coins, the score and coins of the run just finished (or
// the totals when opened from a menu), a showcase of the selected character, the offer to double
// the run's coins for a rewarded video, and the score server's tables in four tabs (friends,
// country, world, multiplayer) with the player's own row underneath.
//
// Opening it (CallStart) posts the best score; once a post has succeeded the country and
// multiplayer tables are asked for at once on every opening, and the world table too once the
// player has opened its tab (at that moment the first time). Each table's list panel is a copy
// of its template (a "Content" with the row "Item": "Index", "Avatar" with its "Photo", "Name",
// "Score"), kept until a newer list replaces it; rows whose picture has not arrived show our own
// default avatar. A tab shows its container and hides the other three. Each tab's name is on its
// button (label A), over its container (B) and on the button's lit face while it is shown (C).
// The player's own line shows the player's picture, or the game's default avatar.
//
// Leaving: play goes back to the main page and starts the next run, home goes back to the menu
// (so does the back key), shop opens the shop.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EventLog.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "game/online/LeaderboardTables.h"

namespace qm {

class PageAchievement : public ComponentOf<PageAchievement> {
 public:
  Ref<ui::Text> textKey, textCoin, textHighScore, textHighCoin;
  Vec3 pointShowHero{0.0f, 0.0f, 0.0f};
  Vec3 scaleShowHero{1.0f, 1.0f, 1.0f};
  Ref<ui::Image> fbAvatar;
  Ref<ui::Text> fbName, fbScore, fbIndex;
  Ref<ui::Button> doubleCoin;
  Ref<GameObject> listTempFriend, listTempCountry, listTempWorld, listTempMultiplayer;
  Ref<GameObject> parentListFriend, parentListCountry, parentListWorld, parentListMultiplayer;
  Ref<GameObject> panelFBLogin;
  Ref<GameObject> panelLoadingA, panelLoadingB, panelLoadingC, panelLoadingD;
  Vec3 pointListFriend{0.0f, 0.0f, 0.0f}, pointListCountry{0.0f, 0.0f, 0.0f}, pointListWorld{0.0f, 0.0f, 0.0f},
      pointListMultiplayer{0.0f, 0.0f, 0.0f};
  Ref<GameObject> panelTopCountry, panelTopWorld, panelTopMultiplayer;
  Ref<GameObject> mainCharacter;
  Color colorBlinkCoinA{1.0f, 1.0f, 1.0f, 1.0f}, colorBlinkCoinB{0.0f, 1.0f, 0.0f, 1.0f};
  Color colorBlinkTextA{0.0f, 0.0f, 0.0f, 1.0f}, colorBlinkTextB{1.0f, 1.0f, 1.0f, 1.0f};
  Ref<ui::Text> textPlay, textScore, textDoubleCoin, textNoName;
  Ref<ui::Text> textTopFriendA, textTopFriendB, textTopFriendC;
  Ref<ui::Text> textTopCountryA, textTopCountryB, textTopCountryC;
  Ref<ui::Text> textTopWorldA, textTopWorldB, textTopWorldC;
  Ref<ui::Text> textTopMultiplayerA, textTopMultiplayerB, textTopMultiplayerC;
  Ref<ui::Text> textLoginFB, textNoteBonus;
  Ref<ui::Text> textLoadingA, textLoadingB, textLoadingC, textLoadingD;

  // Scene values of ours beyond the list above.
  Ref<GameObject> parentHero;  // the showcase's studio, filmed by the page; the page itself when empty
  // The tab headers, in the order friends, country, world, multiplayer: the shown tab is lit and
  // shows its face (the object of its C label) over the plain one.
  std::array<Ref<ui::Image>, 4> tabImages;
  std::array<Ref<GameObject>, 4> tabShownFaces;
  Color colorTabOn{0.98f, 0.69f, 0.13f, 1.0f}, colorTabOff{0.22f, 0.29f, 0.42f, 1.0f};
  Color colorOwnRow{1.0f, 0.86f, 0.45f, 1.0f};  // the player's own row in a table

  PageAchievement();
  PageAchievement(const PageAchievement&) = delete;
  PageAchievement& operator=(const PageAchievement&) = delete;
  ~PageAchievement() override;
  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;
  void RemapRefs(RefRemapper& remap) override;

  void CallStart();
  void ChangeAllLanguage();
  void DoubleCoins();
  void CallReward(bool completed);
  void ButtonTopFacebookClick();
  void ButtonTopCountryClick();
  void ButtonTopWorldClick();
  void ButtonTopMultiplayerClick();
  void ButtonLoginFacebook();
  void ButtonPlayClick();
  void ButtonGoHomeClick();
  void ButtonShopClick();

  void BlinkDoubleCoin();
  void PostScoreWorld();

  bool statusPost() const { return tables_.statusPost; }
  const LeaderboardTables& tables() const { return tables_; }
  // The pictures per shown row of a table (empty slots: the default avatar shows).
  const std::vector<std::shared_ptr<const Picture>>& listAvatarCountry() const;
  const std::vector<std::shared_ptr<const Picture>>& listAvatarWorld() const;
  const std::vector<std::shared_ptr<const Picture>>& listAvatarMultiPlayer() const;

  enum class Tab { friends, country, world, multiplayer };
  Tab shownTab() const { return shownTab_; }

 private:
  QM_DELAYED_CALL(PageAchievement, BlinkDoubleCoin);
  QM_DELAYED_CALL(PageAchievement, PostScoreWorld);

  struct DrawnTable {
    int generation = 0;
    std::vector<Ref<GameObject>> rows;    // one per shown row, in row order
    std::vector<ui::UiTextureId> photos;  // the avatars' textures, 0 until a picture arrives
  };

  void ShowCounters(bool afterRun);
  void ShowDoubleCoinOffer(bool offered);
  void SetDoubleCoinColours(Color button, Color label);
  void CreateShowcase(bool afterRun);
  void ShowTab(Tab tab);
  void RequestTables();
  void Redraw(TableKind kind);
  void RebuildList(TableKind kind);
  void ShowPhotos(TableKind kind);
  void ShowLoading(TableKind kind, bool shown);
  void ReleasePhotos(DrawnTable& drawn);
  void MarkOwnRows();
  bool IsOwnRow(const score::TableRow& row) const;
  void LeaveTo(bool play);
  Json DumpState() const;

  LeaderboardTables tables_;
  std::array<DrawnTable, 3> drawn_;
  Tab shownTab_ = Tab::country;
  bool worldTabOpened_ = false;
  bool worldRequested_ = false;  // this opening has asked for the world table
  bool doubleCoinOffered_ = false;
  DumpSection dump_;
};

}  // namespace qm
