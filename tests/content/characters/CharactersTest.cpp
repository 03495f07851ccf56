// The seven characters: profiles and lookups, bones by the names the item code attaches to, sizes
// that follow the profiles, looks that differ, attachment records, and copies that animate their
// own bones.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

#include "CharacterChecks.h"
#include "content/characters/CharacterRig.h"
#include "content/characters/Characters.h"
#include "content/models/Figure.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/ItemAddHero.h"
#include "game/core/Modules.h"
#include "game/runner/HeroController.h"

namespace qm::content {
namespace {

// Builds the playable characters from their profile table and checks the figures, their bones,
// their item models and a clone against that table. GoogleTest makes a new fixture for each test,
// so every test starts with its own empty engine, already made current. The tests index the table
// from 0 to kCharacterCount - 1 and pass the same index to BuildCharacter, so table order and
// figure order have to agree. Palette and MeshExtent read the finished meshes, which lets the
// checks judge what is drawn rather than what the profile says.
class CharactersTest : public ::testing::Test {
 protected:
  // The engine member is constructed before this body runs, so MakeCurrent acts on a complete
  // engine.
  CharactersTest() { engine.MakeCurrent(); }
  Engine engine;
};

TEST_F(CharactersTest, SevenProfilesInTheOrderOfTheirTextsWithUniqueCodes) {
  const char* names[] = {"Max", "Stella", "Tadita", "Akio", "Runubis", "Rock Star", "Kiki"};
  ASSERT_EQ(CharacterProfiles().size(), 7u);
  std::set<std::string_view> ids, bodies;
  for (int i = 0; i < kCharacterCount; ++i) {
    const CharacterProfile& p = CharacterProfiles()[i];
    EXPECT_EQ(p.name, names[i]);
    EXPECT_EQ(p.noteHero, i);
    // insert reports false for a value already in the set, so a repeated id fails at the second
    // profile that uses it and is printed.
    EXPECT_TRUE(ids.insert(p.idHero).second) << p.idHero;
    EXPECT_TRUE(bodies.insert(p.codeBody).second) << p.codeBody;
    // Both lookups must lead back to the index the profile was read from; an id or body code that
    // finds another row would give a player the wrong character.
    EXPECT_EQ(CharacterIndexById(p.idHero), i);
    EXPECT_EQ(CharacterIndexByBody(p.codeBody), i);
  }
  EXPECT_EQ(CharacterProfiles()[0].idHero, "001");  // the character every new player owns
  EXPECT_EQ(CharacterProfiles()[0].costHero, 0.0f);
  EXPECT_EQ(CharacterIndexById("008"), -1);
  // An empty code is answered like an unknown one, with -1, and must not match a profile.
  EXPECT_EQ(CharacterIndexByBody(""), -1);
}

TEST_F(CharactersTest, ABadIndexOrBodyCodeIsRefused) {
  // Valid indices are 0 to 6, so 7 is the first one past the end.
  EXPECT_THROW(BuildCharacter(engine, 7), std::out_of_range);
  EXPECT_THROW(BuildCharacter(engine, -1), std::out_of_range);
  EXPECT_THROW(CharacterClipsOf(9), std::out_of_range);
  // A body code is looked up as text, and an unknown one yields null instead of the exception a
  // bad index raises; callers have to test the pointer.
  EXPECT_EQ(BuildCharacterByBody(engine, "N99"), nullptr);
  GameObject* kiki = BuildCharacterByBody(engine, "N07");
  ASSERT_NE(kiki, nullptr);
  EXPECT_EQ(kiki->name(), "Kiki");
}

TEST_F(CharactersTest, EveryFigureHasTheKitsBonesAndItsJointsAndStandsAsTallAsItsProfile) {
  float lastHeight = 0;
  // Shortest to tallest by profile: Kiki, Stella, Max, Tadita, Akio, Rock Star, Runubis.
  for (int i : {6, 1, 0, 2, 3, 5, 4}) {
    const CharacterProfile& p = CharacterProfiles()[i];
    SCOPED_TRACE(p.name);
    GameObject& figure = BuildCharacter(engine, i);
    for (const char* name : bone::kAll) EXPECT_NE(FindBone(figure, name), nullptr) << name;
    for (const char* name : {rig::kForearmL, rig::kForearmR, rig::kShinL, rig::kShinR})
      EXPECT_NE(FindBone(figure, name), nullptr) << name;
    // Each pose channel is a path from the figure's root, so a bone with the right name under the
    // wrong parent still fails here.
    for (const std::string& path : PoseChannels()) EXPECT_NE(figure.FindPath(path), nullptr) << path;
    EXPECT_NE(figure.FindPath(bonepath::kBoard), nullptr);
    // The attachment points carry no mesh of their own.
    EXPECT_EQ(FindBone(figure, bone::kBack)->GetComponent<MeshRenderer>(), nullptr);
    EXPECT_EQ(FindBone(figure, bone::kBoard)->GetComponent<MeshRenderer>(), nullptr);

    const test::Extent e = test::MeshExtent(figure);
    EXPECT_NEAR(e.low, 0.0f, 0.005f);  // soles on the ground
    // The crown at the profile's height; hats, hair and ears stand a little above it.
    const float crown = test::MeshExtent(figure, FindBone(figure, bone::kHead)).high;
    // The band is relative to the profile: a height of 1.80 m allows a crown between 1.746 m and
    // 2.016 m.
    EXPECT_GT(crown, p.height * 0.97f);
    EXPECT_LT(crown, p.height * 1.12f);
    // The head bone's own position is compared, not the top of its mesh, so a tall hat or ears
    // cannot change the order from shortest to tallest.
    const float neck = FindBone(figure, bone::kHead)->transform().position().y;
    EXPECT_GT(neck, lastHeight);
    lastHeight = neck;
  }
}

// Colours of a figure's vertices, rounded.
std::set<uint32_t> Palette(GameObject& figure) {
  std::set<uint32_t> colours;
  // The mask drops the highest byte and the low four bits of the other three, so near shades count
  // as one: 0xFF8C4A13 becomes 0x00804010.
  for (MeshRenderer* r : figure.GetComponentsInChildren<MeshRenderer>(true))
    for (const Vertex& v : r->mesh->vertices) colours.insert(v.color & 0x00f0f0f0u);
  return colours;
}

TEST_F(CharactersTest, TheSevenLookDifferent) {
  std::vector<std::set<uint32_t>> palettes;
  std::vector<size_t> vertexCounts;
  for (int i = 0; i < kCharacterCount; ++i) {
    GameObject& figure = BuildCharacter(engine, i);
    palettes.push_back(Palette(figure));
    size_t n = 0;
    for (MeshRenderer* r : figure.GetComponentsInChildren<MeshRenderer>(true)) n += r->mesh->vertices.size();
    vertexCounts.push_back(n);
  }
  // b starts after a, so each of the 21 pairs is compared once and no figure is compared with
  // itself.
  for (int a = 0; a < kCharacterCount; ++a)
    for (int b = a + 1; b < kCharacterCount; ++b) {
      int own = 0;  // colours one has that the other lacks
      // Both directions are added up: with 10 and 12 colours of which 9 are shared, own is 1 + 3 =
      // 4, which just passes.
      for (uint32_t c : palettes[a]) own += palettes[b].count(c) ? 0 : 1;
      for (uint32_t c : palettes[b]) own += palettes[a].count(c) ? 0 : 1;
      EXPECT_GE(own, 4) << CharacterProfiles()[a].name << " and " << CharacterProfiles()[b].name;
      // Different counts mean different meshes; one body merely painted in other colours would
      // fail here.
      EXPECT_NE(vertexCounts[a], vertexCounts[b])
          << CharacterProfiles()[a].name << " and " << CharacterProfiles()[b].name;
    }
}

TEST_F(CharactersTest, ItemModelsAttachToTheBonesOfEveryBody) {
  // Modules is reached through static calls and not through the fixture's engine, so it is reset
  // first to keep the result independent of the tests run before.
  Modules::ResetToDefaults();
  GameObject* figures[kCharacterCount];
  for (int i = 0; i < kCharacterCount; ++i) figures[i] = &BuildCharacter(engine, i);
  const struct {
    std::string_view item;
    const char* bone;
  } cases[] = {{item::kShoeLeft, bone::kFootL}, {item::kShoeRight, bone::kFootR}, {item::kMagnet, bone::kHandR},
               {item::kRocket, bone::kBack},    {item::kCable, bone::kBoard},     {item::kSkis, bone::kBoard},
               {item::kParasol, bone::kHandR}};
  // An item added to item::kAll without a row in this table stops the test here.
  ASSERT_EQ(std::size(cases), std::size(item::kAll));
  for (const auto& k : cases) {
    SCOPED_TRACE(std::string(k.item));
    GameObject& model = engine.CreateObject("Model");
    model.AddComponent<ItemAddHero>().setupItem = CharacterItemSetups(k.item);
    ASSERT_EQ(model.GetComponent<ItemAddHero>()->setupItem.size(), static_cast<size_t>(kCharacterCount));
    for (int i = 0; i < kCharacterCount; ++i) {
      const CharacterProfile& p = CharacterProfiles()[i];
      const SetupItemBody* setup = model.GetComponent<ItemAddHero>()->FindSetup(p.codeBody);
      ASSERT_NE(setup, nullptr) << p.name;
      EXPECT_EQ(setup->nameBoneAdd, k.bone);
      GameObject* copy = Modules::SetModelUseItem(*figures[i], p.codeBody, model, k.item, true);
      ASSERT_NE(copy, nullptr) << p.name;
      // All seven figures stand in one engine with the same bone names, so the parent is compared
      // by address: it must be the bone of the figure that was passed in.
      EXPECT_EQ(copy->transform().parent(), &FindBone(*figures[i], k.bone)->transform());
      // The source object is called Model; the copy has to carry the item's name instead.
      EXPECT_EQ(copy->name(), k.item);
      // Sized to the character: the smaller the figure, the smaller the model.
      EXPECT_NEAR(copy->transform().localScale().x, p.height / 1.84f, 0.05f) << p.name;
    }
  }
  EXPECT_TRUE(CharacterItemSetups("Umbrella").empty());
}

TEST_F(CharactersTest, ACloneHasItsOwnClipPlayerDrivingItsOwnBones) {
  GameObject& original = BuildCharacter(engine, 3);
  GameObject& copy = engine.Clone(original);
  auto* player = copy.GetComponent<anim::ClipPlayer>();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->clipCount(), original.GetComponent<anim::ClipPlayer>()->clipCount());
  // The pose is stored by value before anything plays, as the reference for both figures.
  const Quat before = FindBone(original, bone::kLegR)->transform().localRotation();
  ASSERT_TRUE(player->Play("aniRunNormal"));
  // Nothing ticks the engine here, so the clip is moved on by hand, 0.15 seconds into the run.
  player->Advance(0.15f);
  const Quat copyLeg = FindBone(copy, bone::kLegR)->transform().localRotation();
  // The dot product of two unit quaternions is the cosine of half the angle between them, and abs
  // is needed because q and -q are the same rotation. Below 0.999 means a turn of more than about
  // 5 degrees.
  EXPECT_LT(std::abs(glm::dot(copyLeg, before)), 0.999f);                           // the copy's leg swings
  EXPECT_EQ(FindBone(original, bone::kLegR)->transform().localRotation(), before);  // the original's does not
  EXPECT_FALSE(original.GetComponent<anim::ClipPlayer>()->IsPlaying());
}

TEST_F(CharactersTest, TheRunnerTakesTheProfilesIdentityAndPrice) {
  GameObject& figure = BuildCharacter(engine, 4);
  auto& hero = figure.AddComponent<HeroController>();
  AssignCharacterProfile(hero, CharacterProfiles()[4]);
  // Ids and body codes count from one while the index and noteHero count from zero, so index 4
  // goes with 005, N05 and 4.
  EXPECT_EQ(hero.idHero, "005");
  EXPECT_EQ(hero.codeBody, "N05");
  EXPECT_EQ(hero.noteHero, 4);
  // The price is compared with the table and not with a number, so changing a price does not break
  // this test.
  EXPECT_EQ(hero.costHero, CharacterProfiles()[4].costHero);
}

}  // namespace
}  // namespace qm::content
