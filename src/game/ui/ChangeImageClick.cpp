/*
 * Shows one selectable item and reports taps on it. ButtonClick sends the message and then turns
 * this button to its front look; ShowFront is the one place where look, model layer and rotation
 * change, and it ends in Film, which switches the camera on. Update switches the camera off again
 * once a still picture has been drawn.
 */
#include "game/ui/ChangeImageClick.h"

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "game/core/Modules.h"
#include "game/ui/RotateZModels.h"

namespace qm {
namespace {

// Without a renderer the count stays 0, so Update never sees a new frame and the camera stays on.
long long FramesRendered(const Engine& engine) {
  const Renderer* renderer = Renderer::Find(engine);
  return renderer ? renderer->stats().framesRendered : 0;
}

}  // namespace

ChangeImageClick::ChangeImageClick() { RegisterMessage("ButtonClick", &ChangeImageClick::ButtonClick); }

void ChangeImageClick::ButtonClick(std::string nameFunction) {
  if (GameObject* page = receiver.get()) {
    if (!page->SendMessage(nameFunction, codeObject))
      log::Error(gameObject().Path() + ": nobody answers " + nameFunction);
  }
  OpenImageFront();
}

void ChangeImageClick::OpenImageFront() { ShowFront(true); }
void ChangeImageClick::CloseImageFront() { ShowFront(false); }

void ChangeImageClick::ShowFront(bool front) {
  front_ = front;
  if (auto* image = gameObject().GetComponent<ui::Image>()) {
    const ui::Sprite& sprite = front ? spriteFrontButton : spriteOriginButton;
    if (sprite.valid()) image->sprite = sprite;
    image->color = front ? colorFontButton : colorOriginButton;
  }
  if (GameObject* model = thumbnail.get()) {
    Modules::SetLayer(*model, front ? Layers::kDefault : Layers::kNight, true);
    if (auto* turn = model->GetComponent<RotateZModels>()) front ? turn->StartRotate() : turn->StopRotate();
  }
  Film(front);
}

void ChangeImageClick::Film(bool keepFilming) {
  keepFilming_ = keepFilming;
  filming_ = true;
  // Taken at the switch: if 100 frames were drawn by now, a still thumbnail's camera goes off once
  // the count reads 101 or more.
  filmedFrom_ = FramesRendered(engine());
  if (Camera* camera = thumbnailCamera.get()) camera->SetEnabled(true);
}

// A still thumbnail costs nothing once its picture is taken.
void ChangeImageClick::Update() {
  if (keepFilming_ || !filming_ || FramesRendered(engine()) <= filmedFrom_) return;
  filming_ = false;
  if (Camera* camera = thumbnailCamera.get()) camera->SetEnabled(false);
}

void ChangeImageClick::OnDestroy() {
  // The thumbnail and its camera stand in the page's studio, not under the button.
  if (GameObject* model = thumbnail.get()) engine().Destroy(*model);
  if (Camera* camera = thumbnailCamera.get()) engine().Destroy(camera->gameObject());
}

}  // namespace qm
