#pragma once
// The snapshot source of an online race: a small camera that follows the run draws into
// `myRender`, and every 0.1 s while a race is on the 60 x 80 picture is read back and encoded as
// JPEG into `byteImage`, with `statusSend` set until the multiplayer layer takes it.
//
// The null renderer draws no pictures: then no snapshot is made, and that is said once (the event
// `snapshot` {status: "unavailable"}); the race goes on without the player's view. Where frames are
// drawn only for screenshots (headless with pictures), each tick asks for the next frame to be
// drawn, so the camera's picture is at most one tick old.
//
// The layer keeps at most one snapshot in flight and replaces one still waiting, so nothing here
// measures the ping; the opponent's view is shown by the layer's object (NetworkManager).
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderTexture.h"
#include "game/ui/RemapAll.h"

namespace qm {

class SendViewEnemyNew : public ComponentOf<SendViewEnemyNew> {
 public:
  RenderTexturePtr myRender;  // the snapshot camera's picture, widthImage x heighImage
  Ref<GameObject> snapshotCamera;  // drawn only while a race is on
  int widthImage = 60;
  int heighImage = 80;
  bool isWriting = true;  // this side sends
  PixelImage sendImage;
  PixelImage receiveImage;
  std::vector<uint8_t> byteImage;  // the last snapshot, JPEG
  bool statusSend = false;         // a new snapshot is ready
  RectF rectImage;

  SendViewEnemyNew();
  void RemapRefs(RefRemapper& remap) override { RemapAll(remap, snapshotCamera); }

  void Start() override { CallStart(); }
  void Update() override;

  void CallStart();
  void UpdateSendImage();
  QM_DELAYED_CALL(SendViewEnemyNew, UpdateSendImage);

  // Hands the ready snapshot over (and clears statusSend); false when none is ready.
  bool TakeSnapshot(std::vector<uint8_t>& out);

 private:
  bool toldUnavailable_ = false;
};

}  // namespace qm
