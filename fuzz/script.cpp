// Scenario scripts, checked against every command the game registers, as --script checks them.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/host/Host.h"
#include "content/Content.h"
#include "engine/ui/UiSystem.h"

namespace {

void RegisterEveryCommand() {
  static qm::app::Host host([] {
    qm::app::LaunchOptions options;
    options.headless = true;
    return options;
  }());
  qm::content::RegisterContent(host.engine());
  qm::ui::RegisterUiScriptCommands();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = (RegisterEveryCommand(), true);
  (void)registered;
  const qm::ScriptParseResult parsed = qm::ParseScript(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!parsed.ok() && parsed.error.rfind("script:", 0) != 0) std::abort();  // errors name their line
  return 0;
}
