#pragma once
// A pickup on a segment (or in the air trail). On every placement it decides whether it is shown
// (or an alternative in its place); coin groups and floating pickups are placed with their visible
// children hidden and reveal them once the runner is near; the model spins; a pickup behind the
// runner hides itself. Collecting it is the runner's business.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/core/TypeItems.h"

namespace qm {

class ItemInformation : public ComponentOf<ItemInformation> {
 public:
  TypeItems typeItem = TypeItems::coin;
  int percentShow = 100;        // chance in percent (against a draw 0..99) that the pickup is shown
  Ref<GameObject> objectOther;  // shown instead when the pickup is not drawn
  Ref<GameObject> meshShow;     // the model that spins; made anew for mission and challenge pickups
  float speedRotate = 50.0f;    // degrees per second about the vertical axis
  bool heightItem = false;      // floats at flight height: collectable during flights
  std::string valueText;        // challenge pickups: the letter carried
  int indexText = -1;           // challenge pickups: its position in the challenge word
  bool checkShowItems = false;  // the visible children still wait to be revealed
  bool startNow = false;        // drawn and live
  Ref<GameObject> pointFllow;   // camera gates: the marker the camera follows for a moment

  // Decides visibility for a new placement.
  void CallStart();
  // Not live any more; the model turned back to rest.
  void ResetItem();

  void FixedUpdate() override;
  void RemapRefs(RefRemapper& remap) override {
    remap(objectOther);
    remap(meshShow);
    remap(pointFllow);
  }

 private:
  bool PlacedInThisPhase() const;
  bool RevealsLater() const { return typeItem == TypeItems::coin || heightItem; }
  void Reveal();
  // Puts a copy of the template under the pickup as its spinning model; false without a template.
  bool ReplaceModel(const std::string& templateName);
  void Hide() { gameObject().SetActive(false); }
  void SetChildrenShown(bool shown);
};

// Whether the object carries a pickup component.
inline bool IsPickup(const GameObject& object) { return object.GetComponent<ItemInformation>() != nullptr; }

}  // namespace qm
