#pragma once
// Two models of the demo scene that show what the model kit does: a runner figure and a tram car.
#include "engine/core/Engine.h"

namespace qm::demo {

// A runner in a running pose, 1.8 tall, facing +z.
GameObject& BuildDemoFigure(Engine& engine, GameObject* parent = nullptr);
// A tram car 2.6 wide, 3.2 tall and 10 long, standing on the ground, its front toward -z (toward
// a runner that faces +z).
GameObject& BuildDemoTram(Engine& engine, GameObject* parent = nullptr);

}  // namespace qm::demo
