/*
 * A repeating tick reads the camera's picture into sendImage, encodes it into byteImage and raises
 * statusSend; TakeSnapshot lowers that flag as it copies the bytes out. CallStart has to run
 * before the tick, since it sizes the buffers and sets rectImage. Update switches the camera by
 * the same Modules::startViewOnline that gates the tick.
 */
#include "game/online/SendViewEnemyNew.h"

#include "engine/core/Engine.h"
#include "engine/core/EventLog.h"
#include "engine/core/GameObject.h"
#include "engine/render/Png.h"
#include "game/core/Modules.h"

namespace qm {

namespace {
constexpr float kSnapshotEvery = 0.1f;
}

SendViewEnemyNew::SendViewEnemyNew() {
  RegisterMessage("CallStart", &SendViewEnemyNew::CallStart);
  RegisterMessage("UpdateSendImage", &SendViewEnemyNew::UpdateSendImage);
}

void SendViewEnemyNew::CallStart() {
  statusSend = false;
  rectImage = {0, 0, static_cast<float>(widthImage), static_cast<float>(heighImage)};
  // Four bytes a pixel: 60 x 80 takes 19200 bytes, all zero at first.
  PixelImage picture{widthImage, heighImage, std::vector<uint8_t>(static_cast<size_t>(widthImage) * heighImage * 4)};
  // Cancelled before the branch, so a repeated call neither stacks a second repeat nor leaves one
  // running once isWriting is false.
  CancelInvoke(kUpdateSendImage);
  if (isWriting) {
    sendImage = std::move(picture);
    InvokeRepeating(kUpdateSendImage, kSnapshotEvery, kSnapshotEvery);
  } else {
    receiveImage = std::move(picture);
  }
}

void SendViewEnemyNew::Update() {
  // The camera costs a draw only while there is someone to send its picture to.
  if (GameObject* camera = snapshotCamera.get()) {
    if (camera->activeSelf() != Modules::startViewOnline) camera->SetActive(Modules::startViewOnline);
  }
}

void SendViewEnemyNew::UpdateSendImage() {
  if (!Modules::startViewOnline || !myRender) return;
  Renderer* renderer = Renderer::Find(engine());
  if (!renderer || !renderer->drawsPixels()) {
    if (!toldUnavailable_) {
      toldUnavailable_ = true;
      EventLog::EmitAlways("snapshot", {{"status", "unavailable"}, {"reason", "this renderer draws no pictures"}});
    }
    return;
  }
  // The picture read now was drawn in an earlier frame; the next one is asked for here.
  renderer->RequestDraw();
  const auto x = static_cast<int>(rectImage.x);
  const auto y = static_cast<int>(rectImage.y);
  // Either failure returns before statusSend is raised, so this tick announces no new picture.
  if (!renderer->ReadPixels(*myRender, x, y, widthImage, heighImage, sendImage)) return;
  if (!EncodeJpeg(sendImage, byteImage)) return;
  statusSend = true;
}

bool SendViewEnemyNew::TakeSnapshot(std::vector<uint8_t>& out) {
  if (!statusSend) return false;
  statusSend = false;
  out = byteImage;
  return true;
}

}  // namespace qm
