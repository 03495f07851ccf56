#pragma once
// The device's position, for guessing the player's country. Used only when the player turned
// location on (the settings dialog; off by default, the settings file's "location" being the
// value a new profile starts with).
//
// Contract:
// - Start asks for a position; Status moves from Initializing to Running once a position is
//   known, or to Failed (no service, the desktop refused, the bus broke). Stop ends the request
//   and returns to Stopped. Status is cheap and never blocks for long: call it once per check.
// - LastPosition is the position last reported while Running (0, 0 before any).
// - Two backends. `GeoClueLocation` asks the desktop's GeoClue2 service on the system D-Bus (city
//   accuracy, which is all a country needs); without a bus or service it reports Failed.
//   `FixedLocation` answers a scripted status sequence and position and records its starts and
//   stops (headless runs, tests).
// - Nothing throws; Failed carries a text naming what went wrong.
#include <memory>
#include <string>
#include <vector>

namespace qm {

enum class LocationStatus { Stopped, Initializing, Running, Failed };
const char* LocationStatusName(LocationStatus status);

struct GeoPosition {
  double latitude = 0.0;
  double longitude = 0.0;
};

class LocationService {
 public:
  virtual ~LocationService() = default;
  // The player's setting: whether the game may ask for the position at all.
  virtual bool IsEnabledByUser() const = 0;
  // The player changed the setting; turning it off ends a request under way.
  virtual void SetEnabledByUser(bool enabled) = 0;
  virtual void Start() = 0;
  virtual void Stop() = 0;
  virtual LocationStatus Status() = 0;
  virtual GeoPosition LastPosition() const = 0;
  // Why the status is Failed; empty otherwise.
  virtual const std::string& FailureReason() const = 0;
};

class FixedLocation : public LocationService {
 public:
  FixedLocation(bool enabledByUser, GeoPosition position) : enabled_(enabledByUser), position_(position) {}

  // The statuses Status reports after a Start, one per call; the last one repeats. Default:
  // Running at once. A headless run without a position script reports Failed.
  void SetStatusScript(std::vector<LocationStatus> script) { script_ = std::move(script); }

  bool IsEnabledByUser() const override { return enabled_; }
  void SetEnabledByUser(bool enabled) override;
  void Start() override;
  void Stop() override;
  LocationStatus Status() override;
  GeoPosition LastPosition() const override { return position_; }
  const std::string& FailureReason() const override { return failure_; }

  int starts() const { return starts_; }
  int stops() const { return stops_; }
  int statusChecks() const { return checks_; }

 private:
  bool enabled_;
  GeoPosition position_;
  std::vector<LocationStatus> script_{LocationStatus::Running};
  bool started_ = false;
  size_t next_ = 0;
  int starts_ = 0, stops_ = 0, checks_ = 0;
  std::string failure_;
};

// Opens the GeoClue2 backend (which connects on Start).
std::unique_ptr<LocationService> OpenGeoClueLocation(bool enabledByUser);

}  // namespace qm
