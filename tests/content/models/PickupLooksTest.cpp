// Everything the runner can pick up has a model and an icon of its own, lies somewhere on the
// shipped track, and the challenge letters show their letter.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "MeshChecks.h"
#include "ProfileFixture.h"
#include "content/Assets.h"
#include "content/Content.h"
#include "content/icons/DotLetters.h"
#include "content/icons/ItemIcons.h"
#include "content/models/track/PickupModels.h"
#include "content/scenes/StartScene.h"
#include "content/tracks/TrackBuilder.h"
#include "content/tracks/TrackFormat.h"
#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Png.h"
#include "engine/ui/IconLibrary.h"
#include "game/core/Modules.h"
#include "game/world/ItemInformation.h"

namespace qm::content::models {
namespace {

// Builds pickups, mission items and letter tokens in a bare engine and judges them by mesh
// address, by closed edges and by the pixels of their rasterised icons. OnlyMesh reduces a model
// to its single mesh, while Coverage and Fingerprint reduce an icon to a number that can be
// compared. The PickupResources tests instead load the start scene, which fills the static lists
// in Modules, then build shipped segments and look at what a pickup shows after CallStart. Mesh
// addresses stand for looks there: a pickup passes when it holds the very mesh that the matching
// Add function gives a fresh object.
const Mesh& OnlyMesh(GameObject& model) {
  const auto renderers = model.GetComponentsInChildren<MeshRenderer>();
  EXPECT_EQ(renderers.size(), 1u) << model.name();
  return *renderers.front()->mesh;
}

// Share of the icon's pixels that are mostly opaque.
float Coverage(const PixelImage& picture) {
  int covered = 0;
  // Starting at 3 and stepping by 4 reads just the alpha byte of each RGBA pixel; an alpha of
  // exactly 128 does not count. In a 48 by 48 picture there are 2304 pixels, so a share above 0.15
  // takes at least 346 of them.
  for (size_t i = 3; i < picture.rgba.size(); i += 4) covered += picture.rgba[i] > 128 ? 1 : 0;
  return static_cast<float>(covered) / static_cast<float>(picture.width * picture.height);
}

// FNV-1a of the pixels: two different icons practically never share it.
uint64_t Fingerprint(const PixelImage& picture) {
  uint64_t h = 14695981039346656037ull;
  // Each byte is mixed in before the multiplication, so the same bytes in another order give
  // another hash. The product wraps around, which is well defined for unsigned integers. Width and
  // height are not hashed, so compare only pictures of one size.
  for (uint8_t byte : picture.rgba) h = (h ^ byte) * 1099511628211ull;
  return h;
}

TEST(PickupLooks, EveryKindHasAClosedModelAndAnIconOfItsOwn) {
  Engine engine;
  // Addresses are enough to tell the meshes apart because no model is destroyed inside the loop:
  // every renderer keeps its mesh, and a freed address cannot come back as a false duplicate.
  std::set<const Mesh*> meshes;
  std::set<uint64_t> pictures;
  for (int i = 0; i < kTypeItemsCount; ++i) {
    const auto kind = static_cast<TypeItems>(i);
    SCOPED_TRACE(std::string(TypeItemsName(kind)));
    GameObject& model = engine.CreateObject("Model");
    AddPickup(model, kind);
    const Mesh& mesh = OnlyMesh(model);
    // Twelve triangles is what a plain box takes, six faces of two each, so anything simpler than
    // a box fails.
    EXPECT_GE(mesh.triangleCount(), 12u);
    EXPECT_EQ(test::UnpairedEdges(mesh, 1e3f), 0);
    EXPECT_TRUE(meshes.insert(&mesh).second) << "shares its model with another kind";
    const PixelImage icon = RasterizeVectorArt(ItemIconArt(kind), 48, 48, 2);
    EXPECT_GT(Coverage(icon), 0.15f);
    EXPECT_TRUE(pictures.insert(Fingerprint(icon)).second) << "shares its icon with another kind";
  }
  // The count itself is the first value past the last kind, and -1 on the next line is the first
  // below the range, so both ends of the range check are covered.
  EXPECT_THROW(AddPickup(engine.CreateObject("Bad"), static_cast<TypeItems>(kTypeItemsCount)), std::out_of_range);
  EXPECT_THROW(ItemIconArt(static_cast<TypeItems>(-1)), std::out_of_range);
}

TEST(PickupLooks, MissionItemsHaveModelsTemplatesAndIcons) {
  Engine engine;
  RegisterPickupTemplates(engine);
  std::set<const Mesh*> meshes;
  for (int i = 0; i < kMissionItemCount; ++i) {
    SCOPED_TRACE(i);
    GameObject& model = engine.Instantiate(MissionItemTemplate(i));
    const Mesh& mesh = OnlyMesh(model);
    EXPECT_EQ(test::UnpairedEdges(mesh, 1e3f), 0);
    EXPECT_TRUE(meshes.insert(&mesh).second);
    EXPECT_GT(Coverage(RasterizeVectorArt(MissionItemIconArt(i), 48, 48, 2)), 0.15f);
  }
  // The name function must accept an index past the end and merely yield a name that no template
  // has, whereas the icon function throws for the same index.
  EXPECT_FALSE(engine.HasTemplate(MissionItemTemplate(kMissionItemCount)));
  EXPECT_THROW(MissionItemIconArt(kMissionItemCount), std::out_of_range);
}

// Whether a triangle facing the runner (-z) at the letter's raised face covers the point.
bool RaisedFaceCovers(const Mesh& mesh, Vec2 p, float faceZ) {
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const Vec3 a = mesh.vertices[mesh.indices[i]].position, b = mesh.vertices[mesh.indices[i + 1]].position,
               c = mesh.vertices[mesh.indices[i + 2]].position;
    // All three corners must lie within a thousandth of the face's depth. This drops the side
    // walls of the dots, which touch that depth with an edge only, and the token's body behind the
    // letter.
    if (std::fabs(a.z - faceZ) > 1e-3f || std::fabs(b.z - faceZ) > 1e-3f || std::fabs(c.z - faceZ) > 1e-3f) continue;
    // The cross product of the edge u to v with the line from u to p: its sign says on which side
    // of the edge the point lies, and zero means on the edge's line.
    const auto side = [&](Vec3 u, Vec3 v) { return (v.x - u.x) * (p.y - u.y) - (v.y - u.y) * (p.x - u.x); };
    const float s1 = side(a, b), s2 = side(b, c), s3 = side(c, a);
    // Accepting either all signs up or all down makes the test independent of the winding order.
    // Zero counts for both, because a dot's centre can fall exactly on the diagonal where the two
    // triangles of its square meet.
    if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0)) return true;
  }
  return false;
}

