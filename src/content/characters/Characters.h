#pragma once
// The seven playable characters: Max, Stella, Tadita, Akio, Runubis, Rock Star and Kiki, in the
// order of their profile texts. Each is an articulated figure (named bones, see CharacterRig.h)
// with a clip player on its root that holds every clip of its clip set by name.
//
//   GameObject& max = BuildCharacter(engine, 0);                 // or by body: BuildCharacterByBody
//   auto& hero = max.AddComponent<HeroController>();
//   hero.aniHero = max.GetComponent<anim::ClipPlayer>();
//   AssignCharacterProfile(hero, CharacterProfiles()[0]);       // idHero, codeBody, price, text
//   AssignCharacterClips(hero, CharacterClipsOf(0));
//
// Board and power-up models attach to the bones by name through the placement records of
// CharacterItemSetups (one record per character body for each attachable model).
#include <span>
#include <string_view>
#include <vector>

#include "content/characters/CharacterClips.h"
#include "engine/core/Engine.h"
#include "game/core/SetupItemBody.h"

namespace qm::content {

inline constexpr int kCharacterCount = 7;

struct CharacterProfile {
  std::string_view name;      // as the profile text names the character
  std::string_view idHero;    // the character code the selection and the save use
  std::string_view codeBody;  // the body code the attachment records are keyed by
  int noteHero = 0;           // index of the profile text
  float costHero = 0;         // price in coins
  float heightCm = 0;         // as the profile gives it
  float height = 1.8f;        // the figure's height in world units (top of the head above the soles)
};

std::span<const CharacterProfile> CharacterProfiles();
// Index of the character with that code or body code; -1 when there is none.
int CharacterIndexById(std::string_view idHero);
int CharacterIndexByBody(std::string_view codeBody);

// The clip set of a character, built on first use and shared by every copy of it.
// Throws std::out_of_range for a bad index.
const CharacterClips& CharacterClipsOf(int index);

// Builds character `index` (0 to kCharacterCount - 1) under parent: the figure root, named after
// the character, facing +z with its soles on y = 0, and a ClipPlayer on the root holding every clip
// of CharacterClipsOf(index). Nothing plays until a clip is asked for. Throws std::out_of_range
// for a bad index.
GameObject& BuildCharacter(Engine& engine, int index, GameObject* parent = nullptr);
// The same by body code; null for an unknown code.
GameObject* BuildCharacterByBody(Engine& engine, std::string_view codeBody, GameObject* parent = nullptr);

// Puts a profile's identity and shop data into the runner (idHero, codeBody, costHero, noteHero).
void AssignCharacterProfile(HeroController& hero, const CharacterProfile& profile);

// Names of the attachable models, as the runner attaches and removes them.
namespace item {
inline constexpr std::string_view kShoeLeft = "ShoeLeft";
inline constexpr std::string_view kShoeRight = "ShoeRight";
inline constexpr std::string_view kMagnet = "Magnet";
inline constexpr std::string_view kRocket = "Rocket";
inline constexpr std::string_view kCable = "Cable";
inline constexpr std::string_view kSkis = "Skis";
inline constexpr std::string_view kParasol = "Parasol";
inline constexpr std::string_view kAll[] = {kShoeLeft, kShoeRight, kMagnet, kRocket, kCable, kSkis, kParasol};
}  // namespace item

// Where a model sits on each character: one record per body for that model name (the bone, and
// the place, angles and scale on it that fit the character's size). Empty for an unknown name.
std::vector<SetupItemBody> CharacterItemSetups(std::string_view nameItem);

}  // namespace qm::content
