/*
 * Fetches the engine's renderer on each call and returns its bend settings by reference.
 */
#include "engine/render/WorldBendController.h"

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

namespace qm {

WorldBend& WorldBendController::Bend() const { return Renderer::Of(engine()).settings().bend; }

}  // namespace qm
