#include <array>
#include <string>

#include "content/icons/MenuIcons.h"
#include "content/models/BlobShadow.h"
#include "content/pages/MenuPages.h"
#include "content/pages/PageKit.h"
#include "content/pages/ShopIcons.h"
#include "content/scenes/SceneUi.h"
#include "content/skin/InterfaceSkin.h"
#include "engine/ui/Button.h"
#include "engine/ui/IconLibrary.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "game/core/TextLoading.h"
#include "game/online/PageAchievement.h"
#include "game/ui/EffectUpScore.h"

namespace qm::content {

using namespace page_style;

namespace {

// Beside the high-score page's studio, far below the track.
const Vec3 kAchievementStudio{-600.0f, -3000.0f, 0.0f};

constexpr float kRowHeight = 50;
constexpr float kHeadingHeight = 38;  // the tab's name over its list
constexpr Color kRowColor{0.97f, 0.97f, 0.98f, 1.0f};
constexpr Color kRowText{0.09f, 0.13f, 0.23f, 1.0f};

// A text of a table row. Rows are mirrored as a whole in Arabic, so their texts do not follow
// the reading direction on their own; names are other players' text: no tags, cut with "…".
ui::Text& RowText(GameObject& object, int size, ui::TextAnchor alignment) {
  ui::Text& text = AddText(object, "", size, kRowText);
  text.alignment = alignment;
  text.wrap = false;
  text.richText = false;
  return text;
}

struct TableRowParts {
  GameObject& row;
  ui::Text& index;
  ui::Image& avatar;
  ui::Text& name;
  ui::Text& score;
};

// Rank, avatar (our default picture with the downloaded "Photo" over it), name and score.
TableRowParts MakeTableRow(Engine& engine, GameObject& parent, std::string name, Color background) {
  GameObject& row = engine.CreateObject(std::move(name), &parent);
  row.AddComponent<ui::RectTransform>().SetSizeDelta({0, kRowHeight});
  row.AddComponent<ui::LayoutElement>().preferredHeight = kRowHeight;
  skin::Round(AddImage(row, background), skin::kRadiusSmall);
  GameObject& index = MakeRect(engine, "Index", row, {0, 0.5f}, {44, 40}, {4, 0});
  ui::Text& indexText = RowText(index, 22, ui::TextAnchor::MiddleCenter);
  indexText.bestFit = true;
  indexText.minSize = 12;
  GameObject& avatar = MakeRect(engine, "Avatar", row, {0, 0.5f}, {40, 40}, {52, 0});
  ui::Image& avatarImage = AddIcon(engine, avatar, icons::kAvatar);
  GameObject& photo = MakeStretched(engine, "Photo", avatar);
  photo.AddComponent<ui::RawImage>().raycastTarget = false;
  photo.SetActive(false);
  GameObject& nameObject = MakeStretched(engine, "Name", row);
  nameObject.GetComponent<ui::RectTransform>()->Stretch(102, 0, 118, 0);
  ui::Text& nameText = RowText(nameObject, 20, ui::TextAnchor::MiddleLeft);
  nameText.ellipsis = true;
  GameObject& score = MakeRect(engine, "Score", row, {1, 0.5f}, {108, 40}, {-8, 0});
  ui::Text& scoreText = RowText(score, 22, ui::TextAnchor::MiddleRight);
  scoreText.bestFit = true;
  scoreText.minSize = 12;
  return {row, indexText, avatarImage, nameText, scoreText};
}

// A table's list panel: a scrolling column whose first row "Item" the page copies per entry.
GameObject& MakeListTemplate(Engine& engine, GameObject& page, std::string name) {
  GameObject& area = MakeStretched(engine, std::move(name), page);
  area.GetComponent<ui::RectTransform>()->Stretch(0, 0, 0, kHeadingHeight);
  AddImage(area, Color(0, 0, 0, 0)).raycastTarget = true;
  GameObject& content = MakeScrollList(engine, area, true, {6, 6, 6, 6}, 4);
  MakeTableRow(engine, content, "Item", kRowColor);
  area.SetActive(false);
  return area;
}

// The animated "Loading" over a table's list.
GameObject& MakeLoadingPanel(Engine& engine, GameObject& container, std::string name, Ref<ui::Text>& label) {
  GameObject& panel = MakeStretched(engine, std::move(name), container);
  panel.GetComponent<ui::RectTransform>()->Stretch(0, 0, 0, kHeadingHeight);
  skin::Panel(panel, Color(kPanel.r, kPanel.g, kPanel.b, 0.85f), skin::kRadius, skin::Depth::Raised);
  GameObject& caption = MakeRect(engine, "TextLoading", panel, {0.5f, 0.5f}, {300, 44});
  ui::Text& text = FitLabel(caption, skin::kHeading, ui::TextAnchor::MiddleCenter, kSoftText);
  label = &text;
  panel.AddComponent<TextLoading>().textLoading = &text;
  return panel;
}

// A tab's container: the tab's name at its top (label B), the list or panel below.
GameObject& MakeTabContainer(Engine& engine, GameObject& page, std::string name, Ref<ui::Text>& heading) {
  GameObject& container = MakeStretched(engine, std::move(name), page);
  container.GetComponent<ui::RectTransform>()->Stretch(10, 172, 10, 296);
  skin::Panel(container, kPanel, skin::kRadius, skin::Depth::Raised);
  GameObject& title = MakeStretched(engine, "Heading", container);
  title.GetComponent<ui::RectTransform>()->Place({0.5f, 1}, {440, kHeadingHeight - 4}, {0, -2});
  heading = &FitLabel(title, 24, ui::TextAnchor::MiddleCenter, kAccent);
  return container;
}

// The friends tab: the sign-in offer (there is no friends list in this game).
void MakeFriendsTab(Engine& engine, PageAchievement& achievement, GameObject& container) {
  GameObject& login = MakeStretched(engine, "PanelFBLogin", container);
  login.GetComponent<ui::RectTransform>()->Stretch(0, 0, 0, kHeadingHeight);
  achievement.panelFBLogin = &login;
  GameObject& avatar = MakeRect(engine, "Icon", login, {0.5f, 1}, {84, 84}, {0, -10});
  AddIcon(engine, avatar, icons::kOnline);
  GameObject& note = MakeRect(engine, "TextNoteBonus", login, {0.5f, 0.5f}, {400, 80}, {0, 0});
  achievement.textNoteBonus = &FitParagraph(note, 24, ui::TextAnchor::MiddleCenter, kText);
  MadeButton button = MakeButton(engine, "ButLoginFB", login, {0.5f, 0}, {260, 56}, {0, 40}, kAccent,
                                 &achievement.gameObject(), "ButtonLoginFacebook");
  achievement.textLoginFB = &button.label;
}

void MakeTabs(Engine& engine, GameObject& page, PageAchievement& achievement) {
  const struct {
    const char* name;
    const char* message;
    Ref<ui::Text> PageAchievement::*label;    // on the tab (A)
    Ref<ui::Text> PageAchievement::*lit;      // on its face while shown (C)
  } tabs[] = {
      {"TabFriend", "ButtonTopFacebookClick", &PageAchievement::textTopFriendA, &PageAchievement::textTopFriendC},
      {"TabCountry", "ButtonTopCountryClick", &PageAchievement::textTopCountryA, &PageAchievement::textTopCountryC},
      {"TabWorld", "ButtonTopWorldClick", &PageAchievement::textTopWorldA, &PageAchievement::textTopWorldC},
      {"TabMultiplayer", "ButtonTopMultiplayerClick", &PageAchievement::textTopMultiplayerA,
       &PageAchievement::textTopMultiplayerC},
  };
  const Vec2 size{112, 46};
  for (size_t i = 0; i < std::size(tabs); ++i) {
    const float x = -174.0f + 116.0f * static_cast<float>(i);
    MadeButton tab = MakeButton(engine, tabs[i].name, page, {0.5f, 1}, size, {x, -246}, kPanel,
                                &achievement.gameObject(), tabs[i].message);
    achievement.*tabs[i].label = &tab.label;
    achievement.tabImages[i] = &tab.image;
    // The shown tab's face: lit, its name in dark letters; presses go through to the tab.
    GameObject& face = MakeStretched(engine, "Shown", tab.object);
    AddImage(face, achievement.colorTabOn);
    GameObject& text = MakeStretched(engine, "Text", face);
    text.GetComponent<ui::RectTransform>()->Stretch(8, 2, 8, 2);
    achievement.*tabs[i].lit = &FitLabel(text, static_cast<int>(size.y * 0.42f), ui::TextAnchor::MiddleCenter, kRowText);
    achievement.tabShownFaces[i] = &face;
    face.SetActive(false);
  }
}

// The score of the run (or the best) and its coins, with the showcase beside them.
void MakeResults(Engine& engine, GameObject& root, GameObject& page, PageAchievement& achievement) {
  GameObject& panel = MakeRect(engine, "PanelResult", page, {0.5f, 1}, {460, 172}, {0, -66});
  skin::Panel(panel, kPanel, skin::kRadius, skin::Depth::Raised);
  GameObject& view = MakeRect(engine, "HeroView", panel, {0, 0.5f}, {140, 164}, {4, 0});
  achievement.parentHero = &MakeStudio(engine, "StudioAchievement", root, view, {140, 164}, kAchievementStudio);
  // The studio's camera frames about 3.8 m above its ground: the character, scaled up and set a
  // little lower, fills the small view from head to feet.
  achievement.pointShowHero = kAchievementStudio + Vec3(0.0f, -0.4f, 0.0f);
  achievement.scaleShowHero = {1.5f, 1.5f, 1.5f};
  BuildBlobShadow(engine, 1.2f, achievement.parentHero.get())
      .transform()
      .SetPosition(achievement.pointShowHero + Vec3(0.0f, 0.01f, 0.0f));
  auto counter = [&](std::string name, std::string_view icon, float y) -> ui::Text& {
    GameObject& box = MakeRect(engine, std::move(name), panel, {1, 1}, {300, 50}, {-8, y});
    GameObject& glyph = MakeRect(engine, "Icon", box, {0, 0.5f}, {42, 42}, {0, 0});
    AddIcon(engine, glyph, icon);
    GameObject& value = engine.CreateObject("Value", &box);
    value.AddComponent<ui::RectTransform>().Stretch(52, 0, 0, 0);
    // The number stays beside its icon in every language.
    ui::Text& text = FitLabel(value, 38, ui::TextAnchor::MiddleCenter);
    text.alignment = ui::TextAnchor::MiddleLeft;
    value.AddComponent<EffectUpScore>().myText = &text;
    return text;
  };
  achievement.textHighScore = &counter("RunScore", icon::kTrophy, -8);
  achievement.textHighCoin = &counter("RunCoins", icon::kCoin, -60);
  MadeButton offer = MakeButton(engine, "ButDoubleCoin", panel, {1, 0}, {300, 50}, {-8, 8}, Color(1, 1, 1, 1),
                                &achievement.gameObject(), "DoubleCoins", icon::kCoin);
  achievement.doubleCoin = offer.object.GetComponent<ui::Button>();
  achievement.textDoubleCoin = &offer.label;
}

// The player's own line under the tables, lit like the player's rows in them.
void MakeOwnRow(Engine& engine, GameObject& page, PageAchievement& achievement) {
  // Over the score column, which is on the left in Arabic.
  GameObject& caption = MakeRect(engine, "TextScore", page, {0.5f, 0}, {444, 28}, {0, 145});
  achievement.textScore = &FitLabel(caption, 16, ui::TextAnchor::MiddleRight, kSoftText);
  GameObject& holder = MakeRect(engine, "OwnRowHolder", page, {0.5f, 0}, {460, kRowHeight}, {0, 92});
  TableRowParts own = MakeTableRow(engine, holder, "OwnRow", achievement.colorOwnRow);
  own.row.GetComponent<ui::RectTransform>()->Stretch(0, 0, 0, 0);
  achievement.fbIndex = &own.index;
  achievement.fbAvatar = &own.avatar;
  achievement.fbName = &own.name;
  achievement.fbScore = &own.score;
}

void MakeWaysOut(Engine& engine, const Page& page, PageAchievement& achievement) {
  MakeButton(engine, "ButHome", page.root, {0, 0}, {96, 64}, {14, 20}, kPanel, &page.camera, "ButtonGoHomeClick",
             icon::kHome);
  MakeButton(engine, "ButShop", page.root, {0, 0}, {96, 64}, {120, 20}, kPanel, &page.camera, "ButtonShopClick",
             icons::kShop);
  MadeButton play =
      MakeButton(engine, "ButPlay", page.root, {1, 0}, {220, 64}, {-14, 20}, kPlay, &page.camera, "ButtonPlayClick");
  achievement.textPlay = &play.label;
}

}  // namespace

GameObject& BuildAchievementPage(Engine& engine, GameObject& canvas, GameObject& root) {
  icons::RegisterMenuIcons(engine);
  Page page = MakePage(engine, canvas, "ContainAchievement");
  auto& achievement = page.camera.AddComponent<PageAchievement>();
  CounterBar counters = MakeCounterBar(engine, page.root, false);
  achievement.textCoin = &counters.coins;
  achievement.textKey = &counters.keys;
  achievement.colorBlinkCoinA = Color(1, 1, 1, 1);
  achievement.colorBlinkCoinB = Color(0.26f, 0.76f, 0.36f, 1);
  achievement.colorBlinkTextA = kRowText;
  achievement.colorBlinkTextB = Color(1, 1, 1, 1);
  MakeResults(engine, root, page.root, achievement);
  MakeTabs(engine, page.root, achievement);

  // The world tab lies lowest; each tab shows its own container and hides the others.
  achievement.parentListWorld = &MakeTabContainer(engine, page.root, "ParentListWorld", achievement.textTopWorldB);
  achievement.parentListCountry =
      &MakeTabContainer(engine, page.root, "ParentListCountry", achievement.textTopCountryB);
  achievement.parentListMultiplayer =
      &MakeTabContainer(engine, page.root, "ParentListMultiplayer", achievement.textTopMultiplayerB);
  achievement.parentListFriend = &MakeTabContainer(engine, page.root, "ParentListFriend", achievement.textTopFriendB);
  MakeFriendsTab(engine, achievement, *achievement.parentListFriend);
  achievement.panelLoadingB =
      &MakeLoadingPanel(engine, *achievement.parentListWorld, "PanelLoadingB", achievement.textLoadingB);
  achievement.panelLoadingC =
      &MakeLoadingPanel(engine, *achievement.parentListCountry, "PanelLoadingC", achievement.textLoadingC);
  achievement.panelLoadingD =
      &MakeLoadingPanel(engine, *achievement.parentListMultiplayer, "PanelLoadingD", achievement.textLoadingD);
  achievement.listTempCountry = &MakeListTemplate(engine, page.root, "ListTempCountry");
  achievement.listTempWorld = &MakeListTemplate(engine, page.root, "ListTempWorld");
  achievement.listTempMultiplayer = &MakeListTemplate(engine, page.root, "ListTempMultiplayer");
  // A list's place in its container is the template's: under the tab's heading.
  const Vec3 underHeading{0.0f, -kHeadingHeight / 2, 0.0f};
  achievement.pointListCountry = achievement.pointListWorld = achievement.pointListMultiplayer = underHeading;
  // The country tab is shown first: it is the one asked for at every opening.
  achievement.parentListWorld->SetActive(false);
  achievement.parentListMultiplayer->SetActive(false);
  achievement.parentListFriend->SetActive(false);
  for (size_t i = 0; i < achievement.tabImages.size(); ++i) {
    achievement.tabImages[i]->color = i == 1 ? achievement.colorTabOn : achievement.colorTabOff;
    achievement.tabShownFaces[i]->SetActive(i == 1);
  }

  MakeOwnRow(engine, page.root, achievement);
  MakeWaysOut(engine, page, achievement);
  return page.root;
}

}  // namespace qm::content
