#include "content/scenes/MainPageLayout.h"

#include <cmath>
#include <string>

#include "content/icons/MenuIcons.h"
#include "content/pages/PageKit.h"
#include "content/pages/ShopIcons.h"
#include "content/runner/RunnerScene.h"
#include "content/scenes/SceneUi.h"
#include "content/scenes/TapToPlayCaption.h"
#include "content/skin/InterfaceSkin.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IconLibrary.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/ButtonStatus.h"

namespace qm::content {

namespace {

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kPanel{0.06f, 0.10f, 0.20f, 0.78f};   // counters and HUD plates
constexpr Color kButton{0.13f, 0.42f, 0.86f, 1};      // menu buttons
constexpr Color kButtonWarm{0.96f, 0.45f, 0.15f, 1};  // the big page buttons along the bottom
constexpr Color kScoreText{1.0f, 0.93f, 0.55f, 1};
constexpr Color kGuidePlate{0.0f, 0.0f, 0.0f, 0.45f};
constexpr float kIntroTransitionSeconds = 0.25f;  // the menu leaves; the camera swings once the intro starts

ui::Image& Icon(Engine& engine, GameObject& parent, std::string_view name, Vec2 anchor, Vec2 size, Vec2 position) {
  GameObject& o = MakeRect(engine, std::string(name.substr(4)) + "Icon", parent, anchor, size, position);
  ui::Image& image = AddImage(o, kWhite);
  image.sprite = ui::IconLibrary::Of(engine).Find(name);
  image.preserveAspect = true;
  return image;
}

ui::Image& Plate(Engine& engine, GameObject& object, Vec2 size, Color color) {
  (void)engine;
  return skin::Panel(object, color, std::min(size.x, size.y) * 0.3f, skin::Depth::Raised);
}

// A button that sends `handler` to the page's object when clicked.
ui::Button& PlateButton(Engine& engine, GameObject& object, Vec2 size, Color color, PageMainGame& page,
                        const char* handler) {
  ui::Image& face = Plate(engine, object, size, color);
  face.raycastTarget = true;
  auto& button = object.AddComponent<ui::Button>();
  button.onClick.AddMessage(page.gameObject(), handler);
  skin::StyleButton(object, face, std::min(size.x, size.y) * 0.3f);
  return button;
}

// A menu button: an icon over its label.
GameObject& MenuButton(Engine& engine, GameObject& parent, const char* name, Vec2 anchor, Vec2 size, Vec2 position,
                       Color color, std::string_view icon, PageMainGame& page, const char* handler,
                       Ref<ui::Text>& label) {
  GameObject& o = MakeRect(engine, name, parent, anchor, size, position);
  PlateButton(engine, o, size, color, page, handler);
  const float iconSize = size.y * 0.5f;
  Icon(engine, o, icon, {0.5f, 1}, {iconSize, iconSize}, {0, -size.y * 0.08f});
  GameObject& text = MakeRect(engine, "Text", o, {0.5f, 0}, {size.x - 6, size.y * 0.36f}, {0, size.y * 0.05f});
  label = &FitLabel(text, 20, ui::TextAnchor::MiddleCenter);
  return o;
}

// A counter plate: an icon at the left and a number beside it.
ui::Text& Counter(Engine& engine, GameObject& parent, const char* name, Vec2 anchor, Vec2 size, Vec2 position,
                  std::string_view icon, Color textColor = kWhite) {
  GameObject& o = MakeRect(engine, name, parent, anchor, size, position);
  Plate(engine, o, size, kPanel);
  const float iconSize = size.y - 8;
  Icon(engine, o, icon, {0, 0.5f}, {iconSize, iconSize}, {4, 0});
  GameObject& text = engine.CreateObject("Text", &o);
  text.AddComponent<ui::RectTransform>().Stretch(iconSize + 10, 2, 10, 2);
  return FitLabel(text, static_cast<int>(size.y * 0.62f), ui::TextAnchor::MiddleRight, textColor);
}

anim::ControllerPtr PageTransitions() {
  auto ctl = std::make_shared<anim::AnimatorController>();
  ctl->AddState("Menu").duration = 0.0f;
  ctl->AddState("Play").duration = kIntroTransitionSeconds;
  // On entering the state after the transition, not at the transition's last instant, which the
  // exit to it may pass over by a rounding error.
  ctl->AddState("Running").duration = 0.0f;
  ctl->FindState("Running")->AddEvent(0.0f, "StartMainGame");
  ctl->AddExitTransition("Play", "Running");
  ctl->AddAnyStateTransition("Play", "TriPlay");
  ctl->AddAnyStateTransition("Menu", "TriReset");
  return ctl;
}

void BuildMenu(Engine& engine, GameObject& container, PageMainGame& page) {
  GameObject& menu = MakeStretched(engine, "ContainUIMenu", container);
  page.containUIMenu = &menu;
  // A tap anywhere on the menu that no other button takes starts the run.
  GameObject& tap = MakeStretched(engine, "ButtonTapToPlay", menu);
  tap.AddComponent<ui::EmptyGraphic>();
  tap.AddComponent<ui::Button>().onClick.AddMessage(page.gameObject(), "ButtonPlayClick");
  GameObject& caption = AddTapToPlayCaption(engine, menu);
  page.textTapToPlay = caption.GetComponent<ui::Text>();

  // Counters along the top, the settings at the top right.
  page.textSkis = &Counter(engine, menu, "CounterSkis", {0, 1}, {118, 44}, {10, -10}, icon::kHoverboard);
  page.textKey = &Counter(engine, menu, "CounterKeys", {0, 1}, {118, 44}, {136, -10}, icon::kKey);
  page.textTotalCoins = &Counter(engine, menu, "CounterCoins", {0, 1}, {150, 44}, {262, -10}, icon::kCoin, kScoreText);
  // The count-up raises them from 0 to the stock a moment after the menu shows.
  page.textSkis->SetText("0");
  page.textKey->SetText("0");
  page.parentSkis = menu.FindChild("CounterSkis");
  page.parentKey = menu.FindChild("CounterKeys");
  auto plusOn = [&](const char* counter, const char* name, const char* handler, Ref<GameObject> PageMainGame::*target) {
    GameObject& holder = *menu.FindChild(counter);
    GameObject& plus = MakeRect(engine, name, holder, {1, 0.5f}, {30, 30}, {8, 0});
    // The count ends clear of the button, which reaches 22 units into the plate.
    const float iconSize = holder.GetComponent<ui::RectTransform>()->sizeDelta().y - 8;
    holder.FindChild("Text")->GetComponent<ui::RectTransform>()->Stretch(iconSize + 10, 2, 10 + 22, 2);
    auto& button = plus.AddComponent<ui::Button>();
    button.onClick.AddMessage(page.gameObject(), handler);
    Icon(engine, plus, icons::kPlus, {0.5f, 0.5f}, {30, 30}, {0, 0}).raycastTarget = true;
    page.navigation.push_back({&plus, target});
  };
  plusOn("CounterSkis", "ButtonSkisMenu", "ButtonSkisMenuClick", &PageMainGame::getSkisBox);
  plusOn("CounterKeys", "ButtonKeyMenu", "ButtonKeyMenuClick", &PageMainGame::getKeysBox);
  GameObject& settings = MakeRect(engine, "ButtonSetting", menu, {1, 1}, {56, 56}, {-8, -6});
  PlateButton(engine, settings, {56, 56}, kButton, page, "ButtonSettingClick");
  Icon(engine, settings, icons::kSettings, {0.5f, 0.5f}, {38, 38}, {0, 0});
  page.navigation.push_back({&settings, &PageMainGame::mesSetting});
  // Sharing the best score, under the settings.
  GameObject& share = MakeRect(engine, "ButtonShare", menu, {1, 1}, {56, 56}, {-8, -70});
  PlateButton(engine, share, {56, 56}, kButton, page, "ButtonShareClick");
  Icon(engine, share, icons::kShare, {0.5f, 0.5f}, {36, 36}, {0, 0});
  page.navigation.push_back({&share, &PageMainGame::shareFBBox});

  // Dialog buttons down the left side, the other pages along the bottom.
  struct Entry {
    const char* name;
    std::string_view icon;
    const char* handler;
    Ref<ui::Text> PageMainGame::*label;
    Ref<GameObject> PageMainGame::*target;
  };
  const Entry sides[] = {
      {"ButtonMissions", icons::kMissions, "ButtonMissionsClick", &PageMainGame::textButMission,
       &PageMainGame::missionsBox},
      {"ButtonChallenge", icons::kChallenge, "ButtonChallengeClick", &PageMainGame::textButChallenge,
       &PageMainGame::challengeBox},
      {"ButtonOnline", icons::kOnline, "ButtonOnlineClick", &PageMainGame::textButOnline,
       &PageMainGame::findOpponentsBox},
  };
  const Entry bottoms[] = {
      {"ButtonTopRun", icon::kTrophy, "ButtonRankingClick", &PageMainGame::textButTopRun,
       &PageMainGame::containAchievement},
      {"ButtonHero", icons::kHero, "ButtonHeroClick", &PageMainGame::textButHero, &PageMainGame::containHeroConstruct},
      {"ButtonShop", icons::kShop, "ButtonShopClick", &PageMainGame::textButShop, &PageMainGame::containShopItem},
  };
  auto place = [&](const Entry& e, Vec2 anchor, Vec2 size, Vec2 position, Color color) {
    GameObject& b =
        MenuButton(engine, menu, e.name, anchor, size, position, color, e.icon, page, e.handler, page.*(e.label));
    page.navigation.push_back({&b, e.target});
  };
  const Vec2 side{132, 88};
  for (size_t i = 0; i < std::size(sides); ++i)
    place(sides[i], {0, 1}, side, {10, -150 - static_cast<float>(i) * (side.y + 12)}, kButton);
  const Vec2 big{148, 96};
  for (size_t i = 0; i < std::size(bottoms); ++i)
    place(bottoms[i], {0.5f, 0}, big, {(static_cast<float>(i) - 1) * (big.x + 10), 14}, kButtonWarm);
}

void BuildHud(Engine& engine, GameObject& container, PageMainGame& page) {
  GameObject& hud = MakeStretched(engine, "ContainUIPlay", container);
  page.containUIPlay = &hud;
  // The consumable buttons' place (bottom left); the consumable code makes the buttons. The
  // power-up timers' stack is the power-up code's own.
  page.containButtonBuy = &MakeRect(engine, "ContainButtonBuy", hud, {0, 0}, {200, 200}, {10, 16});

  GameObject& pause = MakeRect(engine, "ButtonPause", hud, {0, 1}, {60, 60}, {10, -10});
  ui::Image& pauseBack = Plate(engine, pause, {60, 60}, kPanel);
  pauseBack.raycastTarget = true;
  pause.AddComponent<ui::Button>().onClick.AddMessage(page.gameObject(), "ButtonPauseGameClick");
  auto& status = pause.AddComponent<ButtonStatus>();
  status.myBackground = &pauseBack;
  status.myIcon = &Icon(engine, pause, icons::kPause, {0.5f, 0.5f}, {36, 36}, {0, 0});
  status.enableColorBackground = kPanel;
  status.disableColorBackground = Color(0.25f, 0.25f, 0.25f, 0.6f);
  page.buttonPause = &pause;
  page.navigation.push_back({&pause, &PageMainGame::mesPauseGame});

  GameObject& score = MakeRect(engine, "PanelScore", hud, {1, 1}, {210, 54}, {-10, -10});
  Plate(engine, score, {210, 54}, kPanel);
  GameObject& scoreText = MakeStretched(engine, "TextScorePlay", score);
  FitLabel(scoreText, 36, ui::TextAnchor::MiddleCenter, kScoreText).SetText("0000000");
  page.textScorePlay = &scoreText;
  GameObject& multiplier = MakeRect(engine, "PanelXPoint", hud, {1, 1}, {64, 40}, {-168, -74});
  Plate(engine, multiplier, {64, 40}, kButtonWarm);
  GameObject& xText = MakeStretched(engine, "TextXPointPlay", multiplier);
  FitLabel(xText, skin::kHeading, ui::TextAnchor::MiddleCenter).SetText("x1");
  page.textXPointPlay = &xText;
  ui::Text& coins = Counter(engine, hud, "PanelCoins", {1, 1}, {150, 44}, {-10, -72}, icon::kCoin, kScoreText);
  coins.SetText("0");
  page.textCoinPlay = &coins.gameObject();
  page.textKeyPlay = &Counter(engine, hud, "PanelKeys", {1, 1}, {110, 40}, {-10, -122}, icon::kKey);

  // The score to beat: the best score's holder and the points still to go.
  GameObject& marker = MakeRect(engine, "PanelHighScoreNow", hud, {0, 1}, {180, 56}, {80, -12});
  Plate(engine, marker, {180, 56}, kPanel);
  GameObject& avatar = MakeRect(engine, "Avatar", marker, {0, 0.5f}, {46, 46}, {5, 0});
  AddImage(avatar, kWhite).preserveAspect = true;
  GameObject& caption = MakeRect(engine, "TextHighScore", marker, {0, 1}, {120, 28}, {56, -1});
  FitLabel(caption, 16, ui::TextAnchor::MiddleLeft);
  GameObject& toBest = MakeRect(engine, "TextPointsToBest", marker, {0, 0}, {120, 26}, {56, 2});
  FitLabel(toBest, 22, ui::TextAnchor::MiddleLeft, kScoreText);
  page.panelHighScoreNow = &marker;
  page.textHighScore = &toBest;
  marker.SetActive(false);

  // The first-run guide: its text, an arrow showing the swipe, the head start's icon.
  GameObject& guide = MakeRect(engine, "PanelGameGuide", hud, {0.5f, 0.5f}, {440, 240}, {0, 60});
  GameObject& plate = MakeRect(engine, "GuidePlate", guide, {0.5f, 1}, {440, 110}, {0, 0});
  Plate(engine, plate, {440, 110}, kGuidePlate);
  GameObject& guideText = MakeRect(engine, "TextGuide", guide, {0.5f, 1}, {420, 100}, {0, -5});
  ui::Text& text = AddText(guideText, "", 30, kWhite);
  text.bestFit = true;
  text.minSize = 14;
  // Turning about its own centre, 8 units above the panel's bottom edge.
  GameObject& arrow = MakeRect(engine, "ArrowGuide", guide, {0.5f, 0}, {96, 96}, {0, 8 + 48});
  arrow.GetComponent<ui::RectTransform>()->SetPivot({0.5f, 0.5f});
  arrow.transform().SetLocalEulerAngles({0, 0, 0});
  // The runner turns the arrow from its rest pointing left (the first swipe the guide asks for):
  // 180 degrees for right, 270 for up, 90 for down. The icon itself points up.
  GameObject& arrowPicture = MakeRect(engine, "Picture", arrow, {0.5f, 0.5f}, {96, 96}, {0, 0});
  arrowPicture.transform().SetLocalEulerAngles({0, 0, 90});
  AddImage(arrowPicture, kWhite).sprite = ui::IconLibrary::Of(engine).Find(icons::kArrow);
  GameObject& itemIcon = MakeRect(engine, "IconItemBuy", guide, {0, 0}, {80, 80}, {0, -120});
  AddImage(itemIcon, kWhite).SetEnabled(false);
  page.panelGameGuide = &guide;
  guide.SetActive(false);
  hud.SetActive(false);
}

}  // namespace

MainPageScene BuildMainPage(Engine& engine, GameObject& sceneRoot) {
  icons::RegisterMenuIcons(engine);
  RegisterShopIcons(engine);
  GameObject& canvas = MakeCanvas(engine, "UI", 0, &sceneRoot);
  GameObject& container = MakeStretched(engine, "ContainMainGame", canvas);
  GameObject& cam = BuildRunInput(engine, container);
  PageMainGame& page = *cam.GetComponent<PageMainGame>();
  page.containMainGame = &container;
  cam.AddComponent<anim::Animator>().SetController(PageTransitions());
  BuildHud(engine, container, page);
  BuildMenu(engine, container, page);
  GameObject& dialogs = MakeCanvas(engine, "DialogCanvas", kDialogCanvasOrder, &sceneRoot);
  return {canvas, dialogs, container, page};
}

}  // namespace qm::content
