#pragma once
// Remaps every handle a component holds in one line (Engine::Clone calls RemapRefs on the copy).
#include <vector>

#include "engine/core/GameObject.h"

namespace qm {

template <class T>
void RemapOne(RefRemapper& remap, Ref<T>& ref) {
  remap(ref);
}
template <class T>
void RemapOne(RefRemapper& remap, std::vector<Ref<T>>& refs) {
  for (Ref<T>& ref : refs) remap(ref);
}
template <class... R>
void RemapAll(RefRemapper& remap, R&... refs) {
  (RemapOne(remap, refs), ...);
}

}  // namespace qm
