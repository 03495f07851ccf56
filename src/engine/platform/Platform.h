#pragma once
// The platform services one game process uses, opened together from the command line and
// reachable from game code through Platform::Current() (the game's global state is static).
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/Browser.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Device.h"
#include "engine/platform/Location.h"
#include "engine/platform/Notifications.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Settings.h"

namespace qm {

struct PlatformOptions {
  std::optional<std::filesystem::path> dataDir;
  std::optional<std::filesystem::path> configFile;
  std::optional<std::string> deviceId;
  std::optional<std::string> systemLanguage;
  std::optional<std::string> now;
  bool headless = false;
};

class Platform {
 public:
  // Opens the data folder (locked for this process), the preferences, the device, the clock and the
  // settings. Throws PlatformError with a message that names what is wrong; the overrides, the
  // clock option and the settings file are checked before anything is created on disk.
  static std::unique_ptr<Platform> Open(const PlatformOptions& options);
  ~Platform();

  static Platform& Current();
  static Platform* CurrentOrNull();
  void MakeCurrent();

  DataFolder& dataFolder() { return dataFolder_; }
  Preferences& preferences() { return *preferences_; }
  Device& device() { return device_; }
  Clock& clock() { return clock_; }
  Settings& settings() { return settings_; }
  Browser& browser() { return browser_; }
  // Reminders: the user's systemd timers on a desktop with a user session, else recorded only
  // (always recorded in headless runs).
  NotificationService& notifications() { return *notifications_; }
  // The device position: GeoClue2 on a desktop, a fixed service without a position in headless
  // runs; either way only asked when the settings turn location on.
  LocationService& location() { return *location_; }
  void SetLocation(std::unique_ptr<LocationService> service) { location_ = std::move(service); }

 private:
  Platform(DataFolder folder, Device device, Clock clock, Settings settings, bool headless);

  DataFolder dataFolder_;
  std::unique_ptr<Preferences> preferences_;
  Device device_;
  Clock clock_;
  Settings settings_;
  Browser browser_;
  std::unique_ptr<NotificationService> notifications_;
  std::unique_ptr<LocationService> location_;
};

}  // namespace qm
