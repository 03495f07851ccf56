#pragma once
// The hoverboards: one table row per board (code, name, look and trail), and the board templates
// built from it. The selection page lists the templates (Modules::listSkisUse) and sets their
// prices; the runner attaches the chosen one under the character's feet ("Board" bone, model name
// "Skis").
//
//   Board/<idSkis>  (root: the deck's top face at its origin, nose toward +z; hidden template)
//   |  SkisController, ItemAddHero (one placement per character body), PlaySparksSkis
//   |- Deck        the board's mesh
//   |- Trail       particles streaming back from the tail while the board is shown
//   |- SparksLeft  bursts at the left edge on a wall ride
//   `- SparksRight
#include <array>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "game/runner/ChangeMeshHoverboard.h"

namespace qm::content {

// The deck's outline seen from above.
enum class DeckShape {
  Classic,  // rounded nose and tail
  Pointed,  // a sharp nose, a square tail
  Wide,     // broad and short, with side fins
  Winged,   // swept wings at the tail
  TwinTip,  // two kicked tips alike
  Rocket,   // a narrow deck with two thrusters at the tail
};

struct BoardLook {
  std::string_view idSkis;  // the board code ("001" ...), as Modules::codeSkisUse holds it
  std::string_view name;    // as the first line of its description shows it
  int noteSkis;             // its description: entry of the localised text heroInfoHoverboard
  DeckShape shape;
  Color deck;                // the deck's top
  Color rim;                 // its edge and underside
  Color stripe;              // the decal along the deck
  Color glow;                // the hover pads under it
  Color trailFrom, trailTo;  // the trail's colour at birth and as it fades
  float trailSize;           // the trail's particle size at birth, metres
};

inline constexpr int kBoardCount = 8;
// Every board, in the order the selection page lists them; the first is the one a new player owns.
const std::array<BoardLook, kBoardCount>& BoardTable();
// Index of a board code in the table, or -1.
int BoardIndexById(std::string_view idSkis);
std::string BoardTemplateName(std::string_view idSkis);

// Every board's deck mesh and material by code, for a model that takes the selected board's look.
std::vector<SetupMeshHoverboard> BoardMeshes();
// A board carried on a character's back, under `back` (the "Back" bone): shown by CheckUseSkis
// while boards are owned and none is ridden, in the look of the selected board.
GameObject& AddCarriedBoard(GameObject& back, float scale);

// Builds board `index` (std::out_of_range otherwise) under parent, shown.
GameObject& BuildBoard(Engine& engine, int index, GameObject* parent = nullptr);
// Registers "Board/<idSkis>" for every board.
void RegisterBoardTemplates(Engine& engine);
// Unless boards are listed in Modules::listSkisUse already, builds every board once, hidden, under
// a holder that survives scene loads, and lists them there.
void ProvideBoardTemplates(Engine& engine);

}  // namespace qm::content
