/*
 * Builds a fixed scene in code: render settings first, then camera and sun, four track segments,
 * the figure with its shadow, the tram and a particle fountain. Everything hangs under one root
 * object, which is returned together with the camera and the figure. Materials, the unit box and
 * the coin mesh are made once and shared by the segments, while houses get meshes of their own.
 * Positions and colours come from fixed formulas with no random numbers, so repeated builds lay
 * out the same track.
 */
#include "tests/demo/DemoScene.h"

#include <cmath>

#include "content/models/BlobShadow.h"
#include "content/models/Figure.h"
#include "content/models/MeshKit.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "tests/demo/DemoModels.h"

namespace qm::demo {

using namespace content;  // the model kit the demo is built from

namespace {

// Segments are placed at multiples of this length, so the lengthwise positions inside one have to
// stay between 0 and 30 to avoid running into the next.
constexpr float kSegmentLength = 30.0f;
// Distance between lane centres, which lie at x -2.5, 0 and 2.5.
constexpr float kLaneWidth = 2.5f;

// Turns the sky with time, as the game's sky turner does.
class DemoSkyTurner : public ComponentOf<DemoSkyTurner> {
 public:
  float degreesPerSecond = 1.0f;
  // Computes the angle from the total time instead of adding to it, so the frame rate doesn't
  // affect it: at 1 degree per second the sky stands at 90 after 90 seconds. Without a renderer or
  // a skybox nothing happens.
  void Update() override {
    if (Renderer* r = Renderer::Find(engine()))
      if (r->settings().skybox)
        r->settings().skybox->SetFloat("_Rotation", static_cast<float>(engine().time().time) * degreesPerSecond);
  }
};

// One set is made per scene and passed by reference, so the segments share these materials.
struct DemoMaterials {
  MaterialPtr ground = Material::Lit({0.55f, 0.5f, 0.45f, 1}, "Ground");
  MaterialPtr rail = Material::Lit({0.6f, 0.62f, 0.66f, 1}, "Rail");
  MaterialPtr sleeper = Material::Lit({0.45f, 0.3f, 0.2f, 1}, "Sleeper");
  MaterialPtr building = Material::Lit({1, 1, 1, 1}, "Building");  // colours from the vertices
  MaterialPtr coin = Material::Lit({1.0f, 0.82f, 0.2f, 1}, "Coin");
};

// One segment: ground, three pairs of rails, sleepers, houses on both sides, coins: 60 boxes.
void AddSegment(Engine& engine, GameObject& parent, int index, const DemoMaterials& m,
                const std::shared_ptr<Mesh>& unitBox, const std::shared_ptr<Mesh>& coinMesh) {
  GameObject& seg = engine.CreateObject("Segment" + std::to_string(index), &parent);
  seg.transform().SetLocalPosition({0, 0, kSegmentLength * static_cast<float>(index)});
  // Scales a mesh of unit size to the wanted size, which lets one mesh serve ground, rails and
  // sleepers.
  auto box = [&](const MaterialPtr& mat, Vec3 center, Vec3 size, const std::shared_ptr<Mesh>& mesh) {
    GameObject& o = engine.CreateObject("Box", &seg);
    o.transform().SetLocalPosition(center);
    o.transform().SetLocalScale(size);
    o.AddComponent<MeshRenderer>(mesh, mat);
  };
  // Centred at -0.25 and 0.5 thick, so the top of the ground is at y 0.
  box(m.ground, {0, -0.25f, kSegmentLength / 2}, {kLaneWidth * 3 + 1.0f, 0.5f, kSegmentLength}, unitBox);  // 1
  for (int lane = -1; lane <= 1; ++lane)                                                                   // 6 rails
    for (float side : {-0.6f, 0.6f})
      box(m.rail, {lane * kLaneWidth + side, 0.08f, kSegmentLength / 2}, {0.12f, 0.16f, kSegmentLength}, unitBox);
  for (int i = 0; i < 15; ++i)  // 15 sleepers across the track
    box(m.sleeper, {0, 0.02f, 1.0f + 2.0f * static_cast<float>(i)}, {kLaneWidth * 3, 0.06f, 0.5f}, unitBox);
  // 20 houses: a coloured block each, heights varying.
  const Color walls[4] = {
      {0.9f, 0.75f, 0.55f, 1}, {0.7f, 0.8f, 0.9f, 1}, {0.95f, 0.6f, 0.5f, 1}, {0.75f, 0.9f, 0.7f, 1}};
  for (int i = 0; i < 10; ++i)
    for (float side : {-1.0f, 1.0f}) {
      // Mixes segment, row and side into a wall colour. In segment 0, row 1 gives colour 3 on the
      // left and 0 on the right.
      const int k = (index * 7 + i * 3 + (side > 0 ? 1 : 0)) % 4;
      // Heights run from 3 to 9 in steps of 1.5. In segment 0, row 1 gives 7 % 5 = 2 and so 6 on
      // the left, and 10 % 5 = 0 and so 3 on the right.
      const float h = 3.0f + static_cast<float>((index * 5 + i * 7 + (side > 0 ? 3 : 0)) % 5) * 1.5f;
      // The wall colour is stored in the vertices, so a house needs its own mesh while the
      // material stays shared.
      MeshBuilder b;
      b.SetColor(walls[k]);
      AddBevelledBox(b, {0, 0.5f, 0}, {1, 1, 1}, 0.04f);
      box(m.building, {side * (kLaneWidth * 1.5f + 3.5f), h / 2, 1.5f + 3.0f * static_cast<float>(i)}, {4.0f, h, 2.6f},
          b.Build());
    }
  // 18 coins in the lanes.
  for (int i = 0; i < 18; ++i) {
    // Six coins in a row share a lane, then the line moves over by one. Segment 0 goes through
    // lanes -1, 0, 1 and segment 1 starts at lane 0.
    const int lane = (i / 6 + index) % 3 - 1;
    GameObject& c = engine.CreateObject("Coin", &seg);
    c.transform().SetLocalPosition({lane * kLaneWidth, 0.8f, 4.0f + 1.4f * static_cast<float>(i)});
    // Stands the flat disc on its edge.
    c.transform().SetLocalEulerAngles({0, 0, 90});
    c.AddComponent<MeshRenderer>(coinMesh, m.coin);
  }
}

}  // namespace

DemoSceneParts AddDemoScene(Engine& engine) {
  Renderer& renderer = Renderer::Of(engine);
  Engine::BuildScope scope(engine);
  DemoSceneParts parts;
  GameObject& root = engine.CreateObject("DemoScene");
  parts.root = &root;

  RenderSettings& rs = renderer.settings();
  rs.skybox = MakeSkyMaterial();
  rs.fog = true;
  // Taken from the sky's horizon so that distant objects fade into the sky. The skybox has to be
  // set before this line.
  rs.fogColor = rs.skybox->GetColor("_HorizonColor");
  rs.fogStartDistance = 40.0f;
  // The track ends at z 112, which is 118.5 from the camera along z, so its far end lies almost at
  // full fog.
  rs.fogEndDistance = 120.0f;
  rs.ambientLight = {0.5f, 0.5f, 0.55f, 1};
  rs.bend.bendX = -4.0f;
  rs.bend.bendY = -2.0f;
  rs.bend.biasX = 10.0f;
  rs.bend.biasY = 10.0f;

  GameObject& camera = engine.CreateObject("Camera", &root);
  camera.transform().SetPosition({0, 4.2f, -6.5f});
  camera.transform().SetEulerAngles({16, 0, 0});
  Camera& cam = camera.AddComponent<Camera>();
  cam.fieldOfView = 60.0f;
  cam.farClip = 300.0f;
  camera.AddComponent<DemoSkyTurner>();
  parts.camera = &camera;

  GameObject& sun = engine.CreateObject("Sun", &root);
  sun.transform().SetEulerAngles({50, -35, 0});
  sun.AddComponent<Light>().intensity = 0.75f;

  DemoMaterials m;
  const auto unitBox = BoxMesh({1, 1, 1}, {1, 1, 1, 1});
  MeshBuilder coin;
  // Starts at -0.06 with a height of 0.12, so the coin is centred on its origin and turns about
  // its middle.
  AddCylinder(coin, {0, -0.06f, 0}, 0.35f, 0.12f, 10);
  const auto coinMesh = coin.Build();
  GameObject& track = engine.CreateObject("Track", &root);
  track.transform().SetPosition({0, 0, -8.0f});  // the first segment starts behind the camera
  for (int i = 0; i < 4; ++i) AddSegment(engine, track, i, m, unitBox, coinMesh);

  GameObject& figure = BuildDemoFigure(engine, &root);
  figure.transform().SetPosition({0, 0, 0});
  // A child of the figure, so it moves along with it. It is raised a little so that it doesn't
  // coincide with the ground's surface at y 0.
  BuildBlobShadow(engine, 0.5f, &figure).transform().SetLocalPosition({0, 0.03f, 0});
  parts.figure = &figure;

  GameObject& tram = BuildDemoTram(engine, &root);
  // The tram is 10 long, so it occupies z 17 to 27 in the lane on the +x side.
  tram.transform().SetPosition({kLaneWidth, 0, 22.0f});

  GameObject& fountain = engine.CreateObject("Sparkles", &root);
  fountain.transform().SetPosition({-kLaneWidth, 0.8f, 6.0f});
  ParticleSystem& ps = fountain.AddComponent<ParticleSystem>();
  ps.loop = true;
  ps.duration = 2.0f;
  // At 40 a second and a lifetime of at most 1.2 seconds, about 48 particles are alive at once at
  // the most.
  ps.rateOverTime = 40.0f;
  ps.startLifetime = {0.6f, 1.2f};
  ps.startSpeed = {2.0f, 4.0f};
  ps.startSize = {0.15f, 0.3f};
  ps.startColor = {1.0f, 0.85f, 0.3f, 1};
  ps.gravity = {0, -6, 0};
  ps.coneAngle = 30.0f;
  ps.colorOverLifetime[1] = {1, 0.4f, 0.1f, 0};
  ps.sizeOverLifetime[1] = 0.3f;
  return parts;
}

}  // namespace qm::demo
