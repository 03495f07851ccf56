// The runner's contacts: what touching a solid object means during a run.
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/Modules.h"
#include "game/runner/HeroController.h"
#include "game/runner/HeroTuning.h"
#include "game/runner/RunCamera.h"
#include "game/world/BarrierInformation.h"

namespace qm {

using namespace hero;

// Contacts: only the landing and the drop off an edge are handled here; the side and head-on
// rules (stumbles, bounce backs, crashes) build on top of these.
void HeroController::OnCollisionEnter(const Collision& collision) {
  if (onlyShowMenu >= 1 || !collision.gameObject) return;
  const StatusGame phase = Modules::statusGame;
  if (phase != StatusGame::play && phase != StatusGame::flyScene) {
    checkEnterExitCol = collision.gameObject->instanceId();
    return;
  }
  doneJumpHero = true;
  if (phase != StatusGame::flyScene && handleJumpSkisWall == 0) mesAniRunNow = TypeAniRun::none;
  typeCollider = TypeCollider::front;
  if (collision.contactCount() > 0) {
    const ContactPoint& contact = collision.GetContact(collision.contactCount() - 1);
    GameObject* col = myCollider.get();
    const Vec3 local =
        col ? col->transform().InverseTransformPoint(contact.point) : transform().InverseTransformPoint(contact.point);
    const float under = isDown ? -0.1f : -0.4f;
    if (local.y < under) {
      typeCollider = TypeCollider::bottom;
      const auto* barrier = collision.gameObject->GetComponent<BarrierInformation>();
      const Transform& o = *collision.transform;
      if (barrier && barrier->typeBarrier != TypeBarrier::neverFall &&
          contact.point.y < o.localScale().y * 0.5f + o.position().y - 1.5f)
        typeCollider = TypeCollider::front;
    }
  }
  if (typeCollider == TypeCollider::bottom) checkEnterExitCol = collision.gameObject->instanceId();
  if (InFlight()) return;
  if (typeCollider == TypeCollider::bottom && checkFalling) {
    HandleOnTerrain();
    if (!isDown) SetReturnRunBasic(false);
    AutoControlLast();
  }
}

void HeroController::OnCollisionExit(const Collision& collision) {
  if (onlyShowMenu >= 1 || !collision.gameObject) return;
  if (!InPlay() || collision.gameObject->instanceId() != checkEnterExitCol) return;
  if (mesStartMove || mesStartJump || mesStartBack) return;
  SetRigibodyNormal();
  AddForceHero(kSettleKick);
  if (!isDown && !CheckNearGround(kFallCheckHeight)) {
    checkFalling = true;
    SetAniFalling();
    if (RunCamera* cam = Camera()) cam->ResetTimeFollow();
    LogEvent("fall", {{"cause", "edge"}, {"y", transform().position().y}});
  }
}

}  // namespace qm
