/*
 * Turns the argument list into a LaunchOptions, or into a message saying why it was refused.
 * ParseOptions reads the arguments once from left to right and returns at the first bad one;
 * ParseWindowSize, ParseRenderScale and ValidNow judge single values, and FormatNumber writes
 * numbers into the messages. Rules between options wait until the loop has ended, so they hold
 * whatever order the options came in. A caller has to look at the error before using the options,
 * which on failure hold whatever was read so far.
 */
#include "app/host/Options.h"

#include <ctime>

#include "engine/core/Script.h"

namespace qm::app {

const char* UsageText() {
  // The ranges and defaults below are typed by hand, so a change to kMinFrameTime, kMinRenderScale
  // or a default in LaunchOptions has to be repeated here.
  return "usage: quillmarsh [--headless] [--data-dir DIR] [--config FILE] [--seed N]\n"
         "                  [--frame-time S] [--seconds S] [--script FILE] [--log-events]\n"
         "                  [--now \"YYYY-MM-DD HH:MM:SS\"] [--device-id ID] [--system-language NAME]\n"
         "                  [--screenshot FILE --screenshot-at S] [--window WxH] [--fullscreen]\n"
         "                  [--render-scale S|auto] [--benchmark-frames N] [--log-frame-timing]\n"
         "                  [--bot] [--soak [--soak-every S] [--soak-warmup S]] [--help] [--version]\n"
         "\n"
         "  --headless           no window and no sound; every frame lasts --frame-time seconds\n"
         "  --data-dir DIR       where the profile lives (default $XDG_DATA_HOME/quillmarsh)\n"
         "  --config FILE        settings file (default $XDG_CONFIG_HOME/quillmarsh/settings.toml)\n"
         "  --seed N             seed of the random generator\n"
         "  --frame-time S       game time of one headless frame, 0.001 to 1 (default 1/60)\n"
         "  --seconds S          quit after S seconds of game time\n"
         "  --script FILE        scenario script: lines of \"<seconds> <command> [args]\"\n"
         "  --log-events         one JSON object per line on standard output for each event\n"
         "  --now TIME           the clock starts at TIME instead of the system time\n"
         "  --device-id ID       device identifier to use instead of the stored one\n"
         "  --system-language N  system language name, e.g. English, Korean, ChineseSimplified\n"
         "  --screenshot FILE    write a PNG of the window at --screenshot-at seconds\n"
         "  --window WxH         window size in screen units (default: the last one, else 480x800)\n"
         "  --fullscreen         start in fullscreen (F11 toggles it)\n"
         "  --render-scale S     draw the 3D view at S (0.25 to 1) of the window, or 'auto'\n"
         "  --benchmark-frames N play N frames in the window (the --script, else the bot plays),\n"
         "                       then print the frame rate and frame times and quit\n"
         "  --log-frame-timing   one frame_timing event per second (frame rate, frame times)\n"
         "  --bot                the bot plays: runs started, steered and restarted as a player would\n"
         "  --soak               the bot plays headless for --seconds while the memory, objects and\n"
         "                       routines are sampled; growth after the warm-up fails the run\n"
         "  --soak-every S       game seconds between samples (default 10)\n"
         "  --soak-warmup S      game seconds before the samples count (default 60)\n";
}

// A headless frame shorter than a millisecond is no game frame (a physics step is 20 ms), and
// --seconds would take billions of them to reach.
constexpr double kMinFrameTime = 0.001;
constexpr double kMaxFrameTime = 1.0;

// Shortens the six decimals of std::to_string for messages: 0.001 arrives as "0.001000" and leaves
// as "0.001", 10 goes from "10.000000" through "10." to "10". The decimal point stops the
// trimming, so the zero of 10 itself survives.
static std::string FormatNumber(double value) {
  std::string text = std::to_string(value);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

static bool ValidNow(const std::string& s) {
  std::tm tm{};
  int y, mo, d, h, mi, se;
  char tail;
  // The trailing %c is a trap for leftovers: a full match converts exactly six fields, while
  // "2024-05-01 10:00:00Z" converts seven and is refused, as is a text that ends early.
  if (std::sscanf(s.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &se, &tail) != 6) return false;
  (void)tm;
  // Seconds may reach 60, which leaves room for a leap second.
  return mo >= 1 && mo <= 12 && d >= 1 && d <= 31 && h >= 0 && h < 24 && mi >= 0 && mi < 60 && se >= 0 && se < 61;
}

std::optional<WindowSizeOption> ParseWindowSize(const std::string& text) {
  // Letting through digits and 'x' alone keeps signs, spaces and decimal points away from
  // ParseInteger. "480x800" then splits at index 3 into "480" and "800".
  if (text.find_first_not_of("0123456789x") != std::string::npos) return std::nullopt;
  const size_t x = text.find('x');
  if (x == std::string::npos) return std::nullopt;
  const auto w = ParseInteger(text.substr(0, x));
  const auto h = ParseInteger(text.substr(x + 1));
  auto fits = [](long long side) { return side >= kMinWindowSide && side <= kMaxWindowSide; };
  // The range is tested on the long long values, before the casts below, so a huge number is
  // refused and not cut down to an int that happens to fit.
  if (!w || !h || !fits(*w) || !fits(*h)) return std::nullopt;
  return WindowSizeOption{static_cast<int>(*w), static_cast<int>(*h)};
}

std::optional<RenderScaleOption> ParseRenderScale(const std::string& text) {
  // With "auto" the 1.0 is the ceiling the automatic scale may climb to, not a fixed scale.
  if (text == "auto") return RenderScaleOption{true, 1.0};
  const auto s = ParseNumber(text);
  if (!s || *s < kMinRenderScale || *s > 1.0) return std::nullopt;
  return RenderScaleOption{false, *s};
}

// Sampling reads /proc; more often than a few times a second it would be the soak's own cost.
constexpr double kMinSoakEvery = 0.1;

// A soak is judged on the samples after its warm-up, so the run must reach at least two of them.
static std::string CheckSoak(const LaunchOptions& o) {
  if (!o.headless) return "--soak plays headless (add --headless)";
  // Must come before the sum below, which dereferences o.seconds.
  if (!o.seconds) return "--soak needs --seconds (how long the bot plays)";
  if (o.soakEvery < kMinSoakEvery)
    return "--soak-every: '" + FormatNumber(o.soakEvery) + "' is less than " + FormatNumber(kMinSoakEvery) + " seconds";
  // With the default warm-up of 60 and a sample every 10, --seconds 70 is accepted (samples at 60
  // and 70) and 69 is refused.
  if (o.soakWarmup + o.soakEvery > *o.seconds)
    return "--soak: a warm-up of " + FormatNumber(o.soakWarmup) + " s and samples every " + FormatNumber(o.soakEvery) +
           " s leave nothing to judge in --seconds " + FormatNumber(*o.seconds);
  return {};
}

// Options may be repeated; a later value replaces the earlier one. --help and --version only set
// their flags, so the arguments after them are still parsed and can still fail.
OptionsResult ParseOptions(const std::vector<std::string>& args) {
  OptionsResult r;
  // An alias into the result, so the early returns need no copying.
  LaunchOptions& o = r.options;
  // The two soak settings have defaults, so their values cannot tell whether the user gave them;
  // this flag remembers it for the check after the loop.
  bool soakTuned = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the value, even if it starts with dashes, and moves i onto it so
    // the loop does not read it again as an option. The name in a stays bound to the option
    // itself, which is why the messages can still quote it.
    auto value = [&](std::string& out) -> bool {
      if (i + 1 >= args.size()) {
        r.error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    // Reads a value through the lambda above and parses it. Zero passes only when positive is
    // false: --seconds 0 is accepted, --soak-every 0 is not. On failure out keeps its old value
    // and r.error is set, so callers just return.
    auto number = [&](double& out, bool positive) -> bool {
      std::string v;
      if (!value(v)) return false;
      const auto d = ParseNumber(v);
      if (!d || (positive ? *d <= 0 : *d < 0)) {
        r.error = a + ": '" + v + "' is not a " + (positive ? "positive" : "non-negative") + " number";
        return false;
      }
      out = *d;
      return true;
    };
    if (a == "--headless")
      o.headless = true;
    else if (a == "--log-events")
      o.logEvents = true;
    else if (a == "--bot")
      o.bot = true;
    else if (a == "--soak")
      o.soak = true;
    else if (a == "--help" || a == "-h")
      o.help = true;
    else if (a == "--version")
      o.version = true;
    else if (a == "--data-dir") {
      if (!value(o.dataDir)) return r;
    } else if (a == "--config") {
      if (!value(o.configFile)) return r;
    } else if (a == "--script") {
      if (!value(o.scriptFile)) return r;
    } else if (a == "--device-id") {
      if (!value(o.deviceId)) return r;
      // An empty string is also the field's default, so accepting it would look the same as
      // leaving the option out.
      if (o.deviceId.empty()) {
        r.error = "--device-id: empty";
        return r;
      }
    } else if (a == "--system-language") {
      if (!value(o.systemLanguage)) return r;
    } else if (a == "--screenshot") {
      if (!value(o.screenshotFile)) return r;
    } else if (a == "--now") {
      if (!value(o.now)) return r;
      if (!ValidNow(o.now)) {
        r.error = "--now: '" + o.now + "' is not \"YYYY-MM-DD HH:MM:SS\"";
        return r;
      }
    } else if (a == "--seed") {
      std::string v;
      if (!value(v)) return r;
      const auto n = ParseInteger(v);
      // The negative test has to precede the cast to unsigned, which would turn -1 into the
      // largest seed.
      if (!n || *n < 0) {
        r.error = "--seed: '" + v + "' is not a non-negative integer";
        return r;
      }
      o.seed = static_cast<unsigned long long>(*n);
    } else if (a == "--frame-time") {
      if (!number(o.frameTime, true)) return r;
      if (o.frameTime < kMinFrameTime || o.frameTime > kMaxFrameTime) {
        // number() has already moved i, so args[i] is the value as typed; FormatNumber would round
        // a tiny one such as 0.0000001 to "0".
        r.error = "--frame-time: '" + args[i] + "' is outside " + FormatNumber(kMinFrameTime) + " to " +
                  FormatNumber(kMaxFrameTime) + " seconds";
        return r;
      }
    } else if (a == "--seconds") {
      double s;
      // The field is an optional, so the number goes through a local first; an absent --seconds
      // stays distinct from 0.
      if (!number(s, false)) return r;
      o.seconds = s;
    } else if (a == "--soak-every") {
      if (!number(o.soakEvery, true)) return r;
      soakTuned = true;
    } else if (a == "--soak-warmup") {
      if (!number(o.soakWarmup, false)) return r;
      soakTuned = true;
    } else if (a == "--screenshot-at") {
      double s;
      if (!number(s, false)) return r;
      o.screenshotAt = s;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--log-frame-timing") {
      o.logFrameTiming = true;
    } else if (a == "--window") {
      std::string v;
      if (!value(v)) return r;
      o.window = ParseWindowSize(v);
      if (!o.window) {
        r.error = "--window: '" + v + "' is not WIDTHxHEIGHT with sides from " + std::to_string(kMinWindowSide) +
                  " to " + std::to_string(kMaxWindowSide);
        return r;
      }
    } else if (a == "--render-scale") {
      std::string v;
      if (!value(v)) return r;
      o.renderScale = ParseRenderScale(v);
      if (!o.renderScale) {
        // The limits are literal text here, unlike the --window message, and must follow
        // kMinRenderScale if that changes.
        r.error = "--render-scale: '" + v + "' is not 'auto' or a number from 0.25 to 1";
        return r;
      }
    } else if (a == "--benchmark-frames") {
      std::string v;
      if (!value(v)) return r;
      const auto n = ParseInteger(v);
      if (!n || *n <= 0) {
        r.error = "--benchmark-frames: '" + v + "' is not a positive whole number";
        return r;
      }
      // Checked separately from the parse so that a valid but excessive count gets its own
      // message; exactly kMaxBenchmarkFrames is still accepted.
      if (*n > kMaxBenchmarkFrames) {
        r.error = "--benchmark-frames: '" + v + "' is more than " + std::to_string(kMaxBenchmarkFrames) + " frames";
        return r;
      }
      o.benchmarkFrames = *n;
    } else {
      r.error = "unknown option '" + a + "'";
      return r;
    }
  }
  // These checks do not return, so when several fail the last message wins: --headless
  // --fullscreen --benchmark-frames 100 reports the benchmark conflict.
  if (o.screenshotAt && o.screenshotFile.empty()) r.error = "--screenshot-at needs --screenshot FILE";
  if (o.headless && o.fullscreen) r.error = "--fullscreen needs a window (it does nothing with --headless)";
  if (o.headless && o.benchmarkFrames) r.error = "--benchmark-frames measures the window (leave out --headless)";
  if (soakTuned && !o.soak) r.error = "--soak-every and --soak-warmup need --soak";
  // Runs only when nothing failed before, because its result is assigned even when empty and would
  // otherwise wipe out an earlier error.
  if (o.soak && r.error.empty()) r.error = CheckSoak(o);
  return r;
}

}  // namespace qm::app
