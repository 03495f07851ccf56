#pragma once
// A named node of the scene: visibility, layer, a Transform, ordered children and components.
// Objects are created and destroyed through the Engine; code keeps Ref<GameObject> handles.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace qm {

class Engine;

class GameObject : public Object {
 public:
  GameObject(Engine& engine, std::string name);
  ~GameObject() override;
  GameObject(const GameObject&) = delete;

  Engine& engine() const { return *engine_; }
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }
  // Sets the layer of this object and every descendant.
  void SetLayerRecursively(int layer);
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool destroyPending() const { return destroyPending_; }

  // Components.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    c->frameHooks_ = Component::FrameHooksOf<T>();
    Attach(std::move(c));
    return ref;
  }
  Component& AddComponentInstance(std::unique_ptr<Component> c) { return Attach(std::move(c)); }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (!c->destroyPending_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) out.push_back(t);
    return out;
  }
  // Depth first, this object first; hidden objects are skipped unless includeInactive.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children())
      if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parentObject())
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Changes whenever a component is added, marked for removal or removed, so a system can keep
  // what it looked up by type until then.
  unsigned componentsVersion() const { return componentsVersion_; }

  // Lookup.
  GameObject* parentObject() const;
  GameObject* FindChild(std::string_view name) const;  // direct children only
  GameObject* FindDescendant(
      std::string_view name) const;  // depth first, children before grandchildren of later siblings
  GameObject* GetChild(size_t index) const;
  size_t childCount() const { return transform_.childCount(); }
  // A path such as "UI/PanelMenu/ButtonPlay" from this object.
  GameObject* FindPath(std::string_view path) const;
  std::string Path() const;

  // Calls every component's handler for the name. Returns false when nobody handled it.
  bool SendMessage(std::string_view name, const MessageArg& arg = {});

 private:
  friend class Engine;
  friend class Transform;
  Component& Attach(std::unique_ptr<Component> c);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) out.push_back(t);
    for (Transform* child : transform_.children()) child->gameObject().CollectInChildren<T>(out, includeInactive);
  }
  void RefreshActiveInHierarchy();

  Engine* engine_;
  std::string name_;
  std::string tag_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyPending_ = false;
  bool survivesSceneLoad_ = false;
  size_t registryIndex_ = 0;
  unsigned componentsVersion_ = 0;
};

// Points handles of a cloned hierarchy at the copies.
class RefRemapper {
 public:
  template <class T>
  void operator()(Ref<T>& ref) const {
    T* old = ref.getUnchecked();
    if (!old) return;
    if constexpr (std::is_base_of_v<GameObject, T>) {
      if (GameObject* mapped = MapObject(old)) ref = Ref<T>(static_cast<T*>(mapped));
    } else {
      if (Component* mapped = MapComponent(old)) ref = Ref<T>(static_cast<T*>(mapped));
    }
  }
  virtual GameObject* MapObject(const GameObject* original) const = 0;
  virtual Component* MapComponent(const Component* original) const = 0;

 protected:
  ~RefRemapper() = default;
};

}  // namespace qm
