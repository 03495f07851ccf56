#pragma once
// The missions dialog of the main page: today's mission from the score server ("/GetMissions.php",
// table "MissionsTavix"), shown as the item to collect and its count, and the reward and its
// amount. The flow is RecordDialog's.
#include "game/missions/RecordDialog.h"

namespace qm {

class MissionsController : public RecordDialog {
 public:
  Ref<ui::Image> iconRequire, iconResult;
  Ref<ui::Text> numRequire, numResult;
  // The arrow from what is asked to what is paid; it points the way the language reads.
  Ref<GameObject> arrow;

  MissionsController();
  MissionsController(const MissionsController&) = default;

  // Accepts the offered mission.
  void GetNewMissions() { AcceptOffer(); }
  void SetValueContent(const std::string& dataString) override;

  std::unique_ptr<Component> CloneComponent() const override { return std::make_unique<MissionsController>(*this); }
  void RemapRefs(RefRemapper& remap) override;

 private:
  // Right-to-left languages read the mission from the right: what is asked stands on the right.
  void FaceReadingDirection();
};

}  // namespace qm
