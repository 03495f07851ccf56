#pragma once
// Machine-readable events for tests and tools: one JSON object per line on standard output,
// written only when --log-events is on. Call sites test enabled() before building fields.
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"

namespace qm {

class EventLog {
 public:
  static bool enabled() { return enabled_; }
  static void SetEnabled(bool on) { enabled_ = on; }
  static void SetOutput(std::FILE* out) { out_ = out; }
  // Tests can capture lines instead of printing them.
  static void SetSink(std::function<void(const std::string&)> sink) { sink_ = std::move(sink); }

  // Writes {"event":type,"t":time,"frame":n, ...fields}.
  static void Emit(std::string_view type, Json fields = Json::MakeObject());
  // Writes a line even when logging is off (dump output is asked for explicitly).
  static void EmitAlways(std::string_view type, Json fields);

  // The time stamp source; the engine sets it.
  static void SetClock(std::function<double()> time, std::function<long long()> frame);

 private:
  static void Write(std::string_view type, Json fields);
  static inline bool enabled_ = false;
  static inline std::FILE* out_ = stdout;
  static inline std::function<void(const std::string&)> sink_;
  static inline std::function<double()> time_;
  static inline std::function<long long()> frame_;
};

// Sections of the state dump; each subsystem adds what it owns.
class DumpRegistry {
 public:
  using Section = std::function<Json()>;
  static void Register(std::string name, Section section);
  static void Unregister(std::string_view name);
  static Json Build();

 private:
  static std::vector<std::pair<std::string, Section>>& Sections();
};

}  // namespace qm
