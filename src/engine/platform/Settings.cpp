/*
 * Turns a TOML settings file into typed, checked values and hands them out by key name. A key
 * table gives each setting its kind, default, description and optional check, and a Settings
 * object keeps its values in a vector parallel to that table. Loading picks a path, reads the
 * text, starts from the defaults and overwrites the keys the text names, stopping with an
 * exception at the first bad one. Mistakes in the calling code, such as an undeclared name or the
 * wrong kind, raise std::logic_error, while bad user input raises PlatformError.
 */
#include "engine/platform/Settings.h"

#include <toml++/toml.h>
#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "engine/platform/PlatformError.h"
#include "engine/platform/SmallFile.h"
#include "engine/platform/WebAddress.h"

namespace qm {

namespace fs = std::filesystem;

namespace {

// The checks return the problem as the tail of a sentence, which Set and Parse put after the
// setting's name, and an empty text means the value is accepted. std::get here relies on both
// callers having matched the value's kind before they call a check.
std::string HttpAddress(const SettingValue& value) {
  if (!CheckHttpAddress(std::get<std::string>(value)).empty()) {
    return "must be an http:// or https:// address with a host and without spaces";
  }
  return {};
}

// Empty means "not used": the feature that reads it makes no request.
std::string HttpAddressOrEmpty(const SettingValue& value) {
  if (std::get<std::string>(value).empty()) return {};
  return HttpAddress(value);
}

// The profile scrambling key: six characters of the scrambling alphabet (digits, Latin letters and
// the marks , - . / ;), so every character takes part in the scrambling.
std::string ScramblingKey(const SettingValue& value) {
  const std::string& text = std::get<std::string>(value);
  // The parameter is unsigned because isalnum is undefined for negative values, which a plain char
  // above 0x7f could give.
  const auto inAlphabet = [](unsigned char c) {
    return std::isalnum(c) || c == ',' || c == '-' || c == '.' || c == '/' || c == ';';
  };
  // The size counts bytes, so one accented letter in UTF-8 already takes two of the six.
  if (text.size() != 6 || !std::all_of(text.begin(), text.end(), inAlphabet)) {
    return "must be 6 characters, each a digit, a Latin letter or one of , - . / ;";
  }
  return {};
}

std::string AdsProvider(const SettingValue& value) {
  const std::string& name = std::get<std::string>(value);
  if (name != "house" && name != "none") return "must be \"house\" (the game's own ads) or \"none\" (no ads)";
  return {};
}

// Ad unit identifiers reach the ad provider as they are: printable ASCII, no spaces.
std::string AdUnit(const SettingValue& value) {
  const std::string& text = std::get<std::string>(value);
  // The lower bound drops the space and the control characters, the upper one DEL and every byte
  // of a multi-byte UTF-8 character.
  const auto printable = [](unsigned char c) { return c > ' ' && c < 0x7f; };
  if (text.empty() || text.size() > 200 || !std::all_of(text.begin(), text.end(), printable)) {
    return "must be 1 to 200 printable ASCII characters without spaces";
  }
  return {};
}

std::string RenderScale(const SettingValue& value) {
  const double scale = std::get<double>(value);
  // Written as a negated range so that NaN, which TOML can express, is refused too: every
  // comparison with it is false. Both ends are accepted, 0.25 and 1.0 alike.
  if (!(scale >= 0.25 && scale <= 1.0)) return "must be a number from 0.25 to 1";
  return {};
}

// Each default must hold the kind its type names, hence 1.0 and not 1 for the Float entry: the
// getters compare the declared type and then take that alternative out of the variant. Defaults
// are stored without running their check. The array size has to follow the entries, since a larger
// one would add blank keys at the end. A null check accepts any value of the right kind.
const std::array<SettingKey, 14> kKeys = {{
    {setting::kScoreServer, SettingType::String, std::string_view(""),
     "base address of a remote score server (leaderboards, missions, challenges); empty runs the game's own "
     "server on 127.0.0.1",
     HttpAddressOrEmpty},
    {setting::kGeocodingServer, SettingType::String, std::string_view(""),
     "base address of the reverse-geocoding service used for country detection (empty: none)", HttpAddressOrEmpty},
    {setting::kLocation, SettingType::Bool, false,
     "whether a new profile lets the game ask the desktop for its position to find the player's country (the "
     "settings dialog's switch decides from then on)",
     nullptr},
    {setting::kLinkChange, SettingType::String, std::string_view("http://127.0.0.1:8765/Others/ChangeLink.php"),
     "rating link opened in the browser", HttpAddress},
    {setting::kLinkStoreGame, SettingType::String, std::string_view("?index=0"), "query appended to the rating link",
     nullptr},
    {setting::kPrivacyPolicy, SettingType::String, std::string_view(""),
     "privacy policy page opened in the browser (empty: the page shipped with the game)", HttpAddressOrEmpty},
    {setting::kShareLink, SettingType::String, std::string_view(""),
     "sharing page opened in the browser with the share text added as the query field text (empty: the page "
     "shipped with the game, which shows the text to copy)",
     HttpAddressOrEmpty},
    {setting::kKhoaBiMat, SettingType::String, std::string_view("Qm7rSh"),
     "initial profile scrambling key (replaced by the device id before the profile is read)", ScramblingKey},
    {setting::kAdsProvider, SettingType::String, std::string_view("house"),
     "who shows the ads: house (the game's own, drawn by the game, no network) or none", AdsProvider},
    {setting::kAdUnitInterstitial, SettingType::String, std::string_view("house-interstitial"),
     "ad unit of the interstitial shown between runs", AdUnit},
    {setting::kAdUnitRewardedVideo, SettingType::String, std::string_view("house-rewarded-video"),
     "ad unit of the rewarded video that pays free keys, hoverboards and double coins", AdUnit},
    {setting::kAdUnitBanner, SettingType::String, std::string_view("house-banner"), "ad unit of the banner", AdUnit},
    {setting::kRenderScale, SettingType::Float, 1.0,
     "fraction of the window's resolution the 3D view is drawn at (the interface always at full resolution); "
     "with autoRenderScale, the most it goes up to",
     RenderScale},
    {setting::kAutoRenderScale, SettingType::Bool, true,
     "lower the render scale while frames take longer than 1/60 s and raise it again when there is headroom", nullptr},
}};

const char* TypeName(SettingType type) {
  switch (type) {
    case SettingType::String:
      return "a text";
    case SettingType::Int:
      return "an integer";
    case SettingType::Bool:
      return "true or false";
    case SettingType::Float:
      return "a number";
  }
  // Reached only by a value outside the enumerators.
  return "?";
}

// Names what the user actually wrote, for the second half of Parse's "must be ..., not ..."
// message.
const char* NodeTypeName(const toml::node& node) {
  switch (node.type()) {
    case toml::node_type::string:
      return "a text";
    case toml::node_type::integer:
      return "an integer";
    case toml::node_type::floating_point:
      return "a number with a fraction";
    case toml::node_type::boolean:
      return "a boolean";
    case toml::node_type::table:
      return "a table";
    case toml::node_type::array:
      return "an array";
    case toml::node_type::date:
      return "a date";
    case toml::node_type::time:
      return "a time";
    case toml::node_type::date_time:
      return "a date-time";
    default:
      return "no value";
  }
}

SettingValue FromDefault(const SettingDefault& value) {
  return std::visit(
      [](const auto& v) -> SettingValue {
        // A string_view does not convert to std::string implicitly, so text defaults need their
        // own branch; it also gives the setting a copy it owns.
        if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string_view>) {
          return std::string(v);
        } else {
          return v;
        }
      },
      value);
}

// Empty when the node is of another kind, which Parse reports. value_exact does no conversion, so
// 1 is not taken for a Bool, nor 2.0 for an Int.
std::optional<SettingValue> Convert(const toml::node& node, SettingType type) {
  switch (type) {
    case SettingType::String:
      if (auto v = node.value_exact<std::string>()) return SettingValue(*v);
      break;
    case SettingType::Int:
      if (auto v = node.value_exact<int64_t>()) return SettingValue(*v);
      break;
    case SettingType::Bool:
      if (auto v = node.value_exact<bool>()) return SettingValue(*v);
      break;
    case SettingType::Float:
      // "2" is as good a number as "2.0" for a float setting.
      if (auto v = node.value_exact<double>()) return SettingValue(*v);
      if (auto v = node.value_exact<int64_t>()) return SettingValue(static_cast<double>(*v));
      break;
  }
  return std::nullopt;
}

// Gives the "settings.toml:3" form for a key on the third line.
std::string Where(const std::string& source, const toml::source_region& region) {
  return source + ":" + std::to_string(region.begin.line);
}

}  // namespace

