#pragma once
// Two models that show what the kit does: a runner figure and a tram car.
#include "engine/core/Engine.h"

namespace qm::content {

// A runner in a running pose, 1.8 tall, facing +z.
GameObject& BuildDemoFigure(Engine& engine, GameObject* parent = nullptr);
// A tram car 2.6 wide, 3.2 tall and 10 long, standing on the ground, its front toward -z (toward
// a runner that faces +z).
GameObject& BuildDemoTram(Engine& engine, GameObject* parent = nullptr);
// A flat soft dark spot lying on the ground (a blob shadow), radius in world units.
GameObject& BuildBlobShadow(Engine& engine, float radius, GameObject* parent = nullptr);

}  // namespace qm::content
