/*
 * Turns track layouts into scene objects: the road, obstacles, pickups, coins, tunnels and
 * decoration of each segment, and the camera, city and bend of the main scene. RegisterTracks
 * loads the shared library and registers one template per segment, and each template calls
 * BuildSegment when it is instantiated. The pool and the terrain controller are filled from the
 * same library, so it has to be loaded before they are set up. Layouts measure z from a segment's
 * near end, while the built objects measure it from the middle.
 */
#include "content/tracks/TrackBuilder.h"

#include <algorithm>
#include <cmath>

#include "content/Assets.h"
#include "content/audio/SoundBank.h"
#include "content/models/track/TrackModels.h"
#include "content/scenes/RunCameraRig.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldBendController.h"
#include "game/core/Modules.h"
#include "game/world/Ambience.h"
#include "game/world/BarrierController.h"
#include "game/world/BarrierInformation.h"
#include "game/world/BonusRoadDown.h"
#include "game/world/ChangeHeightFog.h"
#include "game/world/CreatePoolTerrains.h"
#include "game/world/CurvedController.h"
#include "game/world/DestroyParticle.h"
#include "game/world/ItemInformation.h"
#include "game/world/TerrainController.h"
#include "game/world/TerrainInformation.h"

namespace qm::content::tracks {

namespace {

// Created on first use and kept until the process ends, so references handed out through
// SharedTrackLibrary stay valid.
TrackLibrary& Library() {
  static TrackLibrary library;
  return library;
}

// The free height under a roll board.
constexpr float kRollClearance = 1.6f;
// Pickup triggers: a coin is taken by brushing it, a bigger pickup a little farther off.
constexpr float kCoinRadius = 0.6f;
constexpr float kPickupRadius = 0.8f;
// Where a camera gate holds the camera's target, from the gate.
constexpr Vec3 kGateCameraPoint{0.0f, 2.5f, -2.0f};

// Empty parts leave no separator behind: form "jump" with id "b1" appends "-jump#b1" to the kind's
// name, and a spec with neither gives the kind's name alone.
std::string ObjectName(const ContentSpec& c) {
  std::string name(ContentKindName(c.kind));
  if (!c.form.empty()) name += "-" + c.form;
  if (!c.id.empty()) name += "#" + c.id;
  return name;
}

// Local z on the segment (centred on its middle) of a distance from its near end.
float LocalZ(const SegmentLayout& s, float z) { return z - 0.5f * s.length; }

// An object whose scale is its size, with a unit box collider, so the runner reads its top as its
// position plus half its scale. A "Model" child undoes the scale for the meshes.
GameObject& MakeBox(Engine& engine, const std::string& name, GameObject& parent, const Vec3& centre, const Vec3& size,
                    int layer) {
  GameObject& o = engine.CreateObject(name, &parent);
  o.transform().SetLocalPosition(centre);
  o.transform().SetLocalScale(size);
  o.SetLayer(layer);
  o.AddComponent<BoxCollider>();
  GameObject& model = engine.CreateObject("Model", &o);
  // Cancels the parent's scale: under a box 4 wide the child is scaled by 0.25, so a mesh metre
  // stays a metre. No side of the size may be zero. The child's position is still measured in the
  // parent's scaled units, which GroundModel makes use of.
  model.transform().SetLocalScale({1.0f / size.x, 1.0f / size.y, 1.0f / size.z});
  return o;
}

// Copies the layout's behaviour values onto the two barrier components. The lights and the
// alternative object are not known yet; BuildObstacle and BuildSegment fill them in afterwards.
void AddObstacleComponents(GameObject& o, const ContentSpec& c) {
  const ObstacleSpec& s = c.obstacle;
  auto& bc = o.AddComponent<BarrierController>();
  bc.lengthBarrier = s.lengthBarrier;
  bc.percentShow = s.percentShow;
  bc.speedMove = s.speedMove;
  bc.farMoreHide = s.farMoreHide;
  bc.percentPlay = s.percentPlay;
  bc.distancePlay = s.distancePlay;
  if (s.horn) bc.audioHorn = SoundBank::Shared().Find("TrainHorn");
  auto& bi = o.AddComponent<BarrierInformation>();
  bi.supportSkis = s.supportSkis;
  bi.typeBarrier = s.typeBarrier;
  bi.typeFalling = s.typeFalling;
  bi.isWallLeft = s.isWallLeft;
  bi.isWallRight = s.isWallRight;
  bi.neverDestroy = s.neverDestroy;
}

// Needs an object made by MakeBox: it looks up the Model child without a null check and reads the
// size in metres back from the object's scale. A barrier whose form is neither jump nor roll
// becomes a full block.
void AddObstacleModel(GameObject& o, const ContentSpec& c, int theme) {
  GameObject& model = *o.FindChild("Model");
  const Vec3 size = o.transform().localScale();
  switch (c.kind) {
    case ContentKind::Barrier:
      if (c.form == "jump")
        models::AddBarrierJump(model, size);
      else if (c.form == "roll")
        models::AddBarrierRoll(model, size, kRollClearance);
      else
        models::AddBlock(model, size, theme);
      break;
    case ContentKind::Train:
      models::AddTrain(model, size, c.form == "oncoming");
      break;
    case ContentKind::Ramp:
      models::AddRamp(model, size);
      break;
    case ContentKind::Wall:
      models::AddWall(model, size, theme);
      break;
    case ContentKind::Slow:
      if (c.form == "puddle")
        models::AddPuddle(model, size);
      else
        models::AddCones(model, size);
      break;
    case ContentKind::Platform:
      models::AddPlatform(model, size);
      break;
    default:
      break;
  }
}

GameObject& BuildObstacle(Engine& engine, const SegmentLayout& seg, const ContentSpec& c, GameObject& parent,
                          int theme) {
  // Only width and height come from here; the length is the layout's own.
  const ObstacleSize size = SizeOf(c);
  const float z = LocalZ(seg, c.z);
  const int layer = Layers::kBarrier;
  GameObject* o = nullptr;
  if (c.kind == ContentKind::Ramp) {
    // A slab whose top runs from the track at its near end up to a train's roof at its far end.
    const float rise = size.height;
    const float slope = std::atan2(rise, c.length);
    const float thickness = 0.4f;
    // The slab is as long as the slope, not as its footprint: a rise of 3 over a length of 4 gives
    // a run of 5 at about 36.9 degrees.
    const float run = std::sqrt(c.length * c.length + rise * rise);
    const Vec3 topMiddle{c.x, c.y + 0.5f * rise, z};
    const Vec3 normal{0.0f, std::cos(slope), -std::sin(slope)};
    // The centre is moved half a thickness down along the normal, so it is the top face, not the
    // slab's middle, that meets the track and the roof.
    o = &MakeBox(engine, ObjectName(c), parent, topMiddle - 0.5f * thickness * normal, {size.width, thickness, run},
                 layer);
    // The negative pitch lifts the far end and agrees with the normal computed above; changing one
    // sign without the other would shift the slab off its surface.
    o->transform().SetLocalEulerAngles({-glm::degrees(slope), 0.0f, 0.0f});
  } else if (c.kind == ContentKind::Barrier && c.form == "roll") {
    // Only the board overhead is solid: the runner rolls under it.
    o = &MakeBox(engine, ObjectName(c), parent, {c.x, c.y + 0.5f * (kRollClearance + size.height), z},
                 {size.width, size.height - kRollClearance, c.length}, layer);
  } else {
    // Raised by half its height so that it stands on c.y: a jump barrier 1.2 high at y 0 covers 0
    // to 1.2.
    o = &MakeBox(engine, ObjectName(c), parent, {c.x, c.y + 0.5f * size.height, z}, {size.width, size.height, c.length},
                 layer);
  }
  // Has to come before the lights, which are stored on the BarrierController added here.
  AddObstacleComponents(*o, c);
  AddObstacleModel(*o, c, theme);
  if (c.obstacle.lights) {
    // On the front face, in the model's metres.
    GameObject& lights = engine.CreateObject("Lights", o->FindChild("Model"));
    // Just off the near face, so the lights do not lie in the same plane as the body: a length of
    // 12 puts them at z -6.1.
    lights.transform().SetLocalPosition({0.0f, 0.0f, -0.5f * c.length - 0.1f});
    models::AddHeadlights(lights, {size.width, size.height, c.length});
    // The lights start switched off; the barrier controller gets the handle to them.
    lights.SetActive(false);
    o->GetComponent<BarrierController>()->listLights = &lights;
  }
  return *o;
}

// A pickup is a trigger the runner passes through; its visible part is its "Model" child.
ItemInformation& MakeCollectable(GameObject& o, TypeItems item, const ContentSpec& c, Collider& trigger) {
  trigger.SetTrigger(true);
  auto& info = o.AddComponent<ItemInformation>();
  info.typeItem = item;
  info.percentShow = c.percentShow;
  info.heightItem = c.high;
  // Looked up once, here, so callers create the Model child before calling.
  info.meshShow = o.FindChild("Model");
  return info;
}

// The item and z are passed apart from the spec because a tunnel builds two markers from one spec,
// at its near and far ends. The spec's form only goes into the object's name.
GameObject& BuildPickup(Engine& engine, const SegmentLayout& seg, const ContentSpec& c, GameObject& parent,
                        TypeItems item, float z) {
  GameObject& o = engine.CreateObject("Pickup-" + std::string(c.form.empty() ? "marker" : c.form), &parent);
  // The trigger is centred one metre above the layout's y, as coins are at their lowest.
  o.transform().SetLocalPosition({c.x, c.y + 1.0f, LocalZ(seg, z)});
  models::AddPickup(engine.CreateObject("Model", &o), item);
  // Tunnel markers are a thin wall across the whole track: the runner passes them in any lane.
  const bool marker = item == TypeItems::startTunner || item == TypeItems::endTunner;
  // The cast gives both arms of the conditional the common type Collider; the marker's box and the
  // pickup's sphere are otherwise unrelated types here.
  Collider& trigger = marker
                          ? static_cast<Collider&>(o.AddComponent<BoxCollider>(Vec3(kTrackWidth, kTunnelHeight, 0.5f)))
                          : o.AddComponent<SphereCollider>(kPickupRadius);
  ItemInformation& info = MakeCollectable(o, item, c, trigger);
  // Signs and gates are built into the track: they stand still where other pickups spin.
  if (marker || item == TypeItems::nextGate) info.speedRotate = 0.0f;
  if (item == TypeItems::nextGate) {
    // The camera rises over the gate for a moment as the runner passes under it.
    GameObject& point = engine.CreateObject("PointFollow", &o);
    // A child of the gate, so the point moves along with the segment.
    point.transform().SetLocalPosition(kGateCameraPoint);
    info.pointFllow = &point;
  }
  return o;
}

// A coin group: one object per coin, each with its visible part as a child.
GameObject& BuildCoins(Engine& engine, const SegmentLayout& seg, const ContentSpec& c, GameObject& parent) {
  // The group sits at the middle of the coin run, and the points below are relative to it. A form
  // other than "row" is laid out as an arc.
  GameObject& group = engine.CreateObject(ObjectName(c), &parent);
  group.transform().SetLocalPosition({c.x, c.y, LocalZ(seg, c.z)});
  std::vector<Vec3> points;
  const int n = c.CoinCount();
  if (c.form == "row") {
    // Starts at the near end and advances by the step: length 8 and step 2 give z -4, -2, 0 and so
    // on.
    for (int i = 0; i < n; ++i) points.push_back({0.0f, 1.0f, -0.5f * c.length + c.step * i});
  } else {
    for (int i = 0; i < n; ++i) {
      // Runs from 0 at the first coin to 1 at the last. A single coin takes 0.5, which avoids
      // dividing by zero and places it at the top of the arc.
      const float t = n == 1 ? 0.5f : static_cast<float>(i) / static_cast<float>(n - 1);
      // 4t(1 - t) is 0 at both ends and 1 in the middle: five coins with a height of 2 lie at y 1,
      // 2.5, 3, 2.5 and 1.
      points.push_back({0.0f, 1.0f + c.height * 4.0f * t * (1.0f - t), c.length * (t - 0.5f)});
    }
  }
  for (size_t i = 0; i < points.size(); ++i) {
    GameObject& coin = engine.CreateObject("Coin" + std::to_string(i), &group);
    coin.transform().SetLocalPosition(points[i]);
    models::AddCoin(engine.CreateObject("Model", &coin));
    // Each coin has its own trigger and is taken by itself, but all share the group's show
    // percentage and height value.
    MakeCollectable(coin, TypeItems::coin, c, coin.AddComponent<SphereCollider>(kCoinRadius));
  }
  return group;
}

// Roof and walls go straight under the root, the two markers under the displays. Nothing is
// returned, so BuildSegment does not link a tunnel to an alternative.
void BuildTunnel(Engine& engine, const SegmentLayout& seg, const ContentSpec& c, GameObject& root,
                 GameObject& displays) {
  // The roof is terrain, not decoration: the ceiling check under it turns the hoverbike off.
  GameObject& roof = MakeBox(engine, "Tunnel-roof", root, {0.0f, kTunnelHeight + 0.5f, LocalZ(seg, c.z)},
                             {kTrackWidth + 4.0f, 1.0f, c.length}, Layers::kTerrain);
  models::AddTunnelPart(*roof.FindChild("Model"), roof.transform().localScale());
  // Each wall is 1 thick and centred 1.5 outside the track's edge, so it covers 1 to 2 beyond it.
  // The roof, 4 wider than the track, ends flush with the outer faces.
  for (float side : {-1.0f, 1.0f}) {
    GameObject& wall = MakeBox(engine, side < 0 ? "Tunnel-left" : "Tunnel-right", root,
                               {side * (0.5f * kTrackWidth + 1.5f), 0.5f * kTunnelHeight, LocalZ(seg, c.z)},
                               {1.0f, kTunnelHeight, c.length}, Layers::kDefault);
    models::AddTunnelPart(*wall.FindChild("Model"), wall.transform().localScale());
  }
  // Works on a copy with x and y cleared, so the markers stay centred on the track wherever the
  // tunnel's own spec lies.
  ContentSpec marker = c;
  marker.x = 0.0f;
  marker.y = 0.0f;
  marker.form = "startTunner";
  BuildPickup(engine, seg, marker, displays, TypeItems::startTunner, c.nearZ());
  marker.form = "endTunner";
  BuildPickup(engine, seg, marker, displays, TypeItems::endTunner, c.farZ());
}

// No collider is added here, and one factor scales all three axes, unlike the boxes whose scale is
// their size.
GameObject& BuildDeco(Engine& engine, const SegmentLayout& seg, const ContentSpec& c, GameObject& parent, int theme) {
  GameObject& o = engine.CreateObject("Deco-" + c.form, &parent);
  o.transform().SetLocalPosition({c.x, c.y, LocalZ(seg, c.z)});
  o.transform().SetLocalEulerAngles({0.0f, c.yaw, 0.0f});
  o.transform().SetLocalScale(Vec3(c.scale));
  models::AddDecoration(o, c.form, theme);
  return o;
}

}  // namespace

const TrackTuning& Tuning() {
  static const TrackTuning tuning;
  return tuning;
}

// BuildObstacle uses these sizes for the collider and the model alike, so a change here alters
// both what is seen and what is hit.
ObstacleSize SizeOf(const ContentSpec& c) {
  switch (c.kind) {
    case ContentKind::Barrier:
      if (c.form == "jump") return {3.8f, 1.2f};
      // The height is that of the board's top edge. BuildObstacle takes off the clearance of 1.6,
      // which leaves a board 4.4 high between 1.6 and 6.0.
      if (c.form == "roll") return {3.8f, 6.0f};
      return {3.8f, 6.5f};
    case ContentKind::Train:
      return {3.6f, kTrainHeight};
    case ContentKind::Ramp:
      // Has to match the train's height, or the ramp would end above or below the roof it leads
      // to.
      return {3.6f, kTrainHeight};
    case ContentKind::Wall:
      return {0.6f, 5.0f};
    case ContentKind::Slow:
      return c.form == "puddle" ? ObstacleSize{3.8f, 0.1f} : ObstacleSize{3.0f, 0.9f};
    case ContentKind::Platform:
      return {3.8f, 1.2f};
    default:
      return {1.0f, 1.0f};
  }
}

namespace {

// The model of a ground box stands on its top, in metres around its centre.
GameObject& GroundModel(GameObject& ground) {
  GameObject& model = *ground.FindChild("Model");
  // In the box's scaled units, where 0.5 is its top face. Ground boxes are 1 high and centred at y
  // -0.5, so the model's origin lands at y 0, the running surface.
  model.transform().SetLocalPosition({0.0f, 0.5f, 0.0f});
  return model;
}

constexpr std::string_view kFloorDustTemplate = "Effect/FloorDust";

// A burst of grit where a floor piece gives way, gone once it has settled.
GameObject& BuildFloorDust(Engine& engine, GameObject* parent) {
  GameObject& dust = engine.CreateObject("FloorDust", parent);
  auto& ps = dust.AddComponent<ParticleSystem>();
  ps.loop = false;
  ps.duration = 0.3f;
  ps.rateOverTime = 0.0f;
  // Without a loop or a steady rate, this one burst is all the dust there is.
  ps.bursts = {{0.0f, 40}};
  ps.startLifetime = {0.5f, 0.9f};
  ps.startSpeed = {3.0f, 7.0f};
  ps.startSize = {0.3f, 0.7f};
  ps.startColor = Color(0.75f, 0.68f, 0.55f, 0.9f);
  ps.colorOverLifetime[1] = Color(1.0f, 1.0f, 1.0f, 0.0f);
  ps.coneAngle = 70.0f;
  ps.shapeRadius = 2.0f;
  ps.gravity = {0.0f, -9.81f, 0.0f};
  dust.AddComponent<DestroyParticle>().timeMore = 0.0f;
  return dust;
}

// One floor piece is enough to have the whole segment's road built lane by lane instead of as a
// single box.
bool HasFloorPieces(const SegmentLayout& seg) {
  return std::any_of(seg.contents.begin(), seg.contents.end(),
                     [](const ContentSpec& c) { return c.kind == ContentKind::Floor; });
}

// A lane's stretch of road from near to far (metres from the segment's near end).
GameObject& BuildLaneGround(Engine& engine, const SegmentLayout& seg, GameObject& parent, int lane, float nearZ,
                            float farZ, int theme, const ContentSpec* floor) {
  // The far end has to lie beyond the near end, since MakeBox divides by this length.
  const float length = farZ - nearZ;
  // Lanes run from -1 to 1 around the track's middle. In a segment 60 long, a stretch from 10 to
  // 20 has its middle at 15 and so a local z of -15.
  const Vec3 centre{kLaneSpacing * static_cast<float>(lane), -0.5f, LocalZ(seg, 0.5f * (nearZ + farZ))};
  GameObject& ground =
      MakeBox(engine, floor ? "Floor" : "Ground", parent, centre, {kLaneSpacing, 1.0f, length}, Layers::kTerrain);
  models::AddLaneGround(GroundModel(ground), length, theme, floor != nullptr);
  // A null floor means solid road, which gets no falling behaviour.
  if (floor) {
    auto& piece = ground.AddComponent<BonusRoadDown>();
    piece.parentTran = &ground;
    piece.percentPlay = floor->percentPlay;
    // Has to be the name RegisterTrackTemplates registers the dust under, hence the shared
    // constant.
    piece.effectTrap = std::string(kFloorDustTemplate);
  }
  return ground;
}

// The road of a segment with floor pieces, lane by lane: the pieces, and solid road between them.
// The pieces sink and drop during a run; the segment puts them back whenever it is placed again,
// since they are listed among the contents it restores (the returned container).
GameObject& BuildLanesWithFloorPieces(Engine& engine, const SegmentLayout& seg, GameObject& root, int theme) {
  GameObject& solid = engine.CreateObject("Ground", &root);
  GameObject& floors = engine.CreateObject("Floors", &root);
  solid.SetLayer(Layers::kTerrain);
  floors.SetLayer(Layers::kTerrain);
  for (int lane = -1; lane <= 1; ++lane) {
    // Pointers into the layout, which is not changed while the segment is built.
    std::vector<const ContentSpec*> pieces;
    for (const ContentSpec& c : seg.contents)
      if (c.kind == ContentKind::Floor && c.lane == lane) pieces.push_back(&c);
    // The walk below fills the gaps between neighbours, so it needs the pieces from near to far
    // whatever order the layout lists them in.
    std::sort(pieces.begin(), pieces.end(), [](const ContentSpec* a, const ContentSpec* b) { return a->z < b->z; });
    float at = 0.0f;
    for (const ContentSpec* piece : pieces) {
      // Pieces at 10 to 20 and 20 to 30 give solid road from 0 to 10 and none between them. The
      // tolerance of a millimetre stops rounding from producing a sliver of road, whose tiny
      // length would blow up the model's inverse scale.
      if (piece->nearZ() > at + 1e-3f) BuildLaneGround(engine, seg, solid, lane, at, piece->nearZ(), theme, nullptr);
      BuildLaneGround(engine, seg, floors, lane, piece->nearZ(), piece->farZ(), theme, piece);
      at = piece->farZ();
    }
    // Closes the lane up to the segment's end. A lane without pieces gets its whole road from this
    // line, as one box.
    if (seg.length > at + 1e-3f) BuildLaneGround(engine, seg, solid, lane, at, seg.length, theme, nullptr);
  }
  return floors;
}

}  // namespace

// Registration and the pool's list both take the name from here, so the two cannot drift apart.
std::string TemplateName(std::string_view code) { return "Terrain/" + std::string(code); }

// Builds one segment in two passes: first the road and contents, sorted into containers that
// TerrainInformation points to, then the links from contents to their alternatives.
GameObject& BuildSegment(Engine& engine, const SegmentLayout& seg, GameObject* parent, int theme) {
  GameObject& root = engine.CreateObject("Terrain " + seg.code, parent);
  auto& info = root.AddComponent<TerrainInformation>();
  info.codeTerrain = seg.code;
  info.lengthTerrain = seg.length;
  info.listTerrainRan = seg.variants;
  info.percentRan = seg.percentRan;
  info.supportMenu = seg.supportMenu;

  if (HasFloorPieces(seg)) {
    info.listObjectChilds.emplace_back(&BuildLanesWithFloorPieces(engine, seg, root, theme));
  } else {
    GameObject& ground =
        MakeBox(engine, "Ground", root, {0.0f, -0.5f, 0.0f}, {kTrackWidth, 1.0f, seg.length}, Layers::kTerrain);
    models::AddGround(GroundModel(ground), seg.length, theme);
  }
  GameObject& displays = engine.CreateObject("Displays", &root);
  GameObject& insteads = engine.CreateObject("Insteads", &root);
  GameObject& coinDisplays = engine.CreateObject("CoinDisplays", &root);
  GameObject& coinInsteads = engine.CreateObject("CoinInsteads", &root);
  GameObject& decoration = engine.CreateObject("Decoration", &root);
  GameObject& twoSide = engine.CreateObject("TwoSide", &root);
  info.containDisplays = &displays;
  info.containInsteads = &insteads;
  info.coinDisplays = &coinDisplays;
  info.coinInsteads = &coinInsteads;
  info.objectTwoSide = &twoSide;

  // Links wait until all contents exist, because an owner may be listed before the alternative it
  // names.
  std::vector<std::pair<std::string, GameObject*>> alternatives;
  std::vector<std::pair<const ContentSpec*, GameObject*>> owners;
  for (const ContentSpec& c : seg.contents) {
    // Stays null for tunnels, decoration and floor pieces, which therefore take no part in the
    // linking; the floor pieces were already built with the road.
    GameObject* made = nullptr;
    if (IsObstacle(c.kind)) {
      made = &BuildObstacle(engine, seg, c, c.instead ? insteads : displays, theme);
    } else if (c.kind == ContentKind::Coins) {
      made = &BuildCoins(engine, seg, c, c.instead ? coinInsteads : coinDisplays);
    } else if (c.kind == ContentKind::Pickup) {
      made = &BuildPickup(engine, seg, c, c.instead ? insteads : displays, c.item, c.z);
    } else if (c.kind == ContentKind::Tunnel) {
      BuildTunnel(engine, seg, c, root, displays);
    } else if (c.kind == ContentKind::Deco) {
      BuildDeco(engine, seg, c, c.twoSide ? twoSide : decoration, theme);
    }
    // Independent of the next check, so an object can be an alternative and name one of its own.
    if (made && c.instead) alternatives.emplace_back(c.id, made);
    if (made && !c.alt.empty()) owners.emplace_back(&c, made);
  }
  for (auto& [owner, object] : owners) {
    for (auto& [id, alt] : alternatives) {
      // The search goes on after a match, so with duplicate ids the last one wins. An id nobody
      // has leaves the owner without an alternative.
      if (id != owner->alt) continue;
      if (auto* bc = object->GetComponent<BarrierController>()) {
        bc->objectOther = alt;
      } else if (auto* item = object->GetComponent<ItemInformation>()) {
        item->objectOther = alt;
      }
    }
  }
  return root;
}

// The theme is the index of the first scene read from the same file as the segment: a match with
// the third scene gives 2. Segments whose file has no scene get theme 0.
int ThemeOf(const TrackLibrary& library, const SegmentLayout& seg) {
  for (size_t i = 0; i < library.scenes.size(); ++i)
    if (library.scenes[i].pos.file == seg.pos.file) return static_cast<int>(i);
  return 0;
}

void RegisterTrackTemplates(Engine& engine, const TrackLibrary& library) {
  engine.RegisterTemplate(std::string(kFloorDustTemplate), BuildFloorDust);
  for (const SegmentLayout& seg : library.segments) {
    const int theme = ThemeOf(library, seg);
    // The segment is captured by reference and the theme by value. The library must outlive the
    // templates, and its segments must not be moved or refilled after registration.
    engine.RegisterTemplate(TemplateName(seg.code), [&seg, theme](Engine& e, GameObject* parent) -> GameObject& {
      return BuildSegment(e, seg, parent, theme);
    });
  }
}

const TrackLibrary& SharedTrackLibrary() { return Library(); }

void RegisterTracks(Engine& engine) {
  // Loaded once and shared by later calls, which then only register templates with their engine.
  // If loading yields no segments, the next call tries again.
  if (Library().segments.empty()) Library() = LoadTrackFolder(AssetsDir() / "tracks", Tuning().chainLength);
  RegisterTrackTemplates(engine, Library());
}

// Hands over names, not objects: each segment code is paired with its template's name, and each
// scene is a list of those codes. Both lists keep the library's order.
void AddTerrainPool(GameObject& pool, const TrackLibrary& library) {
  auto& builder = pool.AddComponent<CreatePoolTerrains>();
  for (const SegmentLayout& seg : library.segments)
    builder.listTypeTerrain.push_back({seg.code, TemplateName(seg.code)});
  for (const SceneSpec& scene : library.scenes) builder.listSceneTerrain.emplace_back(scene.codes);
}

TerrainController& AddTerrainController(GameObject& camera, const TrackLibrary& library) {
  auto& t = camera.AddComponent<TerrainController>();
  const TrackTuning& tuning = Tuning();
  t.listIndexScenesNormal = library.NormalScenes();
  t.listIndexScenesBonus = library.BonusScenes();
  // The same chain length is given to LoadTrackFolder, so a change in the tuning reaches both the
  // loading and the running track.
  t.maxShowTerrainFront = t.maxShowTerrainBack = tuning.chainLength;
  t.numEditSpeed = tuning.numEditSpeed;
  t.timeChangeSpeed = tuning.timeChangeSpeed;
  t.stepSpeedMove = tuning.stepSpeedMove;
  t.destanShowMore = tuning.destanShowMore;
  return t;
}

GameObject& BuildFakeCity(Engine& engine, GameObject* parent) {
  GameObject& city = engine.CreateObject("PanelFakeCity", parent);
  models::AddCity(city);
  return city;
}

namespace {

// The first renderer that has a material decides; a city without one gives null.
MaterialPtr CityMaterial(GameObject& city) {
  for (MeshRenderer* r : city.GetComponentsInChildren<MeshRenderer>(true))
    if (r->material) return r->material;
  return nullptr;
}

// The world's wandering bend: drifts slowly sideways and a little up and down, starting well
// ahead of the runner so the lane it runs in stays straight.
void AddWorldBend(Engine& engine, GameObject* parent) {
  GameObject& bendObject = engine.CreateObject("CurvedWorld", parent);
  bendObject.AddComponent<WorldBendController>();
  auto& curved = bendObject.AddComponent<CurvedController>();
  // The sideways range is even around zero, so neither side is favoured, while the vertical range
  // reaches further below zero than above it.
  curved.minXBend = -1.2f;
  curved.maxXBend = 1.2f;
  curved.minYBend = -0.6f;
  curved.maxYBend = 0.25f;
  curved.minXBias = 10.0f;
  curved.maxXBias = 40.0f;
  curved.minYBias = 10.0f;
  curved.maxYBias = 40.0f;
}

}  // namespace

// RegisterTracks has to have run before this, or the terrain controller would be given the scene
// lists of an empty library. Returns the camera, which also carries the terrain, fog, sky and
// effect components.
GameObject& BuildTrackInMainScene(Engine& engine, GameObject* parent) {
  GameObject& camera = engine.CreateObject("Main Camera", parent);
  camera.AddComponent<Camera>().farClip = 600.0f;
  AddRunCamera(camera);
  AddTerrainController(camera, SharedTrackLibrary());
  GameObject& city = BuildFakeCity(engine, parent);
  // A global that each build of the scene overwrites, so it refers to the city built last.
  Modules::panelFakeCity = &city;
  // The haze of the balloon ride starts from the scene's own fog and is off until a lift-off.
  auto& fog = camera.AddComponent<ChangeHeightFog>();
  const RenderSettings& rs = Renderer::Of(engine).settings();
  // Copied at this moment, so the scene's fog distances have to be set before the track is built.
  fog.fogOrigin = {rs.fogStartDistance, rs.fogEndDistance};
  fog.matBGFakeCity = CityMaterial(city);
  fog.SetEnabled(false);
  camera.AddComponent<RotateSkyBox>();
  camera.AddComponent<EffectLevel>();
  AddWorldBend(engine, parent);
  return camera;
}

}  // namespace qm::content::tracks
