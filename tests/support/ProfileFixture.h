#pragma once
// For tests that link the game (qm_game). A game process in miniature: platform services over a
// real preference file in a temporary data folder (fixed device id, system language and clock), a
// current engine, and the global state at its brand-new-install values. Restart() closes
// everything and opens it again on the same folder, as a second launch of the game would.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "RunGame.h"
#include "engine/core/Engine.h"
#include "engine/core/EventLog.h"
#include "engine/platform/Platform.h"
#include "game/core/Modules.h"
#include "game/core/SaveLoadData.h"

namespace qm::test {

struct DeviceSetup {
  std::string deviceId = "3f9a1c0de5b7a2e4f6c8d0b1a3e5f7c9";
  std::string systemLanguage = "English";
  std::string now = "2026-03-14 09:26:53";
};

class ProfileFixture : public ::testing::Test {
 protected:
  ProfileFixture() { Open(); }
  ~ProfileFixture() override {
    EventLog::SetSink(nullptr);
    EventLog::SetEnabled(false);
    Close();
    Modules::ResetToDefaults();
    SaveLoadData::khoaBiMat.clear();
  }

  void Open() {
    Modules::ResetToDefaults();
    SaveLoadData::khoaBiMat.clear();
    PlatformOptions options;
    options.dataDir = data_.path();
    options.configFile = data_.Write("settings.toml", settingsText);
    options.deviceId = device.deviceId;
    options.systemLanguage = device.systemLanguage;
    options.now = device.now;
    options.headless = true;
    platform_ = Platform::Open(options);
    engine_ = std::make_unique<Engine>();
    engine_->MakeCurrent();
  }
  // Closes the store and lets go of the data folder, as the game does when it quits.
  void Close() {
    engine_.reset();
    platform_.reset();
  }
  // A new launch on the same data folder, with whatever `device` now says.
  void Restart() {
    Close();
    Open();
  }

  Preferences& prefs() { return platform_->preferences(); }
  Engine& engine() { return *engine_; }
  const std::filesystem::path& dataDir() const { return data_.path(); }

  // Captures the event log from now on.
  void CaptureEvents() {
    events_.clear();
    EventLog::SetEnabled(true);
    EventLog::SetSink([this](const std::string& line) {
      if (auto j = Json::Parse(line)) events_.push_back(*j);
    });
  }
  std::vector<std::string> SavedKeys() const {
    std::vector<std::string> keys;
    for (const Json& e : events_)
      if (e["event"].AsString() == "save") keys.push_back(e["key"].AsString());
    return keys;
  }
  const std::vector<Json>& events() const { return events_; }

  DeviceSetup device;
  std::string settingsText;  // the settings file of the next Open

 private:
  TempDir data_;
  std::unique_ptr<Platform> platform_;
  std::unique_ptr<Engine> engine_;
  std::vector<Json> events_;
};

}  // namespace qm::test
