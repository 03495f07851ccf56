// An engine folder sees only the engine folders its library links: the core links none.
#include "engine/render/Mesh.h"
