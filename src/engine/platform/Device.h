#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/platform/Environment.h"

namespace qm {

class DataFolder;

struct ScreenSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const ScreenSize&, const ScreenSize&) = default;
};

// Overrides from the command line (--device-id, --system-language); unset means "ask the system".
struct DeviceOverrides {
  std::optional<std::string> uniqueIdentifier;
  std::optional<std::string> systemLanguage;
};

// What the game may know about the device: a per-install identifier, the system language as an
// engine-style language name, and the screen size the host reports.
class Device {
 public:
  static constexpr std::string_view kIdFileName = "device-id";

  Device(std::string uniqueIdentifier, std::string systemLanguage, ScreenSize screen = {});

  // The identifier comes from the override or from the data folder (created on first use), the
  // language from the override or the locale. Throws PlatformError for a bad override or an
  // unreadable identifier file.
  static Device Detect(const DataFolder& folder, const DeviceOverrides& overrides, const Environment& env);
  // Throws PlatformError for an override Detect would refuse; touches nothing.
  static void CheckOverrides(const DeviceOverrides& overrides);

  const std::string& UniqueIdentifier() const { return uniqueIdentifier_; }
  const std::string& SystemLanguage() const { return systemLanguage_; }
  ScreenSize Screen() const { return screen_; }
  void SetScreen(ScreenSize screen) { screen_ = screen; }

 private:
  std::string uniqueIdentifier_;
  std::string systemLanguage_;
  ScreenSize screen_;
};

// The install's identifier: 32 lowercase hex characters from the kernel's random source, kept in
// the data folder so it stays the same across launches. It is never derived from the machine's own
// identifiers. Throws PlatformError when the file exists but does not hold such an identifier (a
// new one would silently invalidate every scrambled profile value), is not a small regular file,
// or cannot be written.
std::string LoadOrCreateDeviceId(const DataFolder& folder);

// 32 fresh random lowercase hex characters.
std::string NewRandomDeviceId();

// An override must be non-empty printable ASCII without spaces, at most 64 characters; throws
// PlatformError naming the problem otherwise.
void ValidateDeviceIdOverride(std::string_view id);

// Every language name the device may report, "Unknown" included.
std::span<const std::string_view> KnownSystemLanguages();
bool IsKnownSystemLanguage(std::string_view name);

// The language of a POSIX locale name such as "ko_KR.UTF-8", "pt_BR", "sr_RS@latin".
// "C", "POSIX" and the empty locale are English (the C locale's messages are English); a locale
// whose language we do not know is "Unknown".
std::string LanguageFromLocale(std::string_view locale);

// The locale that decides message language: LC_ALL, then LC_MESSAGES, then LANG.
std::string SystemLanguageFromEnvironment(const Environment& env);

}  // namespace qm
