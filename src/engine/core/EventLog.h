#pragma once
// Machine-readable events for tests and tools: one JSON object per line on standard output,
// written only when --log-events is on. Call sites test enabled() before building fields.
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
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

// A section of the state dump, registered for as long as its owner keeps this handle: dropping
// the handle removes that registration and no other, so a section never outlives its owner and
// one owner cannot remove another's. Of two live sections with one name the later is shown. A
// copy of a handle is empty (a copied component registers its own).
class DumpSection {
 public:
  using Build = std::function<Json()>;
  DumpSection() = default;
  DumpSection(std::string name, Build build);
  ~DumpSection() { Release(); }
  DumpSection(const DumpSection&) {}
  DumpSection& operator=(const DumpSection&) {
    Release();
    return *this;
  }
  DumpSection(DumpSection&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
  DumpSection& operator=(DumpSection&& other) noexcept;
  bool registered() const { return id_ != 0; }
  void Release();

 private:
  unsigned long long id_ = 0;
};

class DumpRegistry {
 public:
  // The dump's sections, by name.
  static Json Build();
  static std::vector<std::string> Names();

 private:
  friend class DumpSection;
  struct Entry {
    unsigned long long id;
    std::string name;
    DumpSection::Build build;
  };
  static std::vector<Entry>& Entries();
};

}  // namespace qm
