// The runner's camera gates: passing one, the camera follows a marker of the gate for a moment
// and then comes back to the runner.
#include "engine/core/Engine.h"
#include "engine/core/EventLog.h"
#include "game/runner/HeroController.h"
#include "game/runner/RunCamera.h"
#include "game/world/ItemInformation.h"

namespace qm {
namespace {

constexpr float kGateTimeFollow = 0.5f;
constexpr float kGateSeconds = 2.0f;

}  // namespace

bool HeroController::TakeCameraGate(GameObject& gate, const ItemInformation& item) {
  GameObject* marker = item.pointFllow.get();
  if (!marker) return false;
  // A gate taken while another still holds the camera: the older one goes back now.
  if (itemCamera.get() != &gate) ReleaseCameraGate();
  itemCamera = &gate;
  Transform* segment = gate.transform().parent();
  gateSegment_ = segment ? &segment->gameObject() : nullptr;
  gateLocalPoint_ = gate.transform().localPosition();
  // The gate stays where it was passed instead of riding on with its segment.
  gate.transform().SetParent(nullptr, true);
  if (RunCamera* cam = Camera()) {
    cam->SetObjectFollow(marker);
    cam->SetTimeFollow(kGateTimeFollow);
  }
  CancelInvoke(kSetBackObjectFollow);
  Invoke(kSetBackObjectFollow, kGateSeconds);
  LogEvent("camera_gate", {{"marker", marker->name()}, {"seconds", kGateSeconds}});
  return true;
}

// The gate goes back onto its segment, hidden, so the pooled segment has it again next time; a gate
// whose segment is gone goes with it.
void HeroController::ReleaseCameraGate() {
  GameObject* gate = itemCamera.get();
  itemCamera.reset();
  if (!gate) return;
  if (GameObject* segment = gateSegment_.get()) {
    gate->transform().SetParent(&segment->transform(), false);
    gate->transform().SetLocalPosition(gateLocalPoint_);
    gate->SetActive(false);
  } else {
    engine().Destroy(*gate);
  }
  gateSegment_.reset();
}

}  // namespace qm
