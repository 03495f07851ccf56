/*
 * Each constructed object, copied or not, gets its own token and id.
 */
#include "engine/core/Ref.h"

namespace qm {

static int gNextInstanceId = 1;

Object::Object() : life_(std::make_shared<LifeToken>()), instanceId_(gNextInstanceId++) {}
Object::Object(const Object&) : Object() {}

}  // namespace qm
