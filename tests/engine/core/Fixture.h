/*
 * Turns lifecycle calls into "tag.Hook" strings, so that tests can compare whole sequences or
 * count one entry. The journal belongs to the test and is held by raw pointer, so it must outlive
 * the recorder's last hook.
 */
#pragma once
// A component that records every lifecycle call into a shared journal.
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace qm::test {

struct Journal {
  std::vector<std::string> entries;
  void Add(const std::string& e) { entries.push_back(e); }
  void Clear() { entries.clear(); }
};

class Recorder : public ComponentOf<Recorder> {
 public:
  Recorder() = default;
  Recorder(Journal* j, std::string tag) : journal(j), tag(std::move(tag)) {}
  Journal* journal = nullptr;
  std::string tag;
  void Note(const char* what) {
    // A recorder without a journal drops the note, so a default-made one runs silently.
    if (journal) journal->Add(tag + "." + what);
  }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
};

inline int Count(const Journal& j, const std::string& entry) {
  int n = 0;
  // The comparison adds 1 for an exact match, else 0.
  for (const auto& e : j.entries) n += (e == entry);
  return n;
}

}  // namespace qm::test
