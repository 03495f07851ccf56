/*
 * Registers the `pickup` script command and carries it out. Check parses the three arguments and
 * returns an error text, or an empty string when they are good. Place parses the same arguments
 * again, builds a coin or power-up object and hangs it on the last segment of the track's shown
 * list. Without a runner or a segment it builds nothing and reports that to the event log, if the
 * log is on.
 */
#include "content/scenes/PickupPlacer.h"

#include <charconv>
#include <string>

#include "content/models/track/TrackModels.h"
#include "engine/core/Engine.h"
#include "engine/core/EventLog.h"
#include "engine/core/Script.h"
#include "engine/physics/Collider.h"
#include "game/core/Modules.h"
#include "game/world/ItemInformation.h"
#include "game/world/TerrainController.h"
#include "game/world/TerrainInformation.h"

namespace qm::content {

namespace {

constexpr float kLaneSpacing = 5.0f;
constexpr float kPickupRadius = 0.8f;
constexpr float kAboveFeet = 1.0f;
constexpr float kMaxAhead = 150.0f;

bool KindOf(std::string_view name, TypeItems& kind) {
  for (int i = 0; i < kTypeItemsCount; ++i)
    if (TypeItemsName(static_cast<TypeItems>(i)) == name) {
      kind = static_cast<TypeItems>(i);
      return true;
    }
  return false;
}

// True when the whole text is one number: "2.5" passes, while "2.5m" stops the parser before the
// end and fails, as does an empty text.
bool Number(std::string_view text, float& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

std::string Check(const ScriptCommand::Args& a) {
  TypeItems kind{};
  if (!KindOf(a[0], kind)) return "pickup: '" + a[0] + "' is no pickup kind (coin, key, sneaker, magnet, ...)";
  float lane = 0, ahead = 0;
  if (!Number(a[1], lane) || (lane != -1.0f && lane != 0.0f && lane != 1.0f))
    return "pickup: lane '" + a[1] + "' is not -1, 0 or 1";
  if (!Number(a[2], ahead) || ahead < 1.0f || ahead > kMaxAhead)
    return "pickup: '" + a[2] + "' is not a distance of 1 to 150 metres";
  return {};
}

// Ignores what KindOf and Number return, so it relies on Check having accepted the same arguments.
void Place(const ScriptCommand::Args& a) {
  TypeItems kind{};
  float lane = 0, ahead = 0;
  KindOf(a[0], kind);
  Number(a[1], lane);
  Number(a[2], ahead);
  Engine& engine = Engine::Current();
  GameObject* runner = Modules::mainCharacter.get();
  auto* track = engine.FindObjectOfType<TerrainController>(true);
  // An empty list or a null last entry leaves the segment null, which ends the command below.
  GameObject* segment = track && !track->listShowTerrain.empty() && track->listShowTerrain.back()
                            ? &track->listShowTerrain.back()->gameObject()
                            : nullptr;
  if (!runner || !segment) {
    if (EventLog::enabled()) EventLog::Emit("pickup_placed", {{"kind", a[0]}, {"error", "no run to place it in"}});
    return;
  }
  Engine::BuildScope build(engine);
  GameObject& pickup = engine.CreateObject("Placed-" + a[0]);
  GameObject& model = engine.CreateObject("Model", &pickup);
  if (kind == TypeItems::coin)
    models::AddCoin(model);
  else
    models::AddPickup(model, kind);
  pickup.AddComponent<SphereCollider>(kPickupRadius).SetTrigger(true);
  auto& item = pickup.AddComponent<ItemInformation>();
  item.typeItem = kind;
  item.meshShow = &model;
  // Lane -1 gives x -5 and lane 1 gives x 5. The distance becomes the world z as it stands, and
  // the height is taken from the runner at this moment.
  const Vec3 at{lane * kLaneSpacing, runner->transform().position().y + kAboveFeet, ahead};
  pickup.transform().SetPosition(at);
  // The farthest segment carries it toward the runner and is not recycled before it arrives.
  pickup.transform().SetParent(&segment->transform(), true);
  // Comes after the kind, model, position and parent are set, so start-up finds them in place; the
  // log entry then shows the active state that start-up left.
  item.CallStart();
  if (EventLog::enabled())
    EventLog::Emit("pickup_placed",
                   {{"kind", a[0]}, {"x", at.x}, {"y", at.y}, {"z", at.z}, {"shown", pickup.activeSelf()}});
}

}  // namespace

void RegisterPickupPlacer() {
  ScriptCommand command;
  command.name = "pickup";
  command.minArgs = command.maxArgs = 3;
  command.usage = "KIND LANE METRES (a pickup kind, lane -1, 0 or 1, 1 to 150 metres ahead)";
  command.headlessOnly = true;
  command.validate = Check;
  command.run = Place;
  ScriptCommands::Register(std::move(command));
}

}  // namespace qm::content
