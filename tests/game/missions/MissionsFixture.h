/*
 * Builds a small scene for the mission and challenge tests and reads back what it shows. The
 * constructor calls BuildScene, which fills the lists and panel references in Modules that the
 * game code works from, and the remaining helpers create elements or turn texts, letters and
 * logged events into values a test can compare. The references point into the current engine, so a
 * test that restarts it has to call BuildScene again.
 */
#pragma once
// The missions tests' scene in miniature: the run's banners and reward panel laid out the way the
// main scene builds them, mission item kinds and reward icons registered, a profile on disk.
#include "ProfileFixture.h"
#include "engine/ui/IconLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Modules.h"

namespace qm::test {

class MissionsFixture : public ProfileFixture {
 protected:
  MissionsFixture() { BuildScene(); }

  void BuildScene() {
    Modules::LoadDataSave();
    const PixelImage dot{1, 1, {255, 255, 255, 255}};
    ui::IconLibrary& icons = ui::IconLibrary::Of(engine());
    for (int i = 0; i < 3; ++i) {
      const std::string name = "Item" + std::to_string(i);
      // Names the library already has are skipped, so BuildScene can run again without registering
      // an icon twice.
      if (!icons.Has(name)) icons.Register(name, dot);
      Modules::listMissions.push_back({name, ""});
    }
    for (const char* name : {"Coins", "Keys", "Boards", "HeadStarts", "Boosters"}) {
      if (!icons.Has(name)) icons.Register(name, dot);
      Modules::listIconBonus.emplace_back(name);
    }
    GameObject& hud = Element("HUD", nullptr);
    GameObject& missions = Element("PanelMissions", &hud);
    Element("IconMissions", &missions).AddComponent<ui::Image>();
    Element("TextMissions", &missions).AddComponent<ui::Text>();
    GameObject& challenge = Element("PanelChallenge", &hud);
    // The inner call makes Content first, because the letter text has to be its child:
    // BannerLetters walks the children of Content.
    Element("Text", &Element("Content", &challenge)).AddComponent<ui::Text>();
    GameObject& bonus = Element("PanelBonus", &hud);
    Element("Back", &bonus);
    GameObject& content = Element("Content", &bonus);
    Element("TextTitle", &content).AddComponent<ui::Text>();
    Element("Icon", &content).AddComponent<ui::Image>();
    Element("TextValue", &content).AddComponent<ui::Text>();
    // The panels start hidden, so one that is active later was shown by the code under test.
    for (GameObject* panel : {&missions, &challenge, &bonus}) panel->SetActive(false);
    Modules::panelMissions = &missions;
    Modules::panelChallenge = &challenge;
    Modules::panelBonus = &bonus;
  }

  GameObject& Element(const char* name, GameObject* parent) {
    GameObject& o = engine().CreateObject(name, parent);
    o.AddComponent<ui::RectTransform>();
    return o;
  }

  // The child must exist and carry a Text; neither pointer is checked.
  static std::string TextOf(const Ref<GameObject>& panel, std::string_view child) {
    GameObject* o = panel.get()->FindDescendant(child);
    return o->GetComponent<ui::Text>()->text();
  }
  // Letters the challenge banner shows, with "*" after each collected one, once destroyed copies
  // are gone.
  std::string BannerLetters() {
    engine().Frame(0.01);
    std::string shown;
    GameObject* content = Modules::panelChallenge.get()->FindChild("Content");
    for (size_t i = 0; i < content->childCount(); ++i) {
      GameObject* letter = content->GetChild(i);
      if (!letter->activeSelf()) continue;
      const ui::Text* text = letter->GetComponent<ui::Text>();
      shown += text->text();
      // With R collected and U and N still missing, the result is "R*UN".
      if (text->color.b < 0.2f) shown += "*";  // yellow; the missing ones are dark blue
    }
    return shown;
  }

  std::vector<Json> Events(std::string_view name) const {
    std::vector<Json> found;
    for (const Json& e : events())
      if (e["event"].AsString() == name) found.push_back(e);
    return found;
  }
};

}  // namespace qm::test
