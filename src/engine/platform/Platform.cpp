/*
 * Opens the platform services in a fixed order and publishes the result as the process's current
 * Platform. Open validates options first, then takes the data folder, builds the object and
 * attaches the notification and location services, choosing recorded or fixed variants for
 * headless runs. Game code reaches the object through Current, while the caller of Open owns it.
 */
#include "engine/platform/Platform.h"

#include "engine/core/Log.h"
#include "engine/platform/PlatformError.h"

namespace qm {

namespace {
// Does not own the object; the destructor clears it. Access is not locked.
Platform* gCurrent = nullptr;

std::unique_ptr<NotificationService> OpenNotifications(bool headless, const Environment& env,
                                                       const DataFolder& folder) {
  // Returns before Detect, so headless runs do not look for a systemd session.
  if (headless) return std::make_unique<RecordingNotifications>();
  std::string why;
  std::optional<SystemdNotifications::Programs> programs = SystemdNotifications::Detect(env, why);
  if (!programs) {
    log::Info("reminders are recorded only: " + why);
    return std::make_unique<RecordingNotifications>();
  }
  // The lambda is needed because a default argument is not part of a function's type: RunProgram
  // itself does not fit a one-argument ProgramRunner.
  return std::make_unique<SystemdNotifications>(
      std::move(*programs), [](const std::vector<std::string>& argv) { return RunProgram(argv); }, SystemLocalNow,
      folder.File("icons"));
}
}  // namespace

std::unique_ptr<Platform> Platform::Open(const PlatformOptions& options) {
  const Environment env = Environment::Process();
  // Everything the command line and the settings file can get wrong is checked first: a refused
  // start leaves no data folder, lock or device id behind.
  const std::filesystem::path dir = DataFolder::Resolve(options.dataDir, env);
  const DeviceOverrides overrides{options.deviceId, options.systemLanguage};
  Device::CheckOverrides(overrides);
  Clock clock = Clock::FromOption(options.now ? std::optional<std::string_view>(*options.now) : std::nullopt);
  Settings settings = Settings::Load(options.configFile, env);
  DataFolder folder = DataFolder::Open(dir);
  Device device = Device::Detect(folder, overrides, env);
  auto p = std::unique_ptr<Platform>(
      new Platform(std::move(folder), std::move(device), std::move(clock), std::move(settings), options.headless));
  // Uses the member, since the local `folder` was moved into the object above.
  p->notifications_ = OpenNotifications(options.headless, env, p->dataFolder_);
  const bool locationAllowed = p->settings_.GetBool(setting::kLocation);
  if (options.headless) {
    auto fixed = std::make_unique<FixedLocation>(locationAllowed, GeoPosition{});
    fixed->SetStatusScript({LocationStatus::Failed});
    p->location_ = std::move(fixed);
  } else {
    p->location_ = OpenGeoClueLocation(locationAllowed);
  }
  // Comes last, so an exception in an earlier step leaves the previous current Platform in place.
  p->MakeCurrent();
  return p;
}

// Members are initialised in declaration order, so dataFolder_ is ready when Preferences reads it.
// It is also destroyed after preferences_, whose destructor still saves.
Platform::Platform(DataFolder folder, Device device, Clock clock, Settings settings, bool headless)
    : dataFolder_(std::move(folder)),
      preferences_(std::make_unique<Preferences>(dataFolder_)),
      device_(std::move(device)),
      clock_(std::move(clock)),
      settings_(std::move(settings)),
      browser_(headless ? Browser::Mode::Record : Browser::Mode::System) {}

Platform::~Platform() {
  // Another Platform may have become current since; closing this one must not unset it.
  if (gCurrent == this) gCurrent = nullptr;
}

Platform& Platform::Current() {
  if (!gCurrent) throw PlatformError("the platform services are not open");
  return *gCurrent;
}
Platform* Platform::CurrentOrNull() { return gCurrent; }
void Platform::MakeCurrent() { gCurrent = this; }

}  // namespace qm
