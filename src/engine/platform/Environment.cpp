/*
 * Builds environment readers from a lookup function, backed either by getenv or by a table the
 * lookup owns, and makes Get report empty values as unset for both.
 */
#include "engine/platform/Environment.h"

#include <cstdlib>

namespace qm {

Environment Environment::Process() {
  return Environment([](const std::string& name) -> std::optional<std::string> {
    const char* value = std::getenv(name.c_str());
    if (value == nullptr) return std::nullopt;
    // Copied at once, because a later change to the environment may invalidate getenv's pointer.
    return std::string(value);
  });
}

Environment Environment::FromMap(std::map<std::string, std::string> values) {
  return Environment([values = std::move(values)](const std::string& name) -> std::optional<std::string> {
    auto it = values.find(name);
    if (it == values.end()) return std::nullopt;
    return it->second;
  });
}

std::optional<std::string> Environment::Get(const std::string& name) const {
  std::optional<std::string> value = lookup_(name);
  if (value && value->empty()) return std::nullopt;
  return value;
}

}  // namespace qm
