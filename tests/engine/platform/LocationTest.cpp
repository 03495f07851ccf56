// The location services: the scripted one the tests and headless runs use, and the GeoClue2
// client without a bus to talk to.
#include "engine/platform/Location.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace qm {
namespace {

TEST(FixedLocationTest, FollowsItsScriptFromEachStartAndRepeatsTheLastStatus) {
  FixedLocation location(true, {51.5, -0.12});
  // The script has two entries but the status is read three times after the start. A read takes
  // the next entry and the last one is given again once the list runs out, so an added or removed
  // read would shift the results.
  location.SetStatusScript({LocationStatus::Initializing, LocationStatus::Running});
  EXPECT_EQ(location.Status(), LocationStatus::Stopped) << "nothing before a start";
  location.Start();
  EXPECT_EQ(location.Status(), LocationStatus::Initializing);
  EXPECT_EQ(location.Status(), LocationStatus::Running);
  EXPECT_EQ(location.Status(), LocationStatus::Running);
  EXPECT_DOUBLE_EQ(location.LastPosition().latitude, 51.5);
  location.Stop();
  EXPECT_EQ(location.Status(), LocationStatus::Stopped);
  location.Start();
  EXPECT_EQ(location.Status(), LocationStatus::Initializing) << "a new start replays the script";
  EXPECT_EQ(location.starts(), 2);
  EXPECT_EQ(location.stops(), 1);

  // Set while the second start is still in force, without a Stop in between.
  location.SetStatusScript({LocationStatus::Failed});
  location.Start();
  EXPECT_EQ(location.Status(), LocationStatus::Failed);
  EXPECT_FALSE(location.FailureReason().empty());
}

// Points the system bus at a socket that does not exist for the life of the object.
class NoSystemBus {
 public:
  NoSystemBus() {
    // Copied into a string, since the setenv below may overwrite the text getenv points to.
    if (const char* old = std::getenv("DBUS_SYSTEM_BUS_ADDRESS")) previous_ = old;
    setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/quillmarsh-test-bus", 1);
  }
  ~NoSystemBus() {
    // An empty optional means the variable was not set, which is not the same as set to an empty
    // text.
    if (previous_)
      setenv("DBUS_SYSTEM_BUS_ADDRESS", previous_->c_str(), 1);
    else
      unsetenv("DBUS_SYSTEM_BUS_ADDRESS");
  }

 private:
  std::optional<std::string> previous_;
};

TEST(GeoClueLocationTest, WithoutASystemBusItFailsAndSaysWhy) {
  // Declared before the service, so the address is in place when it is opened and is restored only
  // after the service is gone.
  NoSystemBus noBus;
  std::unique_ptr<LocationService> location = OpenGeoClueLocation(true);
  EXPECT_TRUE(location->IsEnabledByUser());
  EXPECT_EQ(location->Status(), LocationStatus::Stopped);
  location->Start();
  // Read right after Start without waiting, so the failure has to be known by then.
  EXPECT_EQ(location->Status(), LocationStatus::Failed);
  EXPECT_NE(location->FailureReason().find("D-Bus"), std::string::npos) << location->FailureReason();
  location->Stop();
  EXPECT_EQ(location->Status(), LocationStatus::Failed) << "stopping keeps the failure visible";
  EXPECT_FALSE(OpenGeoClueLocation(false)->IsEnabledByUser());
}

}  // namespace
}  // namespace qm
