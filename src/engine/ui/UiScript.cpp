// Script commands of the UI.
#include "engine/core/Engine.h"
#include "engine/core/EventLog.h"
#include "engine/core/Script.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"

namespace qm::ui {

namespace {

void ClickFailed(const std::string& path, const char* reason) {
  EventLog::Emit("click_failed", {{"path", path}, {"reason", reason}});
}

// The checks run in order and the first that fails is reported as an event, so a script sees one
// reason per click. The button is called directly, not through UiEventSystem, so no raycast
// decides whether something covers it.
void RunClick(const ScriptCommand::Args& args) {
  const std::string& path = args[0];
  Engine* engine = Engine::CurrentOrNull();
  // Without a current engine the object is null too, and the failure is reported as a missing
  // object.
  GameObject* object = engine ? engine->FindPath(path) : nullptr;
  if (!object) return ClickFailed(path, "no such object");
  Button* button = object->GetComponent<Button>();
  if (!button) return ClickFailed(path, "not a button");
  // The reason "hidden" covers both an inactive object or ancestor and a disabled button
  // component.
  if (!object->activeInHierarchy() || !button->enabled()) return ClickFailed(path, "hidden");
  if (!button->IsInteractable()) return ClickFailed(path, "not interactable");
  button->Click();
}

}  // namespace

void RegisterUiScriptCommands() {
  ScriptCommands::Register({"click", 1, 1, "an object path such as MainGame/UI/ButtonPlay",
                            [](const ScriptCommand::Args& a) -> std::string {
                              if (a[0].empty()) return "click: the object path is empty";
                              return {};
                            },
                            RunClick});
}

}  // namespace qm::ui
