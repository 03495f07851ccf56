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

std::vector<std::pair<std::string, DumpRegistry::Section>>& DumpRegistry::Sections() {
  static std::vector<std::pair<std::string, Section>> sections;
  return sections;
}

void DumpRegistry::Register(std::string name, Section section) {
  auto& s = Sections();
  for (auto& [n, fn] : s) {
    if (n == name) {
      fn = std::move(section);
      return;
    }
  }
  s.emplace_back(std::move(name), std::move(section));
}

void DumpRegistry::Unregister(std::string_view name) {
  auto& s = Sections();
  s.erase(std::remove_if(s.begin(), s.end(), [&](const auto& p) { return p.first == name; }), s.end());
}

Json DumpRegistry::Build() {
  Json out = Json::MakeObject();
  for (const auto& [name, fn] : Sections()) out.Set(name, fn());
  return out;
}

}  // namespace qm
