#include <memory>

#include "content/audio/SoundBank.h"
#include "content/models/BlobShadow.h"
#include "content/pages/MenuPages.h"
#include "content/pages/PageKit.h"
#include "content/pages/ShopIcons.h"
#include "content/scenes/SceneUi.h"
#include "content/skin/InterfaceSkin.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/EffectUpScore.h"
#include "game/ui/PageHighScore.h"

namespace qm::content {

using namespace page_style;

// Far below the track, where no run camera looks: the character runs here in front of the page's
// own camera, whose picture the page shows.
const Vec3 kHighScoreStudio{0.0f, -3000.0f, 0.0f};

GameObject& BuildHighScorePage(Engine& engine, GameObject& canvas, GameObject& root) {
  Page page = MakePage(engine, canvas, "ContainHighScore");
  auto& high = page.camera.AddComponent<PageHighScore>();
  page.root.AddComponent<ui::Button>().onClick.AddMessage(page.camera, "TapToContinue");

  GameObject& title = MakeRect(engine, "TextTitleHighScore", page.root, {0.5f, 1}, {440, 64}, {0, -40});
  high.textTitleHighScore = &FitLabel(title, 44, ui::TextAnchor::MiddleCenter, kAccent);
  GameObject& scoreBack = MakeRect(engine, "ScoreBack", page.root, {0.5f, 1}, {300, 76}, {0, -112});
  skin::Panel(scoreBack, kPanel, skin::kRadiusLarge, skin::Depth::Raised);
  GameObject& trophy = MakeRect(engine, "Icon", scoreBack, {0, 0.5f}, {56, 56}, {10, 0});
  AddIcon(engine, trophy, icon::kTrophy);
  GameObject& score = engine.CreateObject("TextHighScore", &scoreBack);
  score.AddComponent<ui::RectTransform>().Stretch(70, 0, 14, 0);
  ui::Text& scoreText = FitLabel(score, 46, ui::TextAnchor::MiddleCenter);
  score.AddComponent<EffectUpScore>().myText = &scoreText;
  high.textHighScore = &scoreText;

  // The character's stage: the studio camera's picture between the score and the hint.
  GameObject& view = MakeRect(engine, "HeroView", page.root, {0.5f, 0.5f}, {400, 460}, {0, -40});
  GameObject& studio = MakeStudio(engine, "StudioHighScore", root, view, {400, 460}, kHighScoreStudio);
  high.parentHero = &studio;
  high.pointBeginHero = kHighScoreStudio + Vec3(-4.5f, 0.0f, 2.0f);
  high.pointShowHero = kHighScoreStudio + Vec3(0.0f, 0.0f, 0.0f);
  // Where the character stops: a soft spot on the ground.
  BuildBlobShadow(engine, 0.8f, &studio).transform().SetPosition(high.pointShowHero + Vec3(0.0f, 0.01f, 0.0f));
  high.angleBeginHero = {0.0f, 114.0f, 0.0f};  // facing the way it runs in
  high.speedMove = 3.0f;
  high.audioNewHighScore = SoundBank::Shared().Find("NewHighScore");
  // The studio films only while the page is shown (PageHighScore shows and hides it).

  GameObject& tap = MakeRect(engine, "TextTapToContinue", page.root, {0.5f, 0}, {440, 56}, {0, 60});
  high.textTapToContinue = &FitLabel(tap, 30);
  return page.root;
}

}  // namespace qm::content