TEST(PickupLooks, EveryLetterTokenShowsItsLetterToTheRunner) {
  Engine engine;
  RegisterPickupTemplates(engine);
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    SCOPED_TRACE(std::string(1, letter));
    const Mesh& mesh = OnlyMesh(engine.Instantiate(LetterTemplate(letter)));
    EXPECT_EQ(test::UnpairedEdges(mesh, 1e3f), 0);
    float front = 0.0f;  // the nearest face to the runner is the letter's
    for (const Vertex& v : mesh.vertices) front = std::min(front, v.position.z);
    const auto rows = DotLetterRows(letter);
    std::string seen;
    for (int r = 0; r < kDotLetterRows; ++r) {
      for (int c = 0; c < kDotLetterColumns; ++c) {
        // Column 2 and row 3 sit at the model's origin, with column 0 on the runner's left (-x)
        // and row 0 on top. For example c = 0, r = 0 gives (-2, 3) dot sizes and c = 4, r = 6
        // gives (2, -3). The token's model has to keep this layout.
        const Vec2 centre{(static_cast<float>(c) - 2.0f) * kLetterDotSize,
                          (3.0f - static_cast<float>(r)) * kLetterDotSize};
        seen += RaisedFaceCovers(mesh, centre, front) ? '#' : ' ';
      }
      // The string grows over all rows, so the part from r * kDotLetterColumns onwards is just the
      // row finished now. This holds only while the check stays directly after the column loop.
      EXPECT_EQ(seen.substr(static_cast<size_t>(r) * kDotLetterColumns), rows[static_cast<size_t>(r)]) << "row " << r;
    }
  }
  EXPECT_FALSE(engine.HasTemplate(LetterTemplate('a')));
  EXPECT_THROW(AddLetterToken(engine.CreateObject("Bad"), '7'), std::invalid_argument);
}

