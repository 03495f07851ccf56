#pragma once
// One button of the character page's rows: tapping it sends the row's message (ButtonHeroClick or
// ButtonSkisClick) with its item code to the page, and it shows whether it is the shown item: its
// own look, its thumbnail model on the lit layer ("Default") or the dimmed one ("ZEP-Night"), and
// the thumbnail turning. A thumbnail's camera films it into the button's picture; it keeps filming
// while the thumbnail turns, and a still one is switched off once a frame has been drawn with it.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTypes.h"
#include "game/ui/RemapAll.h"

namespace qm {

class ChangeImageClick : public ComponentOf<ChangeImageClick> {
 public:
  std::string codeObject;
  ui::Sprite spriteFrontButton, spriteOriginButton;
  Color colorFontButton{0.98f, 0.69f, 0.13f, 1.0f};
  Color colorOriginButton{0.18f, 0.25f, 0.39f, 1.0f};
  Ref<GameObject> receiver;     // the page's object (the one with PageConstructHero)
  Ref<GameObject> thumbnail;    // the model shown on the button
  Ref<Camera> thumbnailCamera;  // films it into the button's picture
  Ref<ui::Image> badge;         // the sale badge
  Ref<GameObject> ownedMark;    // shown while the player owns the item

  ChangeImageClick();
  void Update() override;
  void OnDestroy() override;
  void RemapRefs(RefRemapper& remap) override {
    RemapAll(remap, receiver, thumbnail, thumbnailCamera, badge, ownedMark);
  }

  void ButtonClick(std::string nameFunction);
  void OpenImageFront();
  void CloseImageFront();
  bool isFront() const { return front_; }

 private:
  void ShowFront(bool front);
  void Film(bool keepFilming);
  bool front_ = false;
  bool keepFilming_ = false;
  bool filming_ = false;
  long long filmedFrom_ = 0;  // the renderer's frame count when the camera was switched on
};

}  // namespace qm
