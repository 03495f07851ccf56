/*
 * Makes the chaser and the police car entirely from code: meshes, clips and components. ChaserLook
 * holds the officer's proportions, colours and clothing, and both the rig and the clips are
 * derived from it. Meshes and clips are made on first use and then shared by each later chaser or
 * car. RegisterChaserTemplates gives the engine the two builders by name, and SetMenuChaserAndCar
 * stores those same names in the menu page.
 */
#include "content/runner/Chaser.h"

#include <glm/gtc/matrix_transform.hpp>
#include <memory>

#include "content/characters/CharacterClips.h"
#include "content/characters/CharacterRig.h"
#include "content/models/Figure.h"
#include "content/models/MeshKit.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Modules.h"
#include "game/runner/EnemyController.h"
#include "game/ui/PageMainGame.h"

namespace qm::content {
namespace {

// A patrol officer: taller and broader than the runners, in a navy uniform with a peaked cap.
struct ChaserLook {
  BodyShape shape{1.92f, 0.95f, 1.0f, 1.05f, 1.0f, 1.12f, 1.05f, 1.18f, 1.12f};
  BodyColors colors;
  MotionStyle motion{1.1f, 1.1f, 1.25f, 0.9f, 6.0f, true, MenuAction::Guard};

  ChaserLook() {
    const Color navy{0.1f, 0.14f, 0.3f, 1}, skin{0.78f, 0.57f, 0.42f, 1};
    colors.skin = colors.hands = skin;
    colors.shirt = colors.upperArms = colors.forearms = {0.2f, 0.3f, 0.55f, 1};
    colors.trousers = colors.thighs = colors.shins = navy;
    colors.shoes = {0.07f, 0.07f, 0.08f, 1};
    colors.soles = {0.15f, 0.15f, 0.15f, 1};
  }

