/*
 * Sets up the game from its launch options and drives it frame by frame until something asks to
 * quit. The constructor sets process-wide flags and registers script commands; Run then loads the
 * script, opens the video, the platform and the score server, loads the start scene and enters the
 * headless or windowed loop. The headless loop repeats Step, which runs due script lines before it
 * advances the engine and the platform clock. Quit requests are kept in quit_ and exitStatus_,
 * which that loop reads between frames; checks after it can turn a status of 0 into a failure.
 */
#include "app/host/Host.h"

#include <chrono>
#include <iostream>
#include <thread>

#include "content/Assets.h"
#include "content/Content.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/PlatformError.h"
#include "engine/platform/ProcessMemory.h"
#include "engine/platform/SmallFile.h"
#include "engine/platform/WebClient.h"
#include "engine/render/AutoRenderScale.h"
#include "engine/render/FrameTiming.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "game/core/LanguageFont.h"
#include "game/ui/BrowserLink.h"

namespace qm::app {

namespace {
// Scenario scripts are a few hundred lines at most; the cap only keeps a wrong path from eating memory.
constexpr std::size_t kMaxScriptBytes = 1024 * 1024;
}  // namespace

// The parameter is moved into options_ first, so the body reads options_ and never the emptied
// parameter.
Host::Host(LaunchOptions options) : options_(std::move(options)), engine_(std::make_unique<Engine>()) {
  EventLog::SetEnabled(options_.logEvents);
  ScriptCommands::SetHeadless(options_.headless);
  // These flags are static and outlive a Host, so they are reset in case an earlier one in this
  // process left them set.
  Application::quitRequested = false;
  Application::realTimeFrames = false;
  if (options_.seed) engine_->random().Seed(*options_.seed);
  // A benchmark without a script measures the bot's play.
  bot_.SetEnabled(options_.bot || options_.soak || (options_.benchmarkFrames && options_.scriptFile.empty()));
  if (options_.soak) {
    SoakMonitor::Settings settings{options_.soakEvery, options_.soakWarmup, {}};
    if (ResidentSetIncludesSanitizerQuarantine()) settings.bounds.residentKb = -1;
    soak_.emplace(settings);
  }
  engine_->AddSystem(std::make_unique<WebClient>());
  RegisterHostCommands();
}

// Defined here because Host.h only forward-declares Window, Renderer and the timing classes, and
// unique_ptr needs the complete types to delete them.
Host::~Host() = default;

// Only leaves a mark; the loop ends when it next looks at quit_. A later call replaces the status
// of an earlier one.
void Host::RequestQuit(int status) {
  quit_ = true;
  exitStatus_ = status;
}

// Several of these commands capture this, so they may run only while the Host lives. In each pair
// of functions the first checks the arguments and returns an error text, empty when they are fine;
// the second carries the command out and relies on that check.
void Host::RegisterHostCommands() {
  Input::RegisterScriptCommands();
  Renderer::RegisterScriptCommands();
  ScriptCommands::Register(
      {"quit", 0, 1, "an optional exit status",
       [](const ScriptCommand::Args& a) -> std::string {
         // The action dereferences ParseInteger without looking, so text that is no number has to
         // be turned away here. "quit 3" ends with status 3, a bare "quit" with 0.
         if (!a.empty() && !ParseInteger(a[0])) return "quit: '" + a[0] + "' is not an exit status";
         return {};
       },
       [this](const ScriptCommand::Args& a) { RequestQuit(a.empty() ? 0 : static_cast<int>(*ParseInteger(a[0]))); }});
  // Window changes a player makes with the mouse or F11, for scripts (tests of the window).
  ScriptCommands::Register({"window", 1, 1, "WIDTHxHEIGHT, fullscreen or windowed",
                            [this](const ScriptCommand::Args& a) -> std::string {
                              if (options_.headless) return "window: needs a window (not with --headless)";
                              if (a[0] != "fullscreen" && a[0] != "windowed" && !ParseWindowSize(a[0]))
                                return "window: '" + a[0] + "' is not WIDTHxHEIGHT, fullscreen or windowed";
                              return {};
                            },
                            [this](const ScriptCommand::Args& a) {
                              // window_ stays null until the video is opened, and there is nothing
                              // to change before that.
                              if (!window_) return;
                              if (a[0] == "fullscreen" || a[0] == "windowed")
                                window_->SetFullscreen(a[0] == "fullscreen");
                              else if (const auto size = ParseWindowSize(a[0]))
                                window_->SetSize(size->width, size->height);
                              MatchScreenToWindow();
                            },
                            false, true});
  ScriptCommands::Register({"bot", 1, 1, "on or off",
                            [](const ScriptCommand::Args& a) -> std::string {
                              if (a[0] != "on" && a[0] != "off") return "bot: '" + a[0] + "' is not on or off";
                              return {};
                            },
                            [this](const ScriptCommand::Args& a) { bot_.SetEnabled(a[0] == "on"); }});
  ScriptCommands::Register({"dump", 0, 0, "no arguments", nullptr,
                            [](const ScriptCommand::Args&) { EventLog::EmitAlways("dump", DumpRegistry::Build()); }});
  // The values are read when the function is called, not when it is registered, so a dump shows
  // the engine as it is at that moment.
  engineDump_ = DumpSection("engine", [this] {
    const Time& t = engine_->time();
    return Json{{"scene", engine_->activeScene()},
                {"time", t.time},
                {"unscaledTime", t.unscaledTime},
                {"timeScale", t.timeScale},
                {"frame", t.frameCount},
                {"objects", engine_->objectCount()},
                {"routines", engine_->runningRoutines()}};
  });
}

// Having no script counts as success. A script that cannot be read or parsed is told on stderr,
// and Run turns the false into exit status 2.
bool Host::LoadScript() {
  if (options_.scriptFile.empty()) return true;
  std::string error;
  const std::optional<std::string> text = ReadSmallFile(options_.scriptFile, kMaxScriptBytes, error);
  if (!text) {
    std::cerr << "quillmarsh: script " << options_.scriptFile << " " << error << "\n";
    return false;
  }
  ScriptParseResult parsed = ParseScript(*text);
  if (!parsed.ok()) {
    std::cerr << parsed.error << "\n";
    return false;
  }
  // One screenshot line anywhere in the script sets the flag. This has to come before the next
  // statement, which moves the lines away.
  for (const ScriptLine& l : parsed.lines) scriptTakesScreenshots_ |= l.command == "screenshot";
  script_.emplace(std::move(parsed.lines));
  return true;
}

// Script lines are matched against the time before this frame, so what they do takes effect in the
// frame that follows. The platform clock advances by the same amount as the engine, which keeps
// the two in step.
void Host::Step(double frameSeconds) {
  if (script_) script_->RunDue(engine_->time().unscaledTime);
  // A quit from the script skips the frame, and with it the checks below that could replace the
  // script's status with 0.
  if (quit_) return;
  BeforeFrame();
  engine_->Frame(frameSeconds);
  platform_->clock().Advance(frameSeconds);
  if (Application::quitRequested) RequestQuit(0);
  if (soak_) SampleSoak();
  // The small margin absorbs rounding in summed frame times: ten frames of 0.1 s add up to
  // 0.9999999999999999, and a limit of 1 second would otherwise cost an eleventh frame.
  if (options_.seconds && engine_->time().unscaledTime + 1e-9 >= *options_.seconds) RequestQuit(0);
}

// Returns 2 for a bad script and 1 for missing fonts or video that cannot open; otherwise the
// status comes from the loop. The order matters: the platform must be open before the remembered
// window and the score server, which both use it, and the server must have set its address before
// the start scene loads.
int Host::Run() {
  // Everything that can refuse the start is checked before the profile folder is touched.
  content::RegisterContent(*engine_);
  if (!LoadScript()) return 2;
  if (const std::string missing = CheckInterfaceFonts(); !missing.empty()) {
    std::cerr << "quillmarsh: " << missing << "\n";
    return 1;
  }
  PlatformOptions po;
  // Options left empty are not copied, so PlatformOptions keeps its own defaults for them.
  if (!options_.dataDir.empty()) po.dataDir = options_.dataDir;
  if (!options_.configFile.empty()) po.configFile = options_.configFile;
  if (!options_.deviceId.empty()) po.deviceId = options_.deviceId;
  if (!options_.systemLanguage.empty()) po.systemLanguage = options_.systemLanguage;
  if (!options_.now.empty()) po.now = options_.now;
  po.headless = options_.headless;
  // A window that cannot open refuses the start too, so it comes before the data folder.
  if (!OpenVideo()) return 1;
  platform_ = Platform::Open(po);
  platform_->browser().AddLocalPage(kPrivacyPolicyPage, content::PrivacyPolicyPage());
  platform_->browser().AddLocalPage(kSharePage, content::SharePage(), Browser::Query::FormText);
  ApplyRememberedWindow();
  StartScoreServer();
  // Headless runs are silent; the null backend keeps the same playing state.
  engine_->AddSystem(std::make_unique<AudioSystem>(options_.headless ? AudioOutput::None : AudioOutput::Device));
  EventLog::Emit("start", {{"headless", options_.headless}, {"frameTime", options_.frameTime}});
  engine_->LoadSceneNow(content::kStartScene);
  return options_.headless ? RunHeadless() : RunWindowed();
}

// Only PlatformError is caught. StartUnlessRemote wraps the server's own start errors in that
// type, so they end up here too; other exceptions go on to the caller. scoreServer_ stays null
// after a failure and also when a remote server is set.
void Host::StartScoreServer() {
  try {
    scoreServer_ = EmbeddedScoreServer::StartUnlessRemote(*platform_);
  } catch (const PlatformError& e) {
    // The game plays on without its server (a full disk, a damaged key file): the score and
    // mission addresses stay empty, so those requests fail and their pages show their empty
    // state, and the reason is told here once.
    std::cerr << "quillmarsh: " << e.what() << "; leaderboards, missions and challenges are off\n";
    EventLog::Emit("score_server_unavailable", {{"reason", std::string(e.what())}});
  }
}

int Host::RunHeadless() {
  // Headless frames follow each other without a pause: the work time is the interval.
  while (!quit_) {
    const auto start = std::chrono::steady_clock::now();
    Step(options_.frameTime);
    const double work = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    renderer_->frameTiming().Add(work, work);
    // The wait is measured from the start of the frame, so work is not added to it: with a frame
    // time of 0.02 s and 0.005 s of work it sleeps about 0.015 s. The timing was recorded above,
    // so the sleep is not counted.
    if (Application::realTimeFrames && work < options_.frameTime)
      std::this_thread::sleep_until(start + std::chrono::duration<double>(options_.frameTime));
  }
  // A missed screenshot or a failed soak changes only a status of 0; a status the script asked for
  // is kept.
  if (ScreenshotMissed() && exitStatus_ == 0) exitStatus_ = 1;
  if (soak_ && exitStatus_ == 0) exitStatus_ = FinishSoak();
  EventLog::Emit("quit", {{"status", exitStatus_}});
  return exitStatus_;
}

// Needs soak_ to be set, which Step checks. It runs after the engine's frame, so the counts
// include what that frame created or removed.
void Host::SampleSoak() {
  const double now = engine_->time().unscaledTime;
  // Asked first, so process memory is read only for frames that give a sample.
  if (!soak_->Due(now)) return;
  const ProcessMemory memory = ReadProcessMemory();
  // A negative size is passed on as -1. Dividing it would give -1 / 1024 = 0, which would look
  // like a real measurement; 2048 bytes give 2.
  auto kilobytes = [](long long bytes) { return bytes < 0 ? -1 : bytes / 1024; };
  const SoakSample sample{now,
                          kilobytes(memory.residentBytes),
                          kilobytes(memory.heapBytes),
                          static_cast<long long>(engine_->objectCount()),
                          static_cast<long long>(engine_->runningRoutines()),
                          bot_.runsStarted()};
  soak_->Add(sample);
  EventLog::EmitAlways("soak_sample", {{"at", sample.at},
                                       {"residentKb", sample.residentKb},
                                       {"heapKb", sample.heapKb},
                                       {"objects", sample.objects},
                                       {"routines", sample.routines},
                                       {"runs", sample.runs}});
}

// An empty verdict means the soak held. The event is sent in both cases, and the returned 0 or 1
// becomes the exit status.
int Host::FinishSoak() {
  const std::string failure = soak_->Verdict();
  EventLog::EmitAlways("soak", {{"samples", static_cast<long long>(soak_->samples().size())},
                                {"runs", bot_.runsStarted()},
                                {"held", failure.empty()},
                                {"failure", failure}});
  if (failure.empty()) return 0;
  std::cerr << failure;
  return 1;
}

}  // namespace qm::app
