/*
 * Registers mesh renderers and lights with the engine's Renderer, if it has one, on enabling, and
 * unregisters them through renderSlot on disabling or destruction.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/Renderer.h"

namespace qm {

void MeshRenderer::OnEnable() {
  if (Renderer* r = Renderer::Find(engine())) r->Register(*this);
}

void MeshRenderer::OnDisable() {
  if (renderSlot.renderer) renderSlot.renderer->Unregister(*this);
}

void Light::OnEnable() {
  if (Renderer* r = Renderer::Find(engine())) r->Register(*this);
}

void Light::OnDisable() {
  if (renderSlot.renderer) renderSlot.renderer->Unregister(*this);
}

}  // namespace qm