Settings::Settings() : Settings(kKeys) {}

// Sets the rule the other methods index by: values_[i] belongs to keys_[i]. The span does not own
// the keys, so the array behind it must outlive this object.
Settings::Settings(std::span<const SettingKey> keys) : keys_(keys) {
  values_.reserve(keys_.size());
  for (const SettingKey& key : keys_) values_.push_back(FromDefault(key.defaultValue));
}

std::span<const SettingKey> Settings::Keys() { return kKeys; }

// Every test comes before the assignment at the end, so a refused value leaves the old one in
// place.
void Settings::Set(std::string_view key, SettingValue value) {
  const auto declared = std::find_if(keys_.begin(), keys_.end(), [&](const SettingKey& k) { return k.name == key; });
  if (declared == keys_.end()) throw std::logic_error("no setting is named '" + std::string(key) + "'");
  // The stored value already has the declared kind, so comparing variant indexes is enough to
  // compare types. This must precede the check, which takes its alternative out unconditionally.
  if (value.index() != values_[static_cast<size_t>(declared - keys_.begin())].index()) {
    throw std::logic_error("setting '" + std::string(key) + "' set with a value of another type");
  }
  if (declared->check != nullptr) {
    if (std::string problem = declared->check(value); !problem.empty()) {
      throw PlatformError("setting '" + std::string(key) + "' " + problem);
    }
  }
  values_[static_cast<size_t>(declared - keys_.begin())] = std::move(value);
}

