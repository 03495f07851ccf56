/*
 * Keeps a scene node's active state, components and lookups in step with the tree, whose links
 * live in the Transform: parents and children are reached through it and turned back into objects.
 * A change of activeSelf_ runs down the subtree through RefreshActiveInHierarchy, which tells the
 * Engine about each object whose effective state really changed.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"

namespace qm {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetLayerRecursively(int layer) {
  layer_ = layer;
  for (Transform* c : transform_.children()) c->gameObject().SetLayerRecursively(layer);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActiveInHierarchy();
}

// An object counts as active only when its own flag and its parent's cached result are both true.
// Showing a child under a hidden parent therefore sets activeSelf_ but stops at the comparison
// below, with no notification; the child follows when the parent is shown. The new state is stored
// before the Engine is told, so callbacks already read it.
void GameObject::RefreshActiveInHierarchy() {
  const Transform* p = transform_.parent();
  const bool now = activeSelf_ && (p ? p->gameObject().activeInHierarchy_ : true);
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (now)
    engine_->NotifyActivated(*this);
  else
    engine_->NotifyDeactivated(*this);
  // Callbacks may reparent children; walk a snapshot.
  const std::vector<Transform*> children = transform_.children();
  for (Transform* c : children)
    if (c->parent() == &transform_) c->gameObject().RefreshActiveInHierarchy();
}

Component& GameObject::Attach(std::unique_ptr<Component> c) {
  Component& ref = *c;
  // The owner is set and the component stored before the Engine registers it.
  ref.gameObject_ = this;
  components_.push_back(std::move(c));
  ++componentsVersion_;
  engine_->RegisterComponent(ref);
  return ref;
}

GameObject* GameObject::parentObject() const {
  const Transform* p = transform_.parent();
  return p ? &p->gameObject() : nullptr;
}

GameObject* GameObject::FindChild(std::string_view name) const {
  Transform* t = transform_.Find(name);
  return t ? &t->gameObject() : nullptr;
}

GameObject* GameObject::FindDescendant(std::string_view name) const {
  for (Transform* c : transform_.children()) {
    if (c->gameObject().name() == name) return &c->gameObject();
    if (GameObject* found = c->gameObject().FindDescendant(name)) return found;
  }
  return nullptr;
}

GameObject* GameObject::GetChild(size_t index) const {
  Transform* t = transform_.GetChild(index);
  return t ? &t->gameObject() : nullptr;
}

// Empty parts are skipped, so "UI//Panel" and "/UI/Panel/" both mean "UI/Panel", and an empty path
// gives this object.
GameObject* GameObject::FindPath(std::string_view path) const {
  const GameObject* current = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    if (!part.empty()) {
      current = current->FindChild(part);
      if (!current) return nullptr;
    }
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<GameObject*>(current);
}

std::string GameObject::Path() const {
  std::string p = name_;
  for (const GameObject* o = parentObject(); o; o = o->parentObject()) p = o->name() + "/" + p;
  return p;
}

// Every component gets the message, even after one has handled it. The size is read again on each
// pass, so a component added by a handler is reached too.
bool GameObject::SendMessage(std::string_view name, const MessageArg& arg) {
  bool handled = false;
  // A handler may add components; index over the live vector.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (!c->destroyPending_ && c->ReceiveMessage(name, arg)) handled = true;
  }
  return handled;
}

}  // namespace qm