TEST(PickupLooks, IconsAreRegisteredUnderTheirNames) {
  Engine engine;
  RegisterItemIcons(engine);
  ui::IconLibrary& icons = ui::IconLibrary::Of(engine);
  EXPECT_TRUE(icons.Has("ItemCoin"));
  EXPECT_TRUE(icons.Has("ItemStartTunner"));
  EXPECT_TRUE(icons.Has("MissionItem0"));
  // The exact total means this one call registers nothing beyond the kinds and the mission items;
  // any further icon added to it needs this sum changed.
  EXPECT_EQ(icons.size(), static_cast<size_t>(kTypeItemsCount + kMissionItemCount));
  const PixelImage* magnet = icons.Picture("ItemMagnet");
  ASSERT_NE(magnet, nullptr);
  EXPECT_EQ(magnet->width, kItemIconSize);
  if (const char* dir = std::getenv("QM_PICKUP_SHEET")) {  // every icon in a row, to look at
    std::vector<std::string> names;
    for (int i = 0; i < kTypeItemsCount; ++i) names.push_back(ItemIconName(static_cast<TypeItems>(i)));
    for (int i = 0; i < kMissionItemCount; ++i) names.push_back(MissionItemIconName(i));
    PixelImage sheet{kItemIconSize * static_cast<int>(names.size()), kItemIconSize, {}};
    sheet.rgba.assign(static_cast<size_t>(sheet.width) * sheet.height * 4, 90);
    for (size_t n = 0; n < names.size(); ++n)
      for (int y = 0; y < kItemIconSize; ++y)
        for (int x = 0; x < kItemIconSize; ++x) {
          const uint8_t* p = icons.Picture(names[n])->At(x, y);
          // Icon n starts n * kItemIconSize pixels into each row of the sheet. The row offset uses
          // the whole sheet's width, and the factor 4 turns pixels into bytes.
          uint8_t* q = &sheet.rgba[(static_cast<size_t>(y) * sheet.width + n * kItemIconSize + x) * 4];
          // Ordinary alpha blending over the grey of 90, for colours not premultiplied by alpha. A
          // channel of 200 at alpha 128 becomes (200 * 128 + 90 * 127) / 255 = 145; alpha 0 leaves
          // 90 and alpha 255 gives the icon's own colour.
          for (int c = 0; c < 3; ++c) q[c] = static_cast<uint8_t>((p[c] * p[3] + q[c] * (255 - p[3])) / 255);
          q[3] = 255;
        }
    std::filesystem::create_directories(dir);
    std::string error;
    EXPECT_TRUE(WritePng((std::filesystem::path(dir) / "item-icons.png").string(), sheet, &error)) << error;
  }
}

TEST(PickupLooks, EveryKindLiesSomewhereOnTheShippedTrack) {
  const tracks::TrackLibrary lib = tracks::LoadTrackFolder(AssetsDir() / "tracks", tracks::Tuning().chainLength);
  std::set<TypeItems> found;
  for (const tracks::SegmentLayout& s : lib.segments)
    for (const tracks::ContentSpec& c : s.contents) {
      // The item field is read for plain pickups only. Coin runs and tunnels are content kinds of
      // their own, so the items they stand for are added by hand: coin for the one, both tunnel
      // signs for the other.
      if (c.kind == tracks::ContentKind::Pickup) found.insert(c.item);
      if (c.kind == tracks::ContentKind::Coins) found.insert(TypeItems::coin);
      if (c.kind == tracks::ContentKind::Tunnel) found.insert({TypeItems::startTunner, TypeItems::endTunner});
    }
  for (int i = 0; i < kTypeItemsCount; ++i)
    EXPECT_TRUE(found.count(static_cast<TypeItems>(i))) << TypeItemsName(static_cast<TypeItems>(i));
}

// ---- the start scene's definitions on the shipped track

class PickupResources : public ::qm::test::ProfileFixture {
 protected:
  PickupResources() {
    RegisterContent(engine());
    engine().LoadSceneNow(kStartScene);
    engine().Frame(0.02);  // the resource list hands its definitions over when it starts
    // These are set after the scene has loaded and run its frame, so nothing done during start-up
    // can overwrite them.
    Modules::gameGuide = "NO";
    Modules::statusGame = StatusGame::play;
  }
  // The first pickup of that kind on the shipped segment, built and placed.
  ItemInformation& Placed(const char* code, TypeItems kind) {
    const tracks::SegmentLayout* layout = tracks::SharedTrackLibrary().FindSegment(code);
    EXPECT_NE(layout, nullptr) << code;
    GameObject& segment = tracks::BuildSegment(engine(), *layout, nullptr);
    ItemInformation* found = nullptr;
    for (ItemInformation* item : segment.GetComponentsInChildren<ItemInformation>(true))
      if (item->typeItem == kind && !found) found = item;
    EXPECT_NE(found, nullptr) << code;
    // This must be in place before CallStart runs. The tests then read startNow, meshShow and
    // valueText straight away, without running a frame, so any Modules state a pickup depends on
    // has to be set before Placed is called.
    found->percentShow = 100;
    found->CallStart();
    return *found;
  }
  static const Mesh* MeshOf(const Ref<GameObject>& model) {
    const auto* renderer = model ? model->GetComponentInChildren<MeshRenderer>() : nullptr;
    return renderer ? renderer->mesh.get() : nullptr;
  }
};

