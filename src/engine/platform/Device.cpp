/*
 * Finds out who and where the game runs: a device identifier that lasts between runs, and a
 * language name taken from the locale variables. Detect checks the overrides, then fills each gap
 * from its own source: the identifier file in the data folder, created on first use, or the
 * environment. Bad overrides and an unusable identifier file end in a PlatformError, while an
 * unrecognised locale merely gives "Unknown".
 */
#include "engine/platform/Device.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <random>
#include <system_error>

#include "engine/platform/DataFolder.h"
#include "engine/platform/PlatformError.h"
#include "engine/platform/SmallFile.h"

namespace qm {

namespace fs = std::filesystem;

namespace {

// Written as two hex digits per byte, so an identifier has 32 characters; the "malformed" message
// in LoadOrCreateDeviceId spells that number out.
constexpr size_t kIdBytes = 16;
constexpr size_t kMaxOverrideLength = 64;
// The file holds one identifier and a newline; a little room for a stray carriage return or space.
constexpr size_t kMaxIdFileBytes = 64;

// The accepted override names. The array size must follow the list: a larger size would leave
// empty entries, and an empty name would then count as known.
constexpr std::array<std::string_view, 43> kLanguages = {
    "Afrikaans",  "Arabic",   "Basque",  "Belarusian",    "Bulgarian",  "Catalan",           "Chinese",
    "Czech",      "Danish",   "Dutch",   "English",       "Estonian",   "Faroese",           "Finnish",
    "French",     "German",   "Greek",   "Hebrew",        "Hungarian",  "Icelandic",         "Indonesian",
    "Italian",    "Japanese", "Korean",  "Latvian",       "Lithuanian", "Norwegian",         "Polish",
    "Portuguese", "Romanian", "Russian", "SerboCroatian", "Slovak",     "Slovenian",         "Spanish",
    "Swedish",    "Thai",     "Turkish", "Ukrainian",     "Vietnamese", "ChineseSimplified", "ChineseTraditional",
    "Unknown",
};

struct LanguageCode {
  std::string_view code;  // ISO 639 code as it appears in locale names
  std::string_view name;
};

// Codes must be lower case, since the locale's code is lowered before the search. Several codes
// may share a name, as "he" and "iw" do. Chinese is absent because LanguageFromLocale handles "zh"
// before it searches here.
constexpr LanguageCode kLanguageCodes[] = {
    {"af", "Afrikaans"},     {"ar", "Arabic"},        {"eu", "Basque"},        {"be", "Belarusian"},
    {"bg", "Bulgarian"},     {"ca", "Catalan"},       {"cs", "Czech"},         {"da", "Danish"},
    {"nl", "Dutch"},         {"en", "English"},       {"et", "Estonian"},      {"fo", "Faroese"},
    {"fi", "Finnish"},       {"fr", "French"},        {"de", "German"},        {"el", "Greek"},
    {"he", "Hebrew"},        {"iw", "Hebrew"},        {"hu", "Hungarian"},     {"is", "Icelandic"},
    {"id", "Indonesian"},    {"in", "Indonesian"},    {"it", "Italian"},       {"ja", "Japanese"},
    {"ko", "Korean"},        {"lv", "Latvian"},       {"lt", "Lithuanian"},    {"no", "Norwegian"},
    {"nb", "Norwegian"},     {"nn", "Norwegian"},     {"pl", "Polish"},        {"pt", "Portuguese"},
    {"ro", "Romanian"},      {"ru", "Russian"},       {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"},
    {"bs", "SerboCroatian"}, {"sh", "SerboCroatian"}, {"sk", "Slovak"},        {"sl", "Slovenian"},
    {"es", "Spanish"},       {"sv", "Swedish"},       {"th", "Thai"},          {"tr", "Turkish"},
    {"uk", "Ukrainian"},     {"vi", "Vietnamese"},
};

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Upper-case digits are refused, matching what NewRandomDeviceId writes.
bool IsHexId(std::string_view id) {
  return id.size() == 2 * kIdBytes &&
         std::all_of(id.begin(), id.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// A script in the modifier outranks the territory: "zh_CN@hant" is traditional. Without one,
// "zh_TW" is traditional, plain "zh" simplified, and an unlisted territory such as "zh_MY" gives
// just "Chinese".
std::string ChineseVariant(std::string_view territory, std::string_view modifier) {
  const std::string script = Lower(modifier);
  if (script == "hant") return "ChineseTraditional";
  if (script == "hans") return "ChineseSimplified";
  const std::string region = Lower(territory);
  if (region == "tw" || region == "hk" || region == "mo") return "ChineseTraditional";
  if (region == "cn" || region == "sg" || region.empty()) return "ChineseSimplified";
  return "Chinese";
}

void WriteFileDurably(const fs::path& path, std::string_view contents) {
  // Write a temporary file, flush it, then rename it over the target: a crash leaves either no
  // identifier file or a complete one, never a truncated identifier.
  const fs::path temp = path.string() + ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) throw PlatformError("cannot write " + temp.string() + ": " + std::strerror(errno));
  // A short write counts as failure, and fsync runs only after a full write, so the rename below
  // never publishes contents that were not flushed.
  const bool written =
      ::write(fd, contents.data(), contents.size()) == static_cast<ssize_t>(contents.size()) && ::fsync(fd) == 0;
  // Saved at once because close may overwrite errno.
  const int err = errno;
  ::close(fd);
  if (!written || std::rename(temp.c_str(), path.c_str()) != 0) {
    // If the write succeeded, it was the rename that failed and errno is its own. It is read
    // before unlink can change it.
    const int renameErr = written ? errno : err;
    ::unlink(temp.c_str());
    throw PlatformError("cannot write " + path.string() + ": " + std::strerror(renameErr));
  }
  // Flushing the folder makes the rename itself last through a power loss. This is best effort:
  // the complete file is already in place, so a failure here is not reported.
  int dirFd = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
}

}  // namespace

Device::Device(std::string uniqueIdentifier, std::string systemLanguage, ScreenSize screen)
    : uniqueIdentifier_(std::move(uniqueIdentifier)), systemLanguage_(std::move(systemLanguage)), screen_(screen) {}

// Unset overrides pass. An unknown language is answered with the full list of accepted names.
void Device::CheckOverrides(const DeviceOverrides& overrides) {
  if (overrides.uniqueIdentifier) ValidateDeviceIdOverride(*overrides.uniqueIdentifier);
  if (overrides.systemLanguage && !IsKnownSystemLanguage(*overrides.systemLanguage)) {
    std::string known;
    for (std::string_view name : kLanguages) known += (known.empty() ? "" : ", ") + std::string(name);
    throw PlatformError("unknown system language '" + *overrides.systemLanguage + "' (known: " + known + ")");
  }
}

Device Device::Detect(const DataFolder& folder, const DeviceOverrides& overrides, const Environment& env) {
  // Both overrides are checked before the identifier file may be created.
  CheckOverrides(overrides);
  // With an override the identifier file is neither read nor created.
  std::string id = overrides.uniqueIdentifier ? *overrides.uniqueIdentifier : LoadOrCreateDeviceId(folder);
  std::string language = overrides.systemLanguage ? *overrides.systemLanguage : SystemLanguageFromEnvironment(env);
  return Device(std::move(id), std::move(language));
}

std::string NewRandomDeviceId() {
  std::array<unsigned char, kIdBytes> bytes{};
  size_t filled = 0;
  while (filled < bytes.size()) {
    // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop
    // continues from filled. Any other error leaves the remaining bytes to the fallback, which
    // keeps those already drawn.
    const ssize_t got = ::getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (got > 0) {
      filled += static_cast<size_t>(got);
    } else if (errno != EINTR) {
      break;
    }
  }
  if (filled < bytes.size()) {
    // Kernels without getrandom: std::random_device reads /dev/urandom on Linux.
    std::random_device device;
    for (; filled < bytes.size(); ++filled) bytes[filled] = static_cast<unsigned char>(device());
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  id.reserve(2 * kIdBytes);
  for (unsigned char b : bytes) {
    // Each byte gives two digits, with a leading zero where needed: 0x0A becomes "0a". This keeps
    // the length at 32.
    id.push_back(kHex[b >> 4]);
    id.push_back(kHex[b & 0xF]);
  }
  return id;
}

std::string LoadOrCreateDeviceId(const DataFolder& folder) {
  const fs::path path = folder.File(Device::kIdFileName);
  std::error_code ec;
  // exists follows links and reports a dangling one as absent. The second test sends that case to
  // the reading branch, so the rename in WriteFileDurably does not replace the link.
  if (fs::exists(path, ec) || fs::is_symlink(path, ec)) {
    std::string error;
    const std::optional<std::string> text = ReadSmallFile(path, kMaxIdFileBytes, error);
    if (!text) throw PlatformError("device id file " + path.string() + " " + error);
    // Without a newline find returns npos and the whole text is taken. Anything after the first
    // line is ignored.
    const std::string_view id = std::string_view(*text).substr(0, text->find('\n'));
    if (!IsHexId(id)) {
      // A damaged file is reported and left as it is; making a new identifier here would silently
      // change the device's identity.
      throw PlatformError("device id file " + path.string() +
                          " is malformed: expected 32 lowercase hex characters on one line");
    }
    return std::string(id);
  }
  std::string id = NewRandomDeviceId();
  // Written before it is returned: if saving fails this throws, so no caller gets an identifier
  // that the next run would not find.
  WriteFileDurably(path, id + "\n");
  return id;
}

// Looser than IsHexId: any 1 to 64 printable characters will do, because an override is never
// written to the identifier file.
void ValidateDeviceIdOverride(std::string_view id) {
  if (id.empty()) throw PlatformError("the device id override is empty");
  if (id.size() > kMaxOverrideLength) {
    throw PlatformError("the device id override is longer than " + std::to_string(kMaxOverrideLength) + " characters");
  }
  for (char c : id) {
    // Bytes above 0x7F are refused whether char is signed or not: they are either negative and
    // below the space, or greater than "~".
    if (c <= ' ' || c > '~') {
      throw PlatformError("the device id override '" + std::string(id) +
                          "' may hold only printable ASCII characters without spaces");
    }
  }
}

std::span<const std::string_view> KnownSystemLanguages() { return kLanguages; }

// The comparison is case-sensitive, and "Unknown" is itself an accepted name.
bool IsKnownSystemLanguage(std::string_view name) {
  return std::find(kLanguages.begin(), kLanguages.end(), name) != kLanguages.end();
}

// Cuts the parts off from the right, the modifier first, since cutting at the dot would lose it.
// "sr_RS.UTF-8@latin" leaves modifier "latin", then "sr_RS", then territory "RS" and code "sr",
// which gives "SerboCroatian".
std::string LanguageFromLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier]
  std::string_view modifier;
  if (size_t at = locale.find('@'); at != std::string_view::npos) {
    modifier = locale.substr(at + 1);
    locale = locale.substr(0, at);
  }
  if (size_t dot = locale.find('.'); dot != std::string_view::npos) locale = locale.substr(0, dot);
  std::string_view territory;
  if (size_t sep = locale.find_first_of("_-"); sep != std::string_view::npos) {
    territory = locale.substr(sep + 1);
    locale = locale.substr(0, sep);
  }
  // Tested after the cuts, so "C.UTF-8" counts as "C" too.
  if (locale.empty() || locale == "C" || locale == "POSIX") return "English";
  const std::string code = Lower(locale);
  if (code == "zh") return ChineseVariant(territory, modifier);
  for (const LanguageCode& entry : kLanguageCodes) {
    if (entry.code == code) return std::string(entry.name);
  }
  return "Unknown";
}

std::string SystemLanguageFromEnvironment(const Environment& env) {
  // The usual POSIX precedence for messages. The first variable with a value decides, even when
  // its locale maps to "Unknown"; later ones are not tried.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (auto value = env.Get(name)) return LanguageFromLocale(*value);
  }
  return "English";
}

}  // namespace qm