// An explicit path is returned as it is, whether or not it exists. A relative or empty
// XDG_CONFIG_HOME is passed over in favour of HOME: with XDG_CONFIG_HOME=cfg and HOME=/home/u the
// result is /home/u/.config/quillmarsh/settings.toml.
std::optional<fs::path> Settings::Locate(const std::optional<fs::path>& explicitFile, const Environment& env) {
  if (explicitFile) return *explicitFile;
  if (auto xdg = env.Get("XDG_CONFIG_HOME"); xdg && fs::path(*xdg).is_absolute()) {
    return fs::path(*xdg) / "quillmarsh" / "settings.toml";
  }
  if (auto home = env.Get("HOME"); home && fs::path(*home).is_absolute()) {
    return fs::path(*home) / ".config" / "quillmarsh" / "settings.toml";
  }
  return std::nullopt;
}

Settings Settings::Load(const std::optional<fs::path>& explicitFile, const Environment& env) {
  std::optional<fs::path> file = Locate(explicitFile, env);
  std::error_code ec;
  // Only a file found by default may be absent; one the caller named goes on to LoadFile, so that
  // failing to read it is reported instead of silently giving the defaults. With the error code,
  // exists returns false rather than throwing, so a default path that cannot be examined counts as
  // absent.
  if (!file || (!explicitFile && !fs::exists(*file, ec))) return Settings();
  return LoadFile(*file);
}

Settings Settings::LoadFile(const fs::path& file) {
  std::string error;
  const std::optional<std::string> text = ReadSmallFile(file, kMaxFileBytes, error);
  if (!text) throw PlatformError("settings file " + file.string() + " " + error);
  return Parse(*text, file.string());
}

Settings Settings::Parse(std::string_view text, const std::string& sourceName) {
  return Parse(text, sourceName, kKeys);
}

// Works on a local object that is returned only once every key has passed, so callers never see
// half-applied settings. A key the text leaves out keeps its default. A key given twice is already
// an error for the TOML parser.
Settings Settings::Parse(std::string_view text, const std::string& sourceName, std::span<const SettingKey> keys) {
  toml::table document;
  try {
    document = toml::parse(text, sourceName);
  } catch (const toml::parse_error& error) {
    throw PlatformError(sourceName + ":" + std::to_string(error.source().begin.line) +
                        ": malformed settings: " + std::string(error.description()));
  }
  Settings settings(keys);
  settings.source_ = sourceName;
  // The table iterates in key order, not file order, so of two bad keys the alphabetically first
  // is reported. Only top-level names are looked up: a [section] header counts as a key of its
  // own, and its contents are not searched.
  for (auto&& [key, node] : document) {
    const std::string name(key.str());
    const auto declared = std::find_if(keys.begin(), keys.end(), [&](const SettingKey& k) { return k.name == name; });
    const std::string where = Where(sourceName, key.source());
    if (declared == keys.end()) throw PlatformError(where + ": unknown key '" + name + "'");
    // Converting first guarantees the check below receives the alternative it expects; for a Float
    // setting, a written 1 arrives there as 1.0.
    std::optional<SettingValue> value = Convert(node, declared->type);
    if (!value) {
      throw PlatformError(where + ": key '" + name + "' must be " + TypeName(declared->type) + ", not " +
                          NodeTypeName(node));
    }
    if (declared->check != nullptr) {
      if (std::string problem = declared->check(*value); !problem.empty()) {
        throw PlatformError(where + ": key '" + name + "' " + problem);
      }
    }
    settings.values_[static_cast<size_t>(declared - keys.begin())] = std::move(*value);
  }
  return settings;
}

// The type is compared with the declaration even though the variant knows its own, so a wrong
// getter fails with the setting's name in the message. The result refers into values_ and is not a
// copy.
const SettingValue& Settings::Value(std::string_view key, SettingType type) const {
  for (size_t i = 0; i < keys_.size(); ++i) {
    if (keys_[i].name != key) continue;
    if (keys_[i].type != type) throw std::logic_error("setting '" + std::string(key) + "' read with the wrong type");
    return values_[i];
  }
  throw std::logic_error("setting '" + std::string(key) + "' is not declared");
}

// The reference lasts as long as this object, and a later Set of the same key changes the text it
// shows.
const std::string& Settings::GetString(std::string_view key) const {
  return std::get<std::string>(Value(key, SettingType::String));
}
int64_t Settings::GetInt(std::string_view key) const { return std::get<int64_t>(Value(key, SettingType::Int)); }
bool Settings::GetBool(std::string_view key) const { return std::get<bool>(Value(key, SettingType::Bool)); }
double Settings::GetFloat(std::string_view key) const { return std::get<double>(Value(key, SettingType::Float)); }

}  // namespace qm
