/*
 * Builds what the online race adds to the main scene and links it together. One layer object
 * carries both NetworkManager and SendViewEnemyNew; room buttons hold a pointer to it and the
 * waiting dialog sends its cancel message there. The find-opponents dialog leads to the room box,
 * whose close button reports back to it. The opponent panel, the snapshot camera and the result
 * stage are built alongside, and the page's fields receive the dialogs and the panel.
 * AddRaceObjects fixes the order, because the layer must exist before anything that refers to it.
 */
#include "content/scenes/RaceDialogs.h"

#include <string>

#include "content/models/MeshKit.h"
#include "content/pages/PageKit.h"
#include "content/scenes/MenuDialogs.h"
#include "content/scenes/SceneUi.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/online/MessageFindOpponents.h"
#include "game/online/NetworkManager.h"
#include "game/online/RunEffectViewEnemy.h"
#include "game/online/SendViewEnemyNew.h"

namespace qm::content {

namespace {

using namespace page_style;

constexpr Color kRoomButton{0.13f, 0.42f, 0.86f, 1.0f};
constexpr Color kViewBack{0.04f, 0.06f, 0.12f, 1.0f};
constexpr int kRooms = 4;
// Away from the track in x and y, so the stage and the run stay out of each other's pictures.
const Vec3 kResultStudio{1200.0f, -3000.0f, 0.0f};

GameObject& RoomButton(Engine& engine, GameObject& parent, const char* name, Vec2 size, Vec2 position, Color color,
                       const std::string& room, GameObject& layer, ui::Text** label) {
  MadeButton made = MakeButton(engine, name, parent, {0.5f, 0.5f}, size, position, color, nullptr, "ClickButton");
  // Each button carries its own room name and a pointer to the network layer, so one component
  // serves the quick race and the numbered rooms.
  auto& button = made.object.AddComponent<ButtonRoom>();
  button.nameRoom = room;
  button.networkManagerBox = &layer;
  // The label is handed out only on request; callers use it to set the text or to store it for
  // later.
  if (label) *label = &made.label;
  return made.object;
}

GameObject& BuildRoomBox(Engine& engine, GameObject& canvas, GameObject& findBox, GameObject& layer,
                         MessageFindOpponents& find) {
  // The close message goes to the find-opponents dialog, not to this box, so MessageFindOpponents
  // decides what closing the rooms does.
  GameObject& dialog = MakeDialogBox(engine, "RoomBox", canvas, {420, 380}, "ButtonCloseRoomsClick", &findBox);
  GameObject& box = BoxOf(dialog);
  find.textRoomsTitle = &Title(engine, box, 320);
  for (int i = 0; i < kRooms; ++i) {
    const std::string number = std::to_string(i + 1);
    // Fills a grid of two columns row by row: rooms 1 and 2 at y 40, rooms 3 and 4 at y -100. The
    // positions are written for four rooms; with a larger kRooms, rooms 5 and up would land on the
    // lower row again.
    const Vec2 at{i % 2 == 0 ? -90.0f : 90.0f, i < 2 ? 40.0f : -100.0f};
    ui::Text* label = nullptr;
    RoomButton(engine, box, ("ButtonRoom" + number).c_str(), {160, 110}, at, kRoomButton, "Room" + number, layer,
               &label);
    label->SetText(number);  // room numbers read the same in every language
  }
  FinishDialog(dialog);
  return dialog;
}

GameObject& BuildFindOpponents(Engine& engine, GameObject& canvas, PageMainGame& page, GameObject& layer) {
  GameObject& dialog = MakeDialogBox(engine, "FindOpponentsBox", canvas, {420, 400}, "ButtonCloseClick");
  GameObject& box = BoxOf(dialog);
  // Added before the room box is built, because BuildRoomBox stores its title in this component.
  auto& find = dialog.AddComponent<MessageFindOpponents>();
  ui::Text& title = Title(engine, box, 320);
  find.textTitle = &title;
  // The same title is known to both the dialog's component and the page, so a text set through
  // either shows here.
  page.textFindOpponents = &title;
  find.textCompetitor =
      &FitLabel(MakeRect(engine, "TextCompetitor", box, {0.5f, 1}, {380, 44}, {0, -84}), 24, ui::TextAnchor::MiddleCenter,
                kSoftText);
  ui::Text* play = nullptr;
  // The quick race uses the room name "Room1", the same one that button 1 in the room box carries.
  RoomButton(engine, box, "ButtonQuickRace", {280, 96}, {0, -10}, kPlay, "Room1", layer, &play);
  find.textButPlay = play;
  MadeButton rooms =
      MakeButton(engine, "ButtonRooms", box, {0.5f, 0}, {240, 64}, {0, 34}, kRoomButton, &dialog, "ButtonRoomsClick");
  find.textButRooms = &rooms.label;
  find.roomBox = &BuildRoomBox(engine, canvas, dialog, layer, find);
  FinishDialog(dialog);
  return dialog;
}

GameObject& BuildWaiting(Engine& engine, GameObject& canvas, GameObject& layer, NetworkManager& network) {
  // The close button and the cancel button send the same message to the layer, so leaving the wait
  // takes one path through NetworkManager.
  GameObject& dialog = MakeDialogBox(engine, "NetworkBox", canvas, {400, 280}, "ButtonCancelClick", &layer);
  GameObject& box = BoxOf(dialog);
  network.textWaiting =
      &FitParagraph(MakeRect(engine, "TextWaiting", box, {0.5f, 1}, {340, 120}, {0, -50}), 30, ui::TextAnchor::MiddleCenter,
                    kText);
  MadeButton cancel =
      MakeButton(engine, "ButtonCancel", box, {0.5f, 0}, {220, 64}, {0, 30}, kRoomButton, &layer, "ButtonCancelClick");
  network.textButCancel = &cancel.label;
  FinishDialog(dialog);
  return dialog;
}

// The opponent panel in the HUD, on the left below the mission banner: who, their score, their
// view and the result over it.
GameObject& BuildOpponentPanel(Engine& engine, GameObject& hud, NetworkManager& network) {
  GameObject& panel = MakeRect(engine, "PanelViewEnemy", hud, {0, 1}, {136, 240}, {10, -216});
  AddImage(panel, Color(0.13f, 0.19f, 0.31f, 0.85f));
  auto& view = panel.AddComponent<RunEffectViewEnemy>();
  GameObject& avatar = MakeRect(engine, "Avatar", panel, {0, 1}, {36, 36}, {6, -6});
  ui::Image& avatarImage = AddImage(avatar, kText);
  avatarImage.preserveAspect = true;
  view.avatarEnemy = &avatarImage;
  network.textScoreEnemy = &FitParagraph(MakeRect(engine, "TextScoreEnemy", panel, {0, 1}, {86, 44}, {46, -2}), 18,
                                         ui::TextAnchor::MiddleLeft, kText);
  GameObject& back = MakeRect(engine, "ViewBack", panel, {0.5f, 0}, {124, 164}, {0, 6});
  AddImage(back, kViewBack);
  // Twice the 60 x 80 snapshot in each direction, which keeps its proportions and leaves a rim of
  // 2 units of the dark back around it.
  GameObject& check = MakeRect(engine, "ImageCheck", back, {0.5f, 0.5f}, {120, 160});
  auto& image = check.AddComponent<ui::RawImage>();
  image.raycastTarget = false;
  view.imageCheck = &image;
  // The dots and the result text lie over the picture as separate objects, so RunEffectViewEnemy
  // can show or hide them without touching the image.
  GameObject& loading = MakeRect(engine, "ImageLoading", back, {0.5f, 0.5f}, {100, 60});
  FitLabel(loading, 40, ui::TextAnchor::MiddleCenter, kSoftText).SetText("...");
  view.imageLoading = &loading;
  GameObject& message = MakeRect(engine, "TextMessage", back, {0.5f, 0.5f}, {124, 120});
  view.textMessage = &FitParagraph(message, 34, ui::TextAnchor::MiddleCenter, kText);
  // Hidden until a race needs it; the page and the view component keep their pointers meanwhile.
  panel.SetActive(false);
  return panel;
}

// A 60 x 80 camera riding on the run camera: the picture the opponent sees.
GameObject* BuildSnapshotCamera(Engine& engine, GameObject& sceneRoot, SendViewEnemyNew& source) {
  GameObject* runCamera = sceneRoot.FindDescendant("Main Camera");
  // Without a run camera there is nothing to ride on; the caller stores null and the source gets
  // no render texture.
  if (!runCamera) return nullptr;
  // As a child of the run camera it follows every move of that camera without code of its own.
  GameObject& lens = engine.CreateObject("SnapshotCamera", runCamera);
  auto& camera = lens.AddComponent<Camera>();
  // Field of view and far clip are copied once, here; later changes to the run camera's lens do
  // not reach the snapshot.
  if (const auto* main = runCamera->GetComponent<Camera>()) {
    camera.fieldOfView = main->fieldOfView;
    camera.farClip = main->farClip;
  }
  // The source and the camera share one texture: the camera draws into it and SendViewEnemyNew
  // holds the same pointer. Its size comes from the component's own fields, so those must be set
  // before this line.
  source.myRender = std::make_shared<RenderTexture>(source.widthImage, source.heighImage);
  camera.targetTexture = source.myRender;
  camera.clearFlags = CameraClear::SolidColor;
  camera.backgroundColor = Color(0.55f, 0.75f, 0.95f, 1.0f);
  camera.depth = -1.0f;
  lens.SetActive(false);
  return &lens;
}

// The result's stage, filmed into the result dialog: a backdrop and a glow in the win or lose
// colours (ColorBGWinLose), where the result model stands.
GameObject& BuildResultStudio(Engine& engine, GameObject& sceneRoot, GameObject& view) {
  GameObject& studio = MakeStudio(engine, "StudioResultOnline", sceneRoot, view, {300, 260}, kResultStudio);
  auto& colors = studio.AddComponent<ColorBGWinLose>();
  // The component holds the same materials the two meshes below are given, starting in the win
  // colours, so changing them there recolours the stage.
  colors.matBackground = Material::Unlit(colors.winBackground, "ResultBackground");
  colors.matGlow = Material::Unlit(colors.winGlow, "ResultGlow");
  GameObject& backdrop = engine.CreateObject("Background", &studio);
  backdrop.transform().SetLocalPosition({0.0f, 1.3f, 6.0f});
  backdrop.AddComponent<MeshRenderer>(BoxMesh({14.0f, 10.0f, 0.2f}, {1, 1, 1, 1}), colors.matBackground);
  GameObject& glow = engine.CreateObject("Glow", &studio);
  // Half a unit in front of the backdrop in z, so the glow is not hidden by it.
  glow.transform().SetLocalPosition({0.0f, 1.2f, 5.5f});
  // A quarter turn about x stands the flat disc upright, parallel to the backdrop.
  glow.transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
  MeshBuilder disc;
  AddCylinder(disc, {0, 0, 0}, 2.0f, 0.05f, 40);
  glow.AddComponent<MeshRenderer>(disc.Build(), colors.matGlow);
  return studio;
}

GameObject& BuildResultBox(Engine& engine, GameObject& canvas, GameObject& sceneRoot, PageMainGame& page) {
  // Built by hand rather than with MakeDialogBox and FinishDialog, so it has no close button and
  // none of the standard pop animation; the okay button is the only one here.
  GameObject& dialog = MakeStretched(engine, "ResultOnlineBox", canvas);
  AddImage(dialog, kDialogDim).raycastTarget = true;
  GameObject& box = MakeRect(engine, "Box", dialog, {0.5f, 0.5f}, {340, 420}, {0, -40});
  AddImage(box, kDialogBox).raycastTarget = true;
  auto& result = dialog.AddComponent<MessageResultOnline>();
  GameObject& view = MakeRect(engine, "ResultView", box, {0.5f, 1}, {300, 260}, {0, -20});
  // The studio draws into the view, so the view has to exist first. The page keeps the stage as
  // the parent for the result model.
  page.parentResultOnline = &BuildResultStudio(engine, sceneRoot, view);
  MadeButton okay = MakeButton(engine, "ButtonOkay", box, {0.5f, 0}, {240, 72}, {0, 36}, kPlay, &dialog, "ButtonOkayClick");
  result.textButOkay = &okay.label;
  dialog.SetActive(false);
  return dialog;
}

}  // namespace

void AddRaceObjects(Engine& engine, MainPageScene& scene, GameObject& sceneRoot) {
  PageMainGame& page = scene.page;
  GameObject& layer = engine.CreateObject("NetworkManager", &sceneRoot);
  auto& network = layer.AddComponent<NetworkManager>();
  auto& source = layer.AddComponent<SendViewEnemyNew>();
  network.snapshotSource = &layer;
  // The camera is made inactive and handed to the source component, which holds it for switching
  // on.
  source.snapshotCamera = BuildSnapshotCamera(engine, sceneRoot, source);
  // The opponent panel needs the HUD; without it the page's panel and the network's score text
  // stay unset, while the dialogs are still built.
  if (GameObject* hud = page.containUIPlay.get()) page.panelViewEnemy = &BuildOpponentPanel(engine, *hud, network);
  page.findOpponentsBox = &BuildFindOpponents(engine, scene.dialogs, page, layer);
  // The room box was made inside BuildFindOpponents, so the page takes it from that dialog's
  // component.
  if (auto* find = page.findOpponentsBox->GetComponent<MessageFindOpponents>()) page.roomBox = find->roomBox;
  GameObject& waiting = BuildWaiting(engine, scene.dialogs, layer, network);
  // Network layer and page refer to the same waiting dialog.
  network.waitingBox = &waiting;
  page.networkBox = &waiting;
  page.resultOnlineBox = &BuildResultBox(engine, scene.dialogs, sceneRoot, page);
}

}  // namespace qm::content
