#include "game/ui/ChangeImageClick.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Layers.h"
#include "engine/render/Renderer.h"
#include "game/core/Modules.h"
#include "game/ui/RotateZModels.h"

namespace qm {
namespace {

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

void ChangeImageClick::OpenImageFront() {
  front_ = true;
  if (auto* image = gameObject().GetComponent<ui::Image>()) {
    if (spriteFrontButton.valid()) image->sprite = spriteFrontButton;
    image->color = colorFontButton;
  }
  if (GameObject* model = thumbnail.get()) {
    Modules::SetLayer(*model, Layers::kDefault, true);
    if (auto* turn = model->GetComponent<RotateZModels>()) turn->StartRotate();
  }
  Film(true);
}

void ChangeImageClick::CloseImageFront() {
  front_ = false;
  if (auto* image = gameObject().GetComponent<ui::Image>()) {
    if (spriteOriginButton.valid()) image->sprite = spriteOriginButton;
    image->color = colorOriginButton;
  }
  if (GameObject* model = thumbnail.get()) {
    Modules::SetLayer(*model, Layers::kNight, true);
    if (auto* turn = model->GetComponent<RotateZModels>()) turn->StopRotate();
  }
  Film(false);
}

void ChangeImageClick::Film(bool keepFilming) {
  keepFilming_ = keepFilming;
  filming_ = true;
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
