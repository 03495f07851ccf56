/*
 * Builds the page where characters and boards are chosen, and fills in the fields
 * PageConstructHero works from. BuildHeroPage lays out two tabs, two halves of the same design and
 * a distant studio with three cameras. One camera draws the large preview into a texture that both
 * halves show; the other two stay switched off at spots of their own, for thumbnails. Each half
 * also gets a hidden button template and a table of row positions. The board half and the whole
 * studio are inactive when the page is returned.
 */
#include <memory>
#include <string>

#include "content/characters/Characters.h"
#include "content/models/BlobShadow.h"
#include "content/pages/HeroVoices.h"
#include "content/pages/MenuPages.h"
#include "content/pages/PageKit.h"
#include "content/pages/ShopIcons.h"
#include "content/scenes/SceneUi.h"
#include "content/skin/InterfaceSkin.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/Modules.h"
#include "game/ui/ChangeImageClick.h"
#include "game/ui/PageConstructHero.h"

namespace qm::content {

using namespace page_style;

namespace {

// Far from the track and from the high-score page's studio.
const Vec3 kStudio{600.0f, -3000.0f, 0.0f};
constexpr Vec2 kThumbSize{96, 128};
constexpr float kThumbGap = 8;
constexpr float kRowWidth = 456;
constexpr Vec2 kPreviewSize{250, 410};  // from the tabs down to the row

// Callers give the position as kStudio plus an offset, not relative to the studio object, although
// the lens becomes its child.
Camera& AddStudioCamera(Engine& engine, GameObject& studio, std::string name, Vec3 position, float fieldOfView,
                        float pitch) {
  GameObject& lens = engine.CreateObject(std::move(name), &studio);
  lens.transform().SetPosition(position);
  lens.transform().SetEulerAngles({pitch, 0.0f, 0.0f});
  auto& camera = lens.AddComponent<Camera>();
  camera.clearFlags = CameraClear::SolidColor;
  camera.backgroundColor = Color(0.16f, 0.23f, 0.37f, 1.0f);
  camera.fieldOfView = fieldOfView;
  camera.nearClip = 0.3f;
  // A short far plane keeps the studio's spots out of each other's pictures. They lie 30 m apart
  // in z, and the preview camera, 4.6 m in front of its spot, sees no further than 4.4 m behind
  // it.
  camera.farClip = 9.0f;
  camera.depth = 5.0f;
  return camera;
}

// The list button every thumbnail is copied from: its picture ("Thumb") and sale badge ("Badge").
// It waits hidden beside the row, since building a row clears the row first.
GameObject& BuildListButton(Engine& engine, GameObject& content, std::string name, std::string clickMessage,
                            GameObject& page) {
  GameObject& button = engine.CreateObject(std::move(name), &content);
  button.AddComponent<ui::RectTransform>().SetSizeDelta(kThumbSize);
  auto& layout = button.AddComponent<ui::LayoutElement>();
  layout.preferredWidth = kThumbSize.x;
  layout.preferredHeight = kThumbSize.y;
  skin::Panel(button, kCard, skin::kRadiusSmall, skin::Depth::Raised).raycastTarget = true;
  GameObject& thumb = MakeStretched(engine, "Thumb", button);
  thumb.GetComponent<ui::RectTransform>()->Stretch(4, 4, 4, 4);
  thumb.AddComponent<ui::RawImage>().raycastTarget = false;
  GameObject& badge = MakeRect(engine, "Badge", button, {1, 1}, {30, 30}, {-2, -2});
  ui::Image& badgeImage = AddIcon(engine, badge, icon::kSale);
  // Hidden by alpha rather than by SetActive, so the image stays active and showing it takes only
  // a change of colour.
  badgeImage.color.a = 0.0f;
  GameObject& owned = MakeRect(engine, "Owned", button, {0, 0}, {26, 26}, {4, 4});
  AddIcon(engine, owned, icon::kCheck);
  auto& click = button.AddComponent<ChangeImageClick>();
  click.receiver = &page;
  click.ownedMark = &owned;
  click.badge = &badgeImage;
  click.colorFontButton = kAccent;
  click.colorOriginButton = kCard;
  // The press is sent to the button itself, with clickMessage as the argument; the object holding
  // the page component is set separately, as the receiver above.
  button.AddComponent<ui::Button>().onClick.AddMessage(button, "ButtonClick", std::move(clickMessage));
  button.SetActive(false);
  return button;
}

// The horizontal row of thumbnails; returns its content.
GameObject& BuildRow(Engine& engine, GameObject& panel) {
  // The extra 12 is the list's padding of 6 above and 6 below the thumbnails, so the row is 140
  // high.
  GameObject& area = MakeRect(engine, "Scroll", panel, {0.5f, 0}, {kRowWidth, kThumbSize.y + 12}, {0, 0});
  AddImage(area, Color(0, 0, 0, 0.2f)).raycastTarget = true;
  GameObject& content = MakeScrollList(engine, area, false, {6, 6, 6, 6}, kThumbGap);
  return content;
}

// The row's x for each list index: the chosen thumbnail as near the middle as the row allows.
std::vector<float> ScrollPositions(int count) {
  std::vector<float> positions;
  const float step = kThumbSize.x + kThumbGap;
  // Width of the whole content: padding of 6 at both ends, then a step per thumbnail less the gap
  // after the last one. Five thumbnails give 12 + 520 - 8 = 524. These figures must match the
  // padding and gap passed in BuildRow.
  const float full = 12 + step * static_cast<float>(count) - kThumbGap;
  for (int i = 0; i < count; ++i) {
    // The offset that brings the middle of thumbnail i to the middle of the row, at 228. For i = 2
    // that is 228 - (6 + 208 + 48) = -34.
    const float centred = kRowWidth * 0.5f - (6 + step * static_cast<float>(i) + kThumbSize.x * 0.5f);
    const float lowest = kRowWidth - full;
    // Content that fits is never moved: four thumbnails take 420 of 456. Longer content is held
    // between lowest and 0 so that no empty space opens at either end; with five, lowest is -68
    // and the positions are 0, 0, -34, -68, -68.
    positions.push_back(full <= kRowWidth ? 0.0f : std::min(0.0f, std::max(lowest, centred)));
  }
  return positions;
}

// The parts of one half that the page component needs. The references point to objects in the
// engine's tree, so addresses taken from them stay good after the local Half is gone.
struct Half {
  GameObject& panel;
  ui::Text& note;
  MadeButton value;
  GameObject& coin;
  ui::Image& sale;
  GameObject& content;
  ui::RawImage& preview;
};

// Lays out one half: preview on the left, note and price button on the right, thumbnail row along
// the bottom. The preview is left without a texture, which the caller must assign.
Half BuildHalf(Engine& engine, GameObject& root, GameObject& camera, std::string name, std::string valueMessage) {
  GameObject& panel = MakeStretched(engine, std::move(name), root);
  panel.GetComponent<ui::RectTransform>()->Stretch(0, 100, 0, 130);
  GameObject& view = MakeRect(engine, "Preview", panel, {0, 1}, kPreviewSize, {12, 0});
  skin::Panel(view, kPanel, skin::kRadius, skin::Depth::Raised);
  GameObject& picture = MakeStretched(engine, "Picture", view);
  auto& preview = picture.AddComponent<ui::RawImage>();
  preview.raycastTarget = false;
  GameObject& sale = MakeRect(engine, "Sale", view, {1, 1}, {46, 46}, {-6, -6});
  ui::Image& saleImage = AddIcon(engine, sale, icon::kSale);
  saleImage.color.a = 0.0f;
  // The note is 330 high and the button below starts at 346, leaving a gap of 16; the button's 64
  // then ends at 410, level with the bottom of the preview.
  GameObject& noteBack = MakeRect(engine, "NoteBack", panel, {1, 1}, {196, kPreviewSize.y - 80}, {-12, 0});
  skin::Panel(noteBack, kPanel, skin::kRadius, skin::Depth::Raised);
  GameObject& note = MakeStretched(engine, "TextNote", noteBack);
  note.GetComponent<ui::RectTransform>()->Stretch(10, 10, 10, 10);
  ui::Text& noteText = FitParagraph(note, skin::kBody);
  MadeButton value = MakeButton(engine, "ButValue", panel, {1, 1}, {196, 64}, {-12, -(kPreviewSize.y - 64)}, kAccent,
                                &camera, std::move(valueMessage));
  GameObject& coin = MakeRect(engine, "IconCoin", value.object, {0, 0.5f}, {34, 34}, {10, 0});
  AddIcon(engine, coin, icon::kCoin);
  // The label starts after the coin, which covers 10 to 44 from the left edge.
  value.label.gameObject().GetComponent<ui::RectTransform>()->Stretch(48, 2, 10, 2);
  GameObject& content = BuildRow(engine, panel);
  return {panel, noteText, value, coin, saleImage, content, preview};
}

}  // namespace

GameObject& BuildHeroPage(Engine& engine, GameObject& canvas, GameObject& root) {
  Page page = MakePage(engine, canvas, "ContainHeroConstruct");
  auto& hero = page.camera.AddComponent<PageConstructHero>();
  hero.audioSource = &page.camera.AddComponent<AudioSource>();
  hero.audioHero = HeroVoices();
  CounterBar counters = MakeCounterBar(engine, page.root, true);
  hero.textCoin = &counters.coins;
  hero.textKey = &counters.keys;
  hero.textHighScore = &counters.best;

  // The tab colours match the starting state: the hero tab is lit because the board half is hidden
  // further down.
  MadeButton tabHero = MakeButton(engine, "TabHero", page.root, {0.5f, 1}, {222, 50}, {-115, -74}, kAccent,
                                  &page.camera, "ButtonBuyHeroClick", {}, true);
  MadeButton tabSkis = MakeButton(engine, "TabSkis", page.root, {0.5f, 1}, {222, 50}, {115, -74}, kPanel, &page.camera,
                                  "ButtonBuySkisClick", {}, true);
  hero.textCharactersA = &tabHero.label;
  hero.textHoverboardA = &tabSkis.label;
  hero.tabHero = &tabHero.image;
  hero.tabSkis = &tabSkis.image;
  hero.buttonTabSkis = &tabSkis.object;

  GameObject& studio = engine.CreateObject("StudioHeroConstruct", &root);
  studio.transform().SetPosition(kStudio);
  hero.studio = &studio;

  Half heroes = BuildHalf(engine, page.root, page.camera, "PanelBuyHero", "ButtonCoinHeroClick");
  hero.panelBuyHero = &heroes.panel;
  hero.textNoteHero = &heroes.note;
  hero.textValueHero = &heroes.value.label;
  hero.imageValueHero = &heroes.value.image;
  hero.iconCoinHero = &heroes.coin;
  hero.iconHeroSale = &heroes.sale;
  hero.contentHero = &heroes.content;
  hero.itemTempHero = &BuildListButton(engine, heroes.panel, "ItemHero", "ButtonHeroClick", page.camera);
  // One position per character, in list order. The count is read once here, so a list that grows
  // later would have entries without a position.
  hero.valueScrollHero = ScrollPositions(static_cast<int>(CharacterProfiles().size()));
  hero.pointShowHero = kStudio;
  BuildBlobShadow(engine, 0.7f, &studio).transform().SetPosition(kStudio + Vec3(0.0f, 0.01f, 0.0f));
  hero.scaleShowHero = Vec3(1.0f);
  // Must be set before the thumbnail camera is made, since that camera is placed relative to it.
  hero.pointShowThumHero = kStudio + Vec3(0.0f, 0.0f, 30.0f);
  hero.scaleShowThumHero = Vec3(1.0f);
  Camera& previewHero = AddStudioCamera(engine, studio, "CameraHero", kStudio + Vec3(0.0f, 1.05f, -4.6f), 30.0f, 0.0f);
  // The texture has the same size as the preview frame, 250 by 410, so the picture keeps its
  // proportions.
  previewHero.targetTexture =
      std::make_shared<RenderTexture>(static_cast<int>(kPreviewSize.x), static_cast<int>(kPreviewSize.y));
  heroes.preview.renderTexture = previewHero.targetTexture;
  Camera& thumbHero =
      AddStudioCamera(engine, studio, "CameraThumHero", hero.pointShowThumHero + Vec3(0.0f, 1.0f, -4.4f), 28.0f, 8.0f);
  thumbHero.gameObject().SetActive(false);
  hero.cameraThumHero = &thumbHero.gameObject();
  hero.thumbWidth = static_cast<int>(kThumbSize.x);
  hero.thumbHeight = static_cast<int>(kThumbSize.y);

  Half boards = BuildHalf(engine, page.root, page.camera, "PanelBuySkis", "ButtonCoinSkisClick");
  boards.panel.SetActive(false);
  hero.panelBuySkis = &boards.panel;
  hero.textNoteSkis = &boards.note;
  hero.textValueSkis = &boards.value.label;
  hero.imageValueSkis = &boards.value.image;
  hero.iconCoinSkis = &boards.coin;
  hero.iconSkisSale = &boards.sale;
  hero.contentSkis = &boards.content;
  hero.itemTempSkis = &BuildListButton(engine, boards.panel, "ItemSkis", "ButtonSkisClick", page.camera);
  // Modules::listSkisUse has to be filled before the page is built, because its size fixes the
  // length of this table.
  hero.valueScrollSkis = ScrollPositions(static_cast<int>(Modules::listSkisUse.size()));
  hero.pointShowSkis = kStudio + Vec3(0.2f, 0.0f, 0.8f);  // the rider leans out: a step back and aside
  hero.scaleShowSkis = Vec3(1.0f);
  hero.pointShowThumSkis = kStudio + Vec3(0.0f, 0.0f, 60.0f);
  hero.scaleShowThumSkis = Vec3(1.0f);
  // Both halves show the same texture, so a single preview camera serves them and whatever stands
  // before it appears in either.
  boards.preview.renderTexture = previewHero.targetTexture;
  Camera& thumbSkis =
      AddStudioCamera(engine, studio, "CameraThumSkis", hero.pointShowThumSkis + Vec3(0.0f, 0.2f, -3.4f), 30.0f, 4.0f);
  thumbSkis.gameObject().SetActive(false);
  hero.cameraThumSkis = &thumbSkis.gameObject();
  // Switches off the preview camera along with everything else in the studio; it has to be
  // activated through hero.studio before the preview can draw.
  studio.SetActive(false);

  BottomBar bottom = MakeBottomBar(engine, page);
  hero.buttonRank = &bottom.rank;
  hero.textPlay = &bottom.play;
  return page.root;
}

}  // namespace qm::content
