/*
 * Turns each event into a one-line JSON text for the sink or the output stream, and keeps the list
 * of sections from which a state dump is built. Emit and EmitAlways differ only in the enabled
 * check and meet in Write. A DumpSection holds just an id, which Release uses to take its entry
 * out of the list again.
 */
#include "engine/core/EventLog.h"

#include <algorithm>

namespace qm {

void EventLog::SetClock(std::function<double()> time, std::function<long long()> frame) {
  time_ = std::move(time);
  frame_ = std::move(frame);
}

void EventLog::Emit(std::string_view type, Json fields) {
  if (!enabled_) return;
  Write(type, std::move(fields));
}

void EventLog::EmitAlways(std::string_view type, Json fields) { Write(type, std::move(fields)); }

void EventLog::Write(std::string_view type, Json fields) {
  Json line = Json::MakeObject();
  line.Set("event", std::string(type));
  if (time_) line.Set("t", time_());
  if (frame_) line.Set("frame", frame_());
  // Set replaces a key that exists, so a caller's field named "t" takes the place of the time
  // stamp instead of appearing twice.
  for (auto& [k, v] : fields.AsObject()) line.Set(k, std::move(v));
  std::string text = line.Dump();
  if (sink_) {
    sink_(text);
    return;
  }
  text.push_back('\n');
  std::fwrite(text.data(), 1, text.size(), out_);
  std::fflush(out_);
}

// The list is created on first use, so sections held by static objects can register before main
// starts.
std::vector<DumpRegistry::Entry>& DumpRegistry::Entries() {
  static std::vector<Entry> entries;
  return entries;
}

DumpSection::DumpSection(std::string name, Build build) {
  static unsigned long long lastId = 0;
  // Ids start at 1, which leaves 0 free to mean a handle without a registration.
  id_ = ++lastId;
  DumpRegistry::Entries().push_back({id_, std::move(name), std::move(build)});
}

DumpSection& DumpSection::operator=(DumpSection&& other) noexcept {
  if (this != &other) {
    Release();
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

void DumpSection::Release() {
  if (id_ == 0) return;
  auto& entries = DumpRegistry::Entries();
  std::erase_if(entries, [this](const DumpRegistry::Entry& e) { return e.id == id_; });
  id_ = 0;
}

Json DumpRegistry::Build() {
  Json out = Json::MakeObject();
  // Copies: a section may register or drop sections while it is built.
  const std::vector<Entry> entries = Entries();
  for (const Entry& e : entries) out.Set(e.name, e.build());
  return out;
}

std::vector<std::string> DumpRegistry::Names() {
  std::vector<std::string> names;
  for (const Entry& e : Entries())
    if (std::find(names.begin(), names.end(), e.name) == names.end()) names.push_back(e.name);
  return names;
}

}  // namespace qm
