#pragma once
// Developer log on standard error. Game events for tests go through EventLog instead.
#include <string_view>

namespace qm::log {

enum class Level { Debug, Info, Warning, Error };

void Write(Level level, std::string_view message);
void SetMinimumLevel(Level level);

inline void Debug(std::string_view m) { Write(Level::Debug, m); }
inline void Info(std::string_view m) { Write(Level::Info, m); }
inline void Warning(std::string_view m) { Write(Level::Warning, m); }
inline void Error(std::string_view m) { Write(Level::Error, m); }

}  // namespace qm::log
