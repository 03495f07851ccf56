// The desktop's location service, GeoClue2, on the system D-Bus through sd-bus. One client per
// Start: the manager hands out a client object, we name ourselves (the desktop's agent decides
// whether we may locate at all), ask for city accuracy and start it; each status check drains the
// bus and reads the client's Location object once it is there.
#include <systemd/sd-bus.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/platform/Location.h"

namespace qm {
namespace {

constexpr const char* kService = "org.freedesktop.GeoClue2";
constexpr const char* kManagerPath = "/org/freedesktop/GeoClue2/Manager";
constexpr const char* kManager = "org.freedesktop.GeoClue2.Manager";
constexpr const char* kClient = "org.freedesktop.GeoClue2.Client";
constexpr const char* kLocation = "org.freedesktop.GeoClue2.Location";
constexpr const char* kDesktopId = "quillmarsh";
// The type has to match the "u" signature it is sent under, since variadic arguments are not
// converted to fit.
constexpr uint32_t kAccuracyCity = 4;           // GClueAccuracyLevel: a country needs no more
constexpr uint64_t kCallTimeoutUsec = 2000000;  // the bus is local: two seconds means it is stuck

// Prefers the bus error's own message and falls back to the errno text when that is null or empty,
// so callers without a bus error pass {}. sd-bus returns negative errno values, hence the sign
// change.
std::string Describe(const char* what, int result, const sd_bus_error& error) {
  std::string text = std::string(what) + ": ";
  text += (error.message && *error.message) ? error.message : std::strerror(-result);
  return text;
}

class GeoClueLocation : public LocationService {
 public:
  explicit GeoClueLocation(bool enabledByUser) : enabled_(enabledByUser) {}
  ~GeoClueLocation() override { Stop(); }

  bool IsEnabledByUser() const override { return enabled_; }
  void SetEnabledByUser(bool enabled) override {
    enabled_ = enabled;
    if (!enabled) Stop();
  }

  void Start() override {
    // Ends any earlier request first, so that one bus connection and one client exist at a time.
    Stop();
    status_ = LocationStatus::Initializing;
    if (int r = sd_bus_open_system(&bus_); r < 0) return Fail(Describe("no system D-Bus", r, {}));
    sd_bus_set_method_call_timeout(bus_, kCallTimeoutUsec);
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    // From here on each step runs only while r is not negative, so error still holds the first
    // failure when FailWith reads it.
    int r = sd_bus_call_method(bus_, kService, kManagerPath, kManager, "GetClient", &error, &reply, "");
    const char* path = nullptr;
    if (r >= 0) r = sd_bus_message_read(reply, "o", &path);
    // path points into the reply message and must be copied before the reply is released.
    if (r >= 0 && path) clientPath_ = path;
    sd_bus_message_unref(reply);
    if (r < 0) return FailWith("GeoClue2 gave no client", r, error);
    // Desktop id and accuracy go in before the client's Start, because GeoClue2 decides on the
    // request with them when the client starts.
    r = sd_bus_set_property(bus_, kService, clientPath_.c_str(), kClient, "DesktopId", &error, "s", kDesktopId);
    if (r >= 0)
      r = sd_bus_set_property(bus_, kService, clientPath_.c_str(), kClient, "RequestedAccuracyLevel", &error, "u",
                              kAccuracyCity);
    if (r >= 0) r = sd_bus_call_method(bus_, kService, clientPath_.c_str(), kClient, "Start", &error, nullptr, "");
    if (r < 0) return FailWith("GeoClue2 refused to start", r, error);
    started_ = true;
  }

  // Tells the service to stop only if the client was really started, then drops the connection. It
  // also works with nothing open, as sd_bus_flush_close_unref accepts null and returns null. A
  // Failed status is kept until the next Start.
  void Stop() override {
    if (started_ && bus_) {
      sd_bus_call_method(bus_, kService, clientPath_.c_str(), kClient, "Stop", nullptr, nullptr, "");
    }
    started_ = false;
    clientPath_.clear();
    bus_ = sd_bus_flush_close_unref(bus_);
    if (status_ != LocationStatus::Failed) status_ = LocationStatus::Stopped;
  }

  // Does bus work only while Initializing; Running and Failed are answered from the stored status,
  // so the position is read once per Start.
  LocationStatus Status() override {
    if (status_ != LocationStatus::Initializing || !bus_) return status_;
    int r = 0;
    // sd_bus_process returns a positive number while it still handles something and 0 when the
    // queue is empty, so the loop drains the bus without waiting.
    while ((r = sd_bus_process(bus_, nullptr)) > 0) {
    }
    if (r < 0) {
      Fail(Describe("the system D-Bus broke", r, {}));
      return status_;
    }
    ReadLocation();
    return status_;
  }

  GeoPosition LastPosition() const override { return position_; }
  const std::string& FailureReason() const override { return failure_; }

 private:
  void ReadLocation() {
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    int r = sd_bus_get_property(bus_, kService, clientPath_.c_str(), kClient, "Location", &error, &reply, "o");
    const char* found = nullptr;
    if (r >= 0) r = sd_bus_message_read(reply, "v", "o", &found);
    // Copied before the unref for the same reason as the client path in Start.
    const std::string path = found ? found : "";
    sd_bus_message_unref(reply);
    if (r < 0) return FailWith("GeoClue2 client went away", r, error);
    sd_bus_error_free(&error);
    // Status stays Initializing, so the next check asks again.
    if (path.empty() || path == "/") return;  // no fix yet
    double latitude = 0.0, longitude = 0.0;
    r = GetDouble(path.c_str(), "Latitude", latitude);
    if (r >= 0) r = GetDouble(path.c_str(), "Longitude", longitude);
    if (r < 0) return Fail(Describe("GeoClue2 location unreadable", r, {}));
    // Assigned only after both coordinates were read, so LastPosition can't mix an old value with
    // a new one.
    position_ = {latitude, longitude};
    status_ = LocationStatus::Running;
  }

  int GetDouble(const char* path, const char* name, double& value) {
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    int r = sd_bus_get_property(bus_, kService, path, kLocation, name, &error, &reply, "d");
    if (r >= 0) r = sd_bus_message_read(reply, "v", "d", &value);
    sd_bus_message_unref(reply);
    sd_bus_error_free(&error);
    return r;
  }

  // The message belongs to the error, so the text is built before the error is freed.
  void FailWith(const char* what, int result, sd_bus_error& error) {
    std::string reason = Describe(what, result, error);
    sd_bus_error_free(&error);
    Fail(std::move(reason));
  }
  // Closing the bus and clearing started_ means a later Stop sends nothing over the broken
  // connection.
  void Fail(std::string reason) {
    failure_ = std::move(reason);
    status_ = LocationStatus::Failed;
    started_ = false;
    bus_ = sd_bus_flush_close_unref(bus_);
  }

  bool enabled_;
  sd_bus* bus_ = nullptr;
  std::string clientPath_;
  bool started_ = false;
  LocationStatus status_ = LocationStatus::Stopped;
  GeoPosition position_;
  std::string failure_;
};

}  // namespace

std::unique_ptr<LocationService> OpenGeoClueLocation(bool enabledByUser) {
  return std::make_unique<GeoClueLocation>(enabledByUser);
}

}  // namespace qm
