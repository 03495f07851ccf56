#pragma once
// Developer log on standard error. Game events for tests go through EventLog instead.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace qm::log {

enum class Level { Debug, Info, Warning, Error };

void Write(Level level, std::string_view message);
void SetMinimumLevel(Level level);

inline void Debug(std::string_view m) { Write(Level::Debug, m); }
inline void Info(std::string_view m) { Write(Level::Info, m); }
inline void Warning(std::string_view m) { Write(Level::Warning, m); }
inline void Error(std::string_view m) { Write(Level::Error, m); }

// Keeps a copy of every line written while it lives ("error: message"), for tests; standard error
// still gets them. Captures nest: the innermost one alive receives.
class Capture {
 public:
  Capture();
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;
  const std::vector<std::string>& lines() const { return lines_; }
  // Lines that contain every one of the parts.
  size_t Count(std::initializer_list<std::string_view> parts) const;

 private:
  friend void Write(Level, std::string_view);
  std::vector<std::string> lines_;
  Capture* outer_;
};

}  // namespace qm::log
