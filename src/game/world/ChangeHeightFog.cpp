/*
 * Maps the runner's height to fog distances and backdrop opacity on each physics step of the
 * flyScene phase. The values stay as last written when that phase ends, so ResetValue has to be
 * called to restore them.
 */
#include "game/world/ChangeHeightFog.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "game/core/Modules.h"

namespace qm {

void ChangeHeightFog::Awake() {
  dump_ = DumpSection("fog", [this] { return DumpState(); });
}

// The dump callback captures this object, so it is released before the object goes.
void ChangeHeightFog::OnDestroy() { dump_.Release(); }

void ChangeHeightFog::FixedUpdate() {
  const GameObject* runner = Modules::mainCharacter.get();
  if (!runner || Modules::statusGame != StatusGame::flyScene) return;
  ApplyHeight(runner->transform().position().y);
}

void ChangeHeightFog::ApplyHeight(float height) {
  // maxHeight must not be zero. With the defaults, height 25 gives t = 0.5: fog from 35 to 65 and
  // city alpha 0.5. The fog end reaches its minimum of 30 earlier than t = 1, at about height 38.
  const float t = height / maxHeight;
  RenderSettings& rs = Renderer::Of(engine()).settings();
  rs.fogStartDistance = std::max(fogOrigin.x * (1.0f - t), fogMinValue.x);
  rs.fogEndDistance = std::max(fogOrigin.y * (1.0f - t), fogMinValue.y);
  SetCityColor({colorOrigin.r, colorOrigin.g, colorOrigin.b, std::max(1.0f - t, 0.0f)});
}

void ChangeHeightFog::ResetValue() {
  RenderSettings& rs = Renderer::Of(engine()).settings();
  rs.fogStartDistance = fogOrigin.x;
  rs.fogEndDistance = fogOrigin.y;
  SetCityColor(colorOrigin);
}

void ChangeHeightFog::SetCityColor(const Color& color) {
  if (!matBGFakeCity) return;
  matBGFakeCity->color = color;
  // Blending costs fill and loses the towers' depth order, so the city blends only while it fades.
  matBGFakeCity->blend = color.a < 1.0f ? BlendMode::Alpha : BlendMode::Opaque;
}

Json ChangeHeightFog::DumpState() const {
  const RenderSettings& rs = Renderer::Of(engine()).settings();
  return Json{{"enabled", enabled()},
              {"fogStart", rs.fogStartDistance},
              {"fogEnd", rs.fogEndDistance},
              {"cityAlpha", matBGFakeCity ? matBGFakeCity->color.a : 1.0f}};
}

}  // namespace qm
