/*
 * Holds the table of hoverboards and builds everything shown of them: decks, trails, sparks and
 * the board carried on a back. A table row's index leads to its shape, from which an outline, then
 * a deck mesh is made; the mesh is cached and shared by ridden and carried boards alike.
 * BuildBoard puts a whole board together, either through a registered template or for the hidden
 * set that ProvideBoardTemplates keeps in Modules::listSkisUse.
 */
#include "content/runner/Hoverboards.h"

#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/characters/Characters.h"
#include "content/models/Figure.h"
#include "content/models/MeshKit.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/ItemAddHero.h"
#include "game/core/Modules.h"
#include "game/runner/PlaySparksSkis.h"
#include "game/runner/SkisController.h"

namespace qm::content {
namespace {

constexpr float kLength = 1.15f;  // nose to tail, for an adult rider
constexpr float kWidth = 0.36f;
constexpr float kThickness = 0.06f;
constexpr float kHover = 0.1f;  // the hover pads hang this far under the deck

// A row's position is the index used throughout, and the lists made from the table keep its order.
// The fields are filled by position, so a new one must be added to each row in the same place. Row
// 0 is also the look a carried board starts with.
constexpr std::array<BoardLook, kBoardCount> kBoards{{
    {"001",
     "Tourister 2000",
     0,
     DeckShape::Classic,
     {0.15f, 0.45f, 0.85f, 1},
     {0.1f, 0.12f, 0.2f, 1},
     {1.0f, 0.85f, 0.2f, 1},
     {0.4f, 0.9f, 1.0f, 1},
     {0.6f, 0.9f, 1.0f, 0.9f},
     {0.2f, 0.4f, 1.0f, 0},
     0.22f},
    {"002",
     "Speedster",
     3,
     DeckShape::Pointed,
     {0.9f, 0.25f, 0.1f, 1},
     {0.2f, 0.06f, 0.04f, 1},
     {1.0f, 0.75f, 0.1f, 1},
     {1.0f, 0.6f, 0.1f, 1},
     {1.0f, 0.8f, 0.2f, 1},
     {0.9f, 0.1f, 0.0f, 0},
     0.3f},
    {"003",
     "Impedus Magnus",
     4,
     DeckShape::Wide,
     {0.45f, 0.85f, 0.2f, 1},
     {0.12f, 0.3f, 0.1f, 1},
     {0.95f, 0.95f, 0.9f, 1},
     {0.7f, 1.0f, 0.4f, 1},
     {0.8f, 1.0f, 0.5f, 0.9f},
     {0.2f, 0.7f, 0.1f, 0},
     0.25f},
    {"004",
     "Gold Wings of Horus",
     7,
     DeckShape::Winged,
     {0.95f, 0.72f, 0.18f, 1},
     {0.08f, 0.16f, 0.46f, 1},
     {0.25f, 0.85f, 0.85f, 1},
     {1.0f, 0.85f, 0.4f, 1},
     {1.0f, 0.88f, 0.45f, 0.9f},
     {0.1f, 0.3f, 0.9f, 0},
     0.28f},
    {"005",
     "Hunny Bunny",
     5,
     DeckShape::TwinTip,
     {1.0f, 0.55f, 0.75f, 1},
     {0.95f, 0.95f, 0.95f, 1},
     {1.0f, 1.0f, 1.0f, 1},
     {1.0f, 0.5f, 0.8f, 1},
     {1.0f, 0.7f, 0.9f, 1},
     {1.0f, 0.95f, 1.0f, 0},
     0.2f},
    {"006",
     "Turbo GX Sport",
     9,
     DeckShape::Rocket,
     {0.82f, 0.85f, 0.9f, 1},
     {0.1f, 0.1f, 0.13f, 1},
     {1.0f, 0.45f, 0.05f, 1},
     {1.0f, 0.6f, 0.2f, 1},
     {1.0f, 0.75f, 0.3f, 1},
     {1.0f, 0.3f, 0.0f, 0},
     0.18f},
    {"007",
     "Splitex G Force",
     2,
     DeckShape::Pointed,
     {0.75f, 0.92f, 1.0f, 1},
     {0.35f, 0.55f, 0.7f, 1},
     {1.0f, 1.0f, 1.0f, 1},
     {0.8f, 0.95f, 1.0f, 1},
     {1.0f, 1.0f, 1.0f, 1},
     {0.6f, 0.85f, 1.0f, 0},
     0.16f},
    {"008",
     "Outspace SL",
     1,
     DeckShape::Classic,
     {0.12f, 0.14f, 0.16f, 1},
     {0.05f, 0.05f, 0.06f, 1},
     {0.1f, 1.0f, 0.9f, 1},
     {0.1f, 1.0f, 0.9f, 1},
     {0.3f, 1.0f, 0.95f, 1},
     {0.0f, 0.4f, 1.0f, 0},
     0.15f},
}};

// Stops a bad index before the table is read, including the -1 that BoardIndexById returns for an
// unknown id.
void CheckIndex(int index) {
  if (index < 0 || index >= kBoardCount) throw std::out_of_range("no hoverboard " + std::to_string(index));
}

// The deck's outline seen from above: x across, y along the board (+y the nose).
std::vector<Vec2> Outline(DeckShape shape) {
  // The outlines run counter-clockwise and do not repeat their first point at the end; a new shape
  // should do the same. The wide and the winged one have inward corners, so the points cannot
  // simply be treated as a convex shape.
  const float hl = kLength * 0.5f, hw = kWidth * 0.5f;
  // Appends an arc of an ellipse, both ends included: 0 to 180 degrees in 8 steps gives 9 points,
  // 22.5 degrees apart.
  auto round = [](float cx, float cy, float rx, float ry, float from, float to, int steps, std::vector<Vec2>& out) {
    for (int i = 0; i <= steps; ++i) {
      const float a = glm::radians(from + (to - from) * static_cast<float>(i) / static_cast<float>(steps));
      out.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
  };
  std::vector<Vec2> o;
  switch (shape) {
    case DeckShape::Classic:
      // Two half circles, at nose and tail; the straight sides need no points of their own,
      // because they are the lines joining the ends of the arcs.
      round(0, hl - hw, hw, hw, 0, 180, 8, o);
      round(0, -hl + hw, hw, hw, 180, 360, 8, o);
      break;
    case DeckShape::Pointed:
      o = {{hw, -hl}, {hw, hl * 0.35f}, {0, hl}, {-hw, hl * 0.35f}, {-hw, -hl}};
      break;
    case DeckShape::Wide:
      round(0, hl * 0.6f - hw, hw * 1.25f, hw, 0, 180, 8, o);
      o.push_back({-hw * 1.25f, -hl * 0.5f});
      o.push_back({-hw * 1.6f, -hl * 0.8f});
      o.push_back({-hw * 0.8f, -hl * 0.7f});
      o.push_back({hw * 0.8f, -hl * 0.7f});
      o.push_back({hw * 1.6f, -hl * 0.8f});
      o.push_back({hw * 1.25f, -hl * 0.5f});
      break;
    case DeckShape::Winged:
      o = {{hw * 0.8f, -hl * 0.55f},
           {hw * 2.1f, -hl * 0.95f},
           {hw * 0.9f, -hl * 0.2f},
           {hw, hl * 0.5f},
           {0, hl},
           {-hw, hl * 0.5f},
           {-hw * 0.9f, -hl * 0.2f},
           {-hw * 2.1f, -hl * 0.95f},
           {-hw * 0.8f, -hl * 0.55f},
           {0, -hl * 0.75f}};
      break;
    case DeckShape::TwinTip:
      o = {{hw * 0.6f, -hl}, {hw, -hl * 0.6f}, {hw, hl * 0.6f},   {hw * 0.6f, hl},
           {-hw * 0.6f, hl}, {-hw, hl * 0.6f}, {-hw, -hl * 0.6f}, {-hw * 0.6f, -hl}};
      break;
    case DeckShape::Rocket:
      round(0, hl - hw * 0.8f, hw * 0.8f, hw * 0.8f, 0, 180, 8, o);
      o.push_back({-hw * 0.8f, -hl});
      o.push_back({hw * 0.8f, -hl});
      break;
  }
  return o;
}

// The outline drawn flat at height y, thickness t, and shrunk by `inset` toward the middle.
void AddDeckSlab(MeshBuilder& b, const std::vector<Vec2>& outline, float y, float t, float inset) {
  std::vector<Vec2> o = outline;
  // Shrinks by a share of each coordinate and not by a fixed distance. With 0.06 the nose moves in
  // from 0.575 to about 0.54, but the side just from 0.18 to about 0.169, so the rim looks wider
  // at the ends.
  for (Vec2& p : o) p *= 1.0f - inset;
  // The outline lies in the builder's xy plane and extrudes along z: turned so that its y runs
  // along the board and the extrusion stands upright.
  b.SetTransform(glm::rotate(glm::translate(Mat4(1.0f), {0, y, 0}), glm::radians(90.0f), {1, 0, 0}));
  AddExtrusion(b, o, t);
  // The builder applies its transform to whatever is added next, so it has to be put back before
  // the flat parts follow.
  b.SetTransform(Mat4(1.0f));
}

std::shared_ptr<Mesh> DeckMesh(const BoardLook& look) {
  MeshBuilder b;
  const std::vector<Vec2> outline = Outline(look.shape);
  b.SetColor(look.rim);
  // Centred half a thickness down, so the rim slab spans -0.06 to 0 and the board's upper side is
  // at y 0.
  AddDeckSlab(b, outline, -kThickness * 0.5f, kThickness, 0.0f);
  b.SetColor(look.deck);
  // Reaches up to 0.001, just above the rim slab, so that the deck colour is not hidden by it.
  AddDeckSlab(b, outline, -0.008f, 0.018f, 0.06f);  // the top, inside the rim
  b.SetColor(look.stripe);
  AddBox(b, {0, 0.003f, 0.0f}, {kWidth * 0.22f, 0.008f, kLength * 0.7f});
  if (look.shape == DeckShape::TwinTip)
    for (float z : {-0.3f, -0.15f, 0.15f, 0.3f}) AddBox(b, {0, 0.004f, z}, {kWidth * 0.8f, 0.008f, 0.04f});
  b.SetColor(look.glow);  // hover pads
  // The pads go from 0.11 below the top up to 0.06, where they meet the deck's underside.
  for (float z : {-kLength * 0.3f, kLength * 0.3f})
    AddCylinder(b, {0, -kThickness - kHover * 0.5f, z}, kWidth * 0.3f, kHover * 0.5f, 10);
  if (look.shape == DeckShape::Rocket) {
    b.SetColor(look.rim);
    for (float x : {-kWidth * 0.35f, kWidth * 0.35f}) {
      // The turn by -90 degrees about x points the cylinder backwards. It begins 0.05 inside the
      // tail and is 0.22 long, so 0.17 of the nozzle sticks out.
      b.SetTransform(glm::rotate(glm::translate(Mat4(1.0f), {x, -0.04f, -kLength * 0.5f + 0.05f}), glm::radians(-90.0f),
                                 {1, 0, 0}));
      AddCylinder(b, {0, 0, 0}, 0.06f, 0.22f, 10);
      b.SetTransform(Mat4(1.0f));
    }
  }
  if (look.shape == DeckShape::Wide) {
    b.SetColor(look.stripe);
    // Each fin is 0.12 high around -0.09: its top 0.03 is sunk in the deck and the other 0.09
    // hangs below.
    for (float x : {-kWidth * 0.55f, kWidth * 0.55f}) AddBox(b, {x, -0.09f, -kLength * 0.38f}, {0.02f, 0.12f, 0.18f});
  }
  return b.Build();
}

// Makes a deck the first time it is asked for and keeps it for the rest of the run. The index must
// already be valid: callers loop over the table, pass 0 or have gone through CheckIndex.
const std::shared_ptr<Mesh>& SharedDeck(int index) {
  static std::array<std::shared_ptr<Mesh>, kBoardCount> meshes;
  auto& m = meshes[static_cast<size_t>(index)];
  if (!m) m = DeckMesh(kBoards[static_cast<size_t>(index)]);
  return m;
}

// Particles stream back along -z from the tail; the runner stays put while the world comes toward
// it, so world-space particles leave a trail behind the board.
void AddTrail(GameObject& board, const BoardLook& look) {
  GameObject& trail = board.engine().CreateObject("Trail", &board);
  trail.transform().SetLocalPosition({0, -kThickness, -kLength * 0.5f});
  trail.transform().SetLocalEulerAngles({-90.0f, 0, 0});  // the emission cone's axis points back
  auto& ps = trail.AddComponent<ParticleSystem>();
  ps.loop = true;
  ps.duration = 1.0f;
  // At 40 a second and a life of at most 0.45 seconds about 18 particles are alive together, well
  // within the limit of 64.
  ps.rateOverTime = 40.0f;
  ps.startLifetime = {0.25f, 0.45f};
  ps.startSpeed = {6.0f, 9.0f};
  ps.startSize = {look.trailSize * 0.7f, look.trailSize};
  ps.startColor = look.trailFrom;
  ps.colorOverLifetime[0] = Color(1, 1, 1, 1);
  ps.colorOverLifetime[1] = look.trailTo;
  ps.sizeOverLifetime[0] = 1.0f;
  ps.sizeOverLifetime[1] = 0.3f;
  ps.coneAngle = 8.0f;
  ps.shapeRadius = kWidth * 0.3f;
  ps.maxParticles = 64;
}

// The side is -1 or 1 and mirrors both the place and the tilt, so one function serves both edges.
ParticleSystem& AddSparks(GameObject& board, const char* name, float side) {
  GameObject& o = board.engine().CreateObject(name, &board);
  o.transform().SetLocalPosition({side * kWidth * 0.5f, 0, 0});
  o.transform().SetLocalEulerAngles({0, 0, side * -60.0f});  // thrown up and out past the edge
  auto& ps = o.AddComponent<ParticleSystem>();
  // Stays silent until it is started; BuildBoard hands both systems to PlaySparksSkis.
  ps.playOnAwake = false;
  ps.loop = false;
  ps.duration = 0.6f;
  ps.rateOverTime = 60.0f;
  // One run gives 25 sparks at once and about 36 more over 0.6 seconds, some 61 in all, so the
  // limit of 96 is not reached.
  ps.bursts = {{0.0f, 25}};
  ps.startLifetime = {0.2f, 0.5f};
  ps.startSpeed = {3.0f, 7.0f};
  ps.startSize = {0.05f, 0.12f};
  ps.startColor = {1.0f, 0.85f, 0.3f, 1};
  ps.colorOverLifetime[1] = {1.0f, 0.3f, 0.0f, 0};
  ps.gravity = {0, -12.0f, 0};
  ps.coneAngle = 35.0f;
  ps.maxParticles = 96;
  return ps;
}

}  // namespace

const std::array<BoardLook, kBoardCount>& BoardTable() { return kBoards; }

int BoardIndexById(std::string_view idSkis) {
  for (int i = 0; i < kBoardCount; ++i)
    if (kBoards[static_cast<size_t>(i)].idSkis == idSkis) return i;
  return -1;
}

// One entry for each board, pairing its id with the shared mesh, so a list costs no new geometry.
std::vector<SetupMeshHoverboard> BoardMeshes() {
  std::vector<SetupMeshHoverboard> out;
  for (int i = 0; i < kBoardCount; ++i)
    out.emplace_back(std::string(kBoards[static_cast<size_t>(i)].idSkis), SharedDeck(i), ModelMaterial());
  return out;
}

GameObject& AddCarriedBoard(GameObject& back, float scale) {
  Engine& engine = back.engine();
  GameObject& carried = engine.CreateObject("CarriedBoard", &back);
  // Nose up along the back, its underside against it.
  carried.transform().SetLocalPosition(Vec3(0.0f, -0.05f, -0.07f) * scale);
  carried.transform().SetLocalEulerAngles({-90.0f, 0.0f, 0.0f});
  carried.transform().SetLocalScale(Vec3(scale * 0.8f));
  // Begins as board 0; the MeshHolder child carries the list of meshes for the other looks.
  carried.AddComponent<MeshRenderer>(SharedDeck(0), ModelMaterial());
  engine.CreateObject("MeshHolder", &carried).AddComponent<ChangeMeshHoverboard>().listHoverboard = BoardMeshes();
  // Returned hidden, so the caller has to switch it on when the board is to be seen.
  carried.SetActive(false);
  return carried;
}

std::string BoardTemplateName(std::string_view idSkis) { return "Board/" + std::string(idSkis); }

// Throws std::out_of_range for a bad index before any object is made, so a failed call leaves
// nothing behind in the scene.
GameObject& BuildBoard(Engine& engine, int index, GameObject* parent) {
  CheckIndex(index);
  const BoardLook& look = kBoards[static_cast<size_t>(index)];
  Engine::BuildScope scope(engine);
  GameObject& board = engine.CreateObject(BoardTemplateName(look.idSkis), parent);
  GameObject& deck = engine.CreateObject("Deck", &board);
  deck.AddComponent<MeshRenderer>(SharedDeck(index), ModelMaterial());
  AddTrail(board, look);
  auto& sparks = board.AddComponent<PlaySparksSkis>();
  sparks.parLeft = &AddSparks(board, "SparksLeft", -1.0f);
  sparks.parRight = &AddSparks(board, "SparksRight", 1.0f);
  auto& skis = board.AddComponent<SkisController>();
  skis.idSkis = std::string(look.idSkis);
  skis.noteSkis = look.noteSkis;
  board.AddComponent<ItemAddHero>().setupItem = CharacterItemSetups(item::kSkis);
  return board;
}

// The lambda takes i by value because it runs long after the loop has ended; a reference would no
// longer point to a live variable.
void RegisterBoardTemplates(Engine& engine) {
  for (int i = 0; i < kBoardCount; ++i)
    engine.RegisterTemplate(BoardTemplateName(kBoards[static_cast<size_t>(i)].idSkis),
                            [i](Engine& e, GameObject* parent) -> GameObject& { return BuildBoard(e, i, parent); });
}

// Does nothing as long as one board in the list is still alive. If the list is empty or its
// references have all gone dead, it is cleared and filled anew in table order, so repeated calls
// add no duplicates.
void ProvideBoardTemplates(Engine& engine) {
  for (const Ref<GameObject>& board : Modules::listSkisUse)
    if (board) return;
  GameObject& holder = engine.CreateObject("ListSkisUse");
  engine.DontDestroyOnLoad(holder);
  // Switched off before the boards are built under it, so they are never active in the scene and
  // serve purely as a stock.
  holder.SetActive(false);
  Modules::listSkisUse.clear();
  for (int i = 0; i < kBoardCount; ++i) Modules::listSkisUse.emplace_back(&BuildBoard(engine, i, &holder));
}

}  // namespace qm::content
