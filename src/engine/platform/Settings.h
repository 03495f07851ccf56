#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/platform/Environment.h"

namespace qm {

enum class SettingType { String, Int, Bool, Float };

using SettingValue = std::variant<std::string, int64_t, bool, double>;
using SettingDefault = std::variant<std::string_view, int64_t, bool, double>;

// One declared setting. Every key the settings file may hold is declared once, in the table in
// Settings.cpp; adding a setting means adding a row there (and a name below).
struct SettingKey {
  std::string_view name;
  SettingType type;
  SettingDefault defaultValue;
  std::string_view description;
  // Extra check beyond the type: returns an empty text when the value is fine, else what is wrong.
  std::string (*check)(const SettingValue& value);
};

// Names of the declared settings, so code cannot misspell them.
namespace setting {
inline constexpr std::string_view kScoreServer = "scoreServer";
inline constexpr std::string_view kGeocodingServer = "geocodingServer";
inline constexpr std::string_view kLocation = "location";
inline constexpr std::string_view kLinkChange = "linkChange";
inline constexpr std::string_view kLinkStoreGame = "linkStoreGame";
inline constexpr std::string_view kPrivacyPolicy = "privacyPolicy";
inline constexpr std::string_view kShareLink = "shareLink";
inline constexpr std::string_view kKhoaBiMat = "khoaBiMat";
inline constexpr std::string_view kAdsProvider = "adsProvider";
inline constexpr std::string_view kAdUnitInterstitial = "adUnitInterstitial";
inline constexpr std::string_view kAdUnitRewardedVideo = "adUnitRewardedVideo";
inline constexpr std::string_view kAdUnitBanner = "adUnitBanner";
inline constexpr std::string_view kRenderScale = "renderScale";
inline constexpr std::string_view kAutoRenderScale = "autoRenderScale";
}  // namespace setting

// The game's settings file (TOML, one "key = value" per setting at the top level). An absent file
// means every default; a malformed file, an undeclared key, a value of the wrong type or a value
// its check refuses is a PlatformError whose message names the file, the line and the key.
class Settings {
 public:
  Settings();  // every setting at its default
  // Every key of `keys` at its default; tests use their own tables, the game the declared one.
  explicit Settings(std::span<const SettingKey> keys);

  // The game's declared settings.
  static std::span<const SettingKey> Keys();

  // The file --config names (which must exist), else $XDG_CONFIG_HOME/quillmarsh/settings.toml,
  // else $HOME/.config/quillmarsh/settings.toml. Nothing when no location is known.
  static std::optional<std::filesystem::path> Locate(const std::optional<std::filesystem::path>& explicitFile,
                                                     const Environment& env);
  // Loads the located file; a default location without a file gives the defaults, while an
  // explicit file that does not exist is an error.
  static Settings Load(const std::optional<std::filesystem::path>& explicitFile, const Environment& env);
  // A settings file is a dozen lines; anything past this is not one (or a device like /dev/zero).
  static constexpr std::size_t kMaxFileBytes = 64 * 1024;

  // Parses and checks one file, which must exist and be a regular file of at most kMaxFileBytes.
  static Settings LoadFile(const std::filesystem::path& file);
  // Parses and checks TOML text; `sourceName` names it in error messages.
  static Settings Parse(std::string_view text, const std::string& sourceName);
  static Settings Parse(std::string_view text, const std::string& sourceName, std::span<const SettingKey> keys);

  // Typed reads. Asking for an undeclared key or with the wrong type is a programming error and
  // throws std::logic_error.
  const std::string& GetString(std::string_view key) const;
  int64_t GetInt(std::string_view key) const;
  bool GetBool(std::string_view key) const;
  double GetFloat(std::string_view key) const;

  // Replaces one value after loading (the host fills in addresses it decides at start-up). The
  // value passes the key's check or PlatformError says why; an undeclared key or a value of
  // the wrong type is a programming error (std::logic_error).
  void Set(std::string_view key, SettingValue value);

  // The file the values came from; empty when every value is a default.
  const std::string& Source() const { return source_; }

 private:
  const SettingValue& Value(std::string_view key, SettingType type) const;

  std::span<const SettingKey> keys_;
  std::vector<SettingValue> values_;  // parallel to keys_
  std::string source_;
};

}  // namespace qm
