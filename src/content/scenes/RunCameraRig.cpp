/*
 * Gives the main camera its menu view, its swing into the run and its follow component. The
 * animator holds the menu pose until the play trigger, plays the swing once and ends in a state
 * without a clip, where CameraController takes over. The swing ends on the same offset and angles
 * the follow component starts from, so those constants must stay shared or the picture jumps.
 */
#include "content/scenes/RunCameraRig.h"

#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "content/tracks/TrackBuilder.h"
#include "engine/core/Engine.h"
#include "game/runner/CameraController.h"
#include "game/runner/SpeedLines.h"

namespace qm::content {
namespace {

using anim::ClipBuilder;
using anim::Property;

std::shared_ptr<anim::AnimatorController> MakeCameraController() {
  auto ctl = std::make_shared<anim::AnimatorController>();
  ctl->AddState("CameraMenu", ClipBuilder("CameraMenuHold", 1.0f)
                                  .Loop()
                                  .Key("", Property::Position, 0.0f, kMenuCameraPoint)
                                  .Key("", Property::Rotation, 0.0f, kMenuCameraAngles)
                                  .Build());
  // In 0.6 seconds the camera rises from 3.8 to 4.5, backs off from z -5.8 to -7 and tilts from 14
  // to 17 degrees.
  ctl->AddState("CameraMenuToRun", ClipBuilder("CameraMenuToRun", kMenuToRunSeconds)
                                       .Tween("", Property::Position, kMenuCameraPoint, kRunCameraOffset)
                                       .Tween("", Property::Rotation, kMenuCameraAngles, kRunCameraAngles)
                                       .Build());
  // No clip: the camera stays where the swing left it until following takes over.
  ctl->AddState(std::string(CameraController::kStateMenuRun));
  ctl->defaultState = "CameraMenu";
  ctl->AddTransition("CameraMenu", "CameraMenuToRun", kTriggerPlay);
  // Taken when the swing's clip ends, with no trigger needed.
  ctl->AddExitTransition("CameraMenuToRun", std::string(CameraController::kStateMenuRun));
  return ctl;
}

}  // namespace

void AddRunCamera(GameObject& camera) {
  // Built on the first call and shared by later ones.
  static const anim::ControllerPtr controller = MakeCameraController();
  auto& animator = camera.AddComponent<anim::Animator>();
  animator.SetController(controller);
  auto& follow = camera.AddComponent<CameraController>();
  follow.originPoint = kRunCameraOffset;
  follow.originAngle = kRunCameraAngles;
  follow.SetTimeFollow(kRunCameraTimeFollow);
  follow.animatorCamera = &animator;
  GameObject& lines = camera.engine().CreateObject("SpeedLines", &camera);
  lines.AddComponent<SpeedLines>().groundSpeed = tracks::Tuning().numEditSpeed;
  // Sets the menu pose directly, so the view is right even before the animator first writes it.
  camera.transform().SetPosition(kMenuCameraPoint);
  camera.transform().SetEulerAngles(kMenuCameraAngles);
}

}  // namespace qm::content
