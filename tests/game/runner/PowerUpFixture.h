#pragma once
// The runner's world with the HUD stack of power-up timers: a container with its 2D stack and the
// two timer templates (children "Icon", "RunTime", "Number"; the standard pop-in animator), built
// as the main scene builds them but without the rest of the HUD.
#include <string>

#include "RunnerFixture.h"
#include "engine/anim/Animator.h"
#include "engine/anim/DialogController.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/ItemAddHero.h"
#include "game/ui/HudStack.h"
#include "game/ui/PanelShowUseItem.h"

namespace qm::test {

class PowerUpWorld : public RunnerWorld {
 protected:
  PowerUpWorld() {
    Engine::BuildScope build(engine);
    Modules::containMesItems = &StackColumn("ContainMesItems", -30.0f);
    Modules::panelShowEatItemsLeft = &Template("Left");
    Modules::panelShowEatItemsRight = &Template("Right");
  }

  // A HUD column whose elements rest with their centres at 0 and above.
  GameObject& StackColumn(const std::string& name, float floorY) {
    GameObject& column = engine.CreateObject(name);
    column.AddComponent<ui::RectTransform>();
    auto& stack = column.AddComponent<HudStack>();
    stack.floorY = floorY;
    stack.box.linearDamping = 2.0f;
    return column;
  }

  GameObject& Template(const std::string& name) {
    GameObject& panel = engine.CreateObject("Timer" + name);
    panel.AddComponent<ui::RectTransform>();
    for (const char* child : {"Icon", "RunTime"}) {
      GameObject& o = engine.CreateObject(child, &panel);
      o.AddComponent<ui::RectTransform>();
      o.AddComponent<ui::Image>();
    }
    GameObject& number = engine.CreateObject("Number", &panel);
    number.AddComponent<ui::RectTransform>();
    number.AddComponent<ui::Text>();
    panel.AddComponent<HudStackBody>().size = {240.0f, 60.0f};
    anim::DialogAnimation style;
    style.closeEvents.clear();
    anim::DialogController::Attach(panel, style);
    panel.SetActive(false);
    return panel;
  }

  // The power-up models as the main scene registers them, each placed on a bone of the test
  // runner's body ("N01"), and those bones on the runner.
  void GiveModels() {
    Engine::BuildScope build(engine);
    GameObject* body = hero->gameObject().FindChild("Body");
    for (const char* bone : {"FootL", "FootR", "HandR", "Back", "Board"}) engine.CreateObject(bone, body);
    Modules::itemShoeLeft = &Model("ShoeLeftModel", "FootL");
    Modules::itemShoeRight = &Model("ShoeRightModel", "FootR");
    Modules::itemMagnet = &Model("MagnetModel", "HandR");
    Modules::itemRocket = &Model("RocketModel", "Back");
    Modules::itemCable = &Model("CableModel", "Board");
  }
  GameObject& Model(const std::string& name, const std::string& bone) {
    GameObject& m = engine.CreateObject(name);
    m.AddComponent<ItemAddHero>().setupItem = {SetupItemBody("N01", bone, Vec3(0.0f), Vec3(0.0f), Vec3(1.0f))};
    m.SetActive(false);
    return m;
  }
  // Models named so under the runner, wherever they hang.
  int Attached(std::string_view name) const {
    int n = 0;
    Count(hero->gameObject(), name, n);
    return n;
  }
  static void Count(const GameObject& o, std::string_view name, int& n) {
    for (Transform* child : o.transform().children()) {
      if (child->gameObject().name() == name && !child->gameObject().destroyPending()) ++n;
      Count(child->gameObject(), name, n);
    }
  }

  std::vector<PanelShowUseItem*> Timers() const {
    std::vector<PanelShowUseItem*> out;
    for (Transform* child : Modules::containMesItems->transform().children())
      if (auto* p = child->gameObject().GetComponent<PanelShowUseItem>(); p && !child->gameObject().destroyPending())
        out.push_back(p);
    return out;
  }
  PanelShowUseItem* Timer(TypeItems kind) const {
    for (PanelShowUseItem* p : Timers())
      if (p->codeItemNow == kind) return p;
    return nullptr;
  }
  Vec2 Place(const PanelShowUseItem& p) const {
    const Vec3 v = p.transform().localPosition();
    return {v.x, v.y};
  }
};

}  // namespace qm::test