TEST_F(PickupResources, AMissionPickupShowsTheItemOfTheMissionInUse) {
  ASSERT_EQ(Modules::listMissions.size(), static_cast<size_t>(kMissionItemCount));
  Modules::dataMissionsUse = "M03;1;2;5;0;150";
  Modules::indexItemMissions = 2;
  ItemInformation& pickup = Placed("D01", TypeItems::missions);
  ASSERT_TRUE(pickup.startNow);
  GameObject& gem = engine().CreateObject("Gem");
  AddMissionItem(gem, 2);
  // The gem is built with index 2, the same as indexItemMissions, so equal addresses show that the
  // pickup chose that item and shares its mesh.
  EXPECT_EQ(MeshOf(pickup.meshShow), MeshOf(&gem));
  EXPECT_TRUE(ui::IconLibrary::Of(engine()).Has(Modules::listMissions[2].icon));
}

TEST_F(PickupResources, ALetterPickupShowsTheNextLetterOfTheWord) {
  ASSERT_EQ(Modules::listChallenge.size(), 26u);
  Modules::dataChallengeUse = "C06;1;QUILL;4;1,2";
  // Five letters are required and one is collected, so the next is at index 1, counting from zero:
  // "U". The mesh is then compared with that of a token built for the same letter.
  Modules::listTextRequire = {"Q", "U", "I", "L", "L"};
  Modules::listTextColect = {"Q"};
  ItemInformation& pickup = Placed("D02", TypeItems::challenge);
  ASSERT_TRUE(pickup.startNow);
  EXPECT_EQ(pickup.valueText, "U");
  EXPECT_EQ(pickup.indexText, 1);
  GameObject& u = engine().CreateObject("U");
  AddLetterToken(u, 'U');
  EXPECT_EQ(MeshOf(pickup.meshShow), MeshOf(&u));
}

TEST_F(PickupResources, ThePowerUpTimersAndConsumablesHaveTheirIcons) {
  ui::IconLibrary& icons = ui::IconLibrary::Of(engine());
  ASSERT_EQ(Modules::listIconItem.size(), 6u);  // hoverboard, sneakers, magnet, jetpack, multiplier, head start
  for (const SpriteRef& icon : Modules::listIconItem) EXPECT_TRUE(icons.Has(icon)) << icon;
  // Has only proves that the names exist; this pins the order too, since the list is read by
  // position and magnet is the third entry.
  EXPECT_EQ(Modules::listIconItem[2], ItemIconName(TypeItems::magnet));
  EXPECT_TRUE(icons.Has(Modules::iconHeadStart));
  EXPECT_TRUE(icons.Has(Modules::iconScoreBooster));
}

TEST_F(PickupResources, TunnelSignsAndCameraGatesStandStillWhereOtherPickupsSpin) {
  for (const char* code : {"H07", "C01", "H03"}) {
    GameObject& segment = tracks::BuildSegment(engine(), *tracks::SharedTrackLibrary().FindSegment(code), nullptr);
    for (const ItemInformation* item : segment.GetComponentsInChildren<ItemInformation>(true)) {
      const TypeItems kind = item->typeItem;
      const bool fixed = kind == TypeItems::startTunner || kind == TypeItems::endTunner || kind == TypeItems::nextGate;
      // Comparing two booleans checks both directions: the three fixed kinds must have a speed of
      // exactly zero, and every other pickup on these segments must have one that is not zero.
      EXPECT_EQ(item->speedRotate == 0.0f, fixed) << code << " " << TypeItemsName(kind);
      if (kind == TypeItems::nextGate) {
        EXPECT_TRUE(item->pointFllow) << "the gate holds the camera's point";
      }
    }
  }
}

}  // namespace
}  // namespace qm::content::models