  // Static, so that it can be passed as a plain function pointer to both BuildRig and MeasureBody.
  // Most sizes are fractions of the measured body, so the clothes follow a change of the shape;
  // the small fixed amounts keep pieces from sinking into the surface behind them.
  static void Dress(BodyParts& parts) {
    const RigMeasures& m = parts.measures();
    // The width and depth are halved to reach the sides from the centre, but hh is the full
    // height, since the head is measured upwards from its base.
    const float hw = m.headWidth * 0.5f, hh = m.headHeight, hd = m.headDepth * 0.5f;
    const Color cap{0.08f, 0.1f, 0.22f, 1}, band{0.05f, 0.05f, 0.06f, 1}, gold{0.95f, 0.78f, 0.2f, 1};
    MeshBuilder& head = parts.At(bone::kHead);
    head.SetColor({0.15f, 0.1f, 0.07f, 1});  // short hair under the cap
    AddBevelledBox(head, {0, hh * 0.8f, -0.01f}, {2 * hw + 0.02f, hh * 0.25f, 2 * hd + 0.015f}, 0.02f);
    head.SetColor({0.2f, 0.13f, 0.08f, 1});  // moustache
    AddBox(head, {0, hh * 0.3f, hd + 0.005f}, {hw * 0.9f, 0.025f, 0.02f});
    head.SetColor(band);
    AddCylinder(head, {0, hh * 0.86f, 0}, hw * 1.12f, 0.06f, 14);
    head.SetColor(cap);  // the crown, wider than the band, and the peak over the eyes
    // Starts 0.06 above the band's lower edge, which is exactly the band's height, so the crown
    // sits on top of it.
    AddCylinder(head, {0, hh * 0.86f + 0.06f, -0.01f}, hw * 1.3f, 0.07f, 14);
    head.SetColor(band);
    AddBevelledBox(head, {0, hh * 0.87f, hd + 0.05f}, {hw * 1.6f, 0.02f, 0.11f}, 0.006f);
    head.SetColor(gold);
    AddBox(head, {0, hh * 0.86f + 0.06f, hd + 0.02f}, {0.05f, 0.05f, 0.015f});
    MeshBuilder& torso = parts.At(bone::kTorso);
    torso.SetColor(band);  // belt
    AddBox(torso, {0, m.torso * 0.08f, 0}, {m.chestWidth * 1.06f, 0.06f, m.chestDepth * 1.08f});
    torso.SetColor(gold);  // buckle and badge
    // The belt's front lies at 0.54 of the chest depth, half of 1.08, so 0.55 puts the buckle just
    // in front of it.
    AddBox(torso, {0, m.torso * 0.08f, m.chestDepth * 0.55f}, {0.06f, 0.045f, 0.01f});
    AddBox(torso, {-m.chestWidth * 0.25f, m.torso * 0.72f, m.chestDepth * 0.52f}, {0.05f, 0.06f, 0.012f});
    torso.SetColor({0.92f, 0.92f, 0.9f, 1});  // shirt collar
    AddBox(torso, {0, m.torso * 0.97f, 0}, {m.chestWidth * 0.55f, 0.04f, m.chestDepth * 0.95f});
    torso.SetColor({0.85f, 0.1f, 0.1f, 1});  // tie
    AddBox(torso, {0, m.torso * 0.8f, m.chestDepth * 0.51f}, {0.035f, m.torso * 0.3f, 0.01f});
    MeshBuilder& hips = parts.At(bone::kHips);
    hips.SetColor(band);  // baton at the side
    AddCylinder(hips, {-m.hipWidth - 0.1f, -0.3f, 0}, 0.025f, 0.38f, 6);
  }
};

const ChaserLook& Look() {
  static const ChaserLook look;
  return look;
}

// Made from the same shape, colours and clothing that BuildChaser gives the rig. The two must stay
// alike, or the movements would be fitted to a body of other measures.
const ChaserClips& Clips() {
  static const ChaserClips clips =
      BuildChaserClips(Look().motion, MeasureBody(Look().shape, Look().colors, &ChaserLook::Dress));
  return clips;
}

// Adds a named child that draws the mesh. The name matters for the lamps: LightBarClip finds them
// by it.
void Show(GameObject& parent, const char* name, const std::shared_ptr<Mesh>& mesh, Vec3 at = Vec3(0.0f)) {
  GameObject& o = parent.engine().CreateObject(name, &parent);
  o.transform().SetLocalPosition(at);
  o.AddComponent<MeshRenderer>(mesh, ModelMaterial());
}

// The car stands with its middle over the origin and its front toward +z. The lambda runs on the
// first call alone, and later calls return the same mesh.
std::shared_ptr<Mesh> CarBodyMesh() {
  static const std::shared_ptr<Mesh> mesh = [] {
    MeshBuilder b;
    const Color white{0.95f, 0.95f, 0.97f, 1}, blue{0.1f, 0.25f, 0.7f, 1}, glass{0.2f, 0.28f, 0.38f, 1};
    const Color tyre{0.08f, 0.08f, 0.09f, 1}, rim{0.7f, 0.7f, 0.72f, 1};
    b.SetColor(white);
    AddBevelledBox(b, {0, 0.75f, 0}, {2.0f, 0.7f, 4.6f}, 0.12f);      // body
    AddBevelledBox(b, {0, 1.4f, -0.3f}, {1.8f, 0.65f, 2.4f}, 0.15f);  // cabin
    b.SetColor(blue);                                                 // the stripe along both sides and the bonnet
    // Slightly wider than the body, 2.03 against 2.0, so the stripe stands 0.015 proud on each
    // side and does not flicker in the same plane as the paint.
    AddBox(b, {0, 0.8f, 0}, {2.03f, 0.22f, 4.4f});
    // The body's top is at 0.75 + 0.35 = 1.1, so this strip rests on it, from 1.10 to 1.12.
    AddBox(b, {0, 1.11f, 1.7f}, {0.5f, 0.02f, 1.0f});
    b.SetColor(glass);
    AddBox(b, {0, 1.42f, 0.91f}, {1.6f, 0.5f, 0.04f});    // windscreen
    AddBox(b, {0, 1.42f, -1.51f}, {1.6f, 0.45f, 0.04f});  // rear window
    for (float x : {-0.91f, 0.91f}) AddBox(b, {x, 1.45f, -0.3f}, {0.04f, 0.42f, 2.0f});
    b.SetColor({1.0f, 0.95f, 0.7f, 1});  // headlamps
    for (float x : {-0.65f, 0.65f}) AddBox(b, {x, 0.8f, 2.31f}, {0.4f, 0.18f, 0.04f});
    b.SetColor({0.8f, 0.1f, 0.1f, 1});  // rear lamps
    for (float x : {-0.7f, 0.7f}) AddBox(b, {x, 0.85f, -2.31f}, {0.35f, 0.16f, 0.04f});
    b.SetColor({0.15f, 0.15f, 0.17f, 1});  // bumpers and the light bar's base
    AddBox(b, {0, 0.45f, 2.32f}, {2.0f, 0.2f, 0.1f});
    AddBox(b, {0, 0.45f, -2.32f}, {2.0f, 0.2f, 0.1f});
    AddBox(b, {0, 1.75f, -0.3f}, {1.3f, 0.06f, 0.32f});
    for (float x : {-0.95f, 0.95f}) {
      for (float z : {-1.45f, 1.45f}) {
        // Cylinders are built standing up; the turn about z lays the axle across the car. The
        // centre is as high as the tyre's radius, 0.38, so the tyre just touches the ground.
        b.SetTransform(glm::rotate(glm::translate(Mat4(1.0f), {x, 0.38f, z}), glm::radians(90.0f), {0, 0, 1}));
        b.SetColor(tyre);
        AddCylinder(b, {0, -0.14f, 0}, 0.38f, 0.28f, 12);
        b.SetColor(rim);
        // Longer than the tyre, 0.3 against 0.28, so the rim shows 0.01 beyond it on both faces.
        AddCylinder(b, {0, -0.15f, 0}, 0.2f, 0.3f, 8);
        b.SetTransform(Mat4(1.0f));
      }
    }
    return b.Build();
  }();
  return mesh;
}

// Flashing: the red and the blue lamp of the light bar swell and shrink in turn.
anim::ClipPtr LightBarClip() {
  // The last key of each lamp equals its first, so the loop closes without a jump. At 0.3 seconds
  // the red lamp is at its smallest and the blue one at full size.
  static const anim::ClipPtr clip = anim::ClipBuilder("PoliceLights", 0.6f)
                                        .Loop()
                                        .Key("LightRed", anim::Property::Scale, 0.0f, Vec3(1.0f))
                                        .Key("LightRed", anim::Property::Scale, 0.3f, Vec3(0.2f))
                                        .Key("LightRed", anim::Property::Scale, 0.6f, Vec3(1.0f))
                                        .Key("LightBlue", anim::Property::Scale, 0.0f, Vec3(0.2f))
                                        .Key("LightBlue", anim::Property::Scale, 0.3f, Vec3(1.0f))
                                        .Key("LightBlue", anim::Property::Scale, 0.6f, Vec3(0.2f))
                                        .Build();
  return clip;
}

}  // namespace

void ApplyChaserSetup(EnemyController& chaser) {
  AssignChaserClips(chaser, Clips());
  chaser.numEditSpeed = tempo::kChaserBase;
  chaser.pointX = kChaserPointX;
  chaser.pointZNear = kChaserPointZNear;
  chaser.pointZFar = kChaserPointZFar;
}

GameObject& BuildChaser(Engine& engine, GameObject* parent) {
  Engine::BuildScope scope(engine);
  const ChaserLook& look = Look();
  GameObject& root = BuildRig(engine, look.shape, look.colors, &ChaserLook::Dress, parent, kChaserTemplate);
  auto& player = root.AddComponent<anim::ClipPlayer>();
  // The player gets the same set of clips that ApplyChaserSetup assigns to the controller, so
  // whatever clip the controller asks for is among them.
  for (const anim::ClipPtr& clip : Clips().All()) player.AddClip(clip);
  auto& chaser = root.AddComponent<EnemyController>();
  chaser.aniEnemy = &player;
  ApplyChaserSetup(chaser);
  return root;
}

GameObject& BuildPoliceCar(Engine& engine, GameObject* parent) {
  Engine::BuildScope scope(engine);
  GameObject& car = engine.CreateObject(kPoliceCarTemplate, parent);
  Show(car, "Body", CarBodyMesh());
  static const std::shared_ptr<Mesh> red = BoxMesh({0.5f, 0.18f, 0.28f}, {1.0f, 0.15f, 0.15f, 1});
  static const std::shared_ptr<Mesh> blue = BoxMesh({0.5f, 0.18f, 0.28f}, {0.2f, 0.45f, 1.0f, 1});
  // The lamps reach down to 1.77 and the bar's base up to 1.78, so they sit in it without a gap;
  // between the two lamps 0.14 stays free.
  Show(car, "LightRed", red, {-0.32f, 1.86f, -0.3f});
  Show(car, "LightBlue", blue, {0.32f, 1.86f, -0.3f});
  auto& player = car.AddComponent<anim::ClipPlayer>();
  player.AddClip(LightBarClip());
  player.playOnStart = LightBarClip()->name;
  return car;
}

void RegisterChaserTemplates(Engine& engine) {
  engine.RegisterTemplate(kChaserTemplate,
                          [](Engine& e, GameObject* parent) -> GameObject& { return BuildChaser(e, parent); });
  engine.RegisterTemplate(kPoliceCarTemplate,
                          [](Engine& e, GameObject* parent) -> GameObject& { return BuildPoliceCar(e, parent); });
}

// Stores names and positions but makes nothing, so the templates have to be registered before the
// page builds from them.
void SetMenuChaserAndCar(PageMainGame& page) {
  page.enemyLeft = kChaserTemplate;
  page.pointStartEnemyLeft = kChaserMenuPoint;
  page.policeCar = kPoliceCarTemplate;
  page.pointPoliceCar = kPoliceCarMenuPoint;
}

}  // namespace qm::content
