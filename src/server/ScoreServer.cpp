/*
 * Runs the HTTP server for scores and races. A request passes the rate limiter and reaches Handle,
 * which gives race paths to RaceService and parses the others into a type whose Serve overload
 * answers from the store, the day records or the page renderer; the logger runs last. Impl owns
 * the state that requests share. Start binds the port and listens on a thread of its own, Stop
 * ends the listening and joins that thread, and Wait blocks while the server is running.
 */
#include "server/ScoreServer.h"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "server/DayRecords.h"
#include "server/IdHash.h"
#include "server/LeaderboardPage.h"
#include "server/Protocol.h"
#include "server/RaceService.h"
#include "server/RateLimiter.h"

namespace qm::server {

namespace {

int64_t SystemMicros() {
  using namespace std::chrono;
  return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

// Set before routing and read by Log, which works because httplib handles a request on a single
// thread. The zero value means that no start was taken.
thread_local std::chrono::steady_clock::time_point tRequestStart{};

void Reply(httplib::Response& res, int status, const std::string& body) {
  res.status = status;
  res.set_content(body, "text/plain; charset=utf-8");
}

}  // namespace

// The order of the members matters: they are constructed from top to bottom, and `race` takes
// references to `*store` and `hasher`, so both must come before it. Destruction runs the other way
// and ends `race` first.
struct ScoreServer::Impl {
  ServerConfig config;
  ServerHooks hooks;
  IdHasher hasher;
  std::unique_ptr<Store> store;
  DayRecords records;
  RateLimiter limiter;
  RaceService race;
  httplib::Server http;
  std::thread thread;
  int port = 0;
  std::mutex stopMutex;
  std::condition_variable stopped;
  bool running = false;

  // The clock lambda looks up hooks.nowMicros at each call, so it also sees the default that the
  // constructor body fills in later. A racePairSeconds of 2.5 becomes a wait of 2,500,000
  // microseconds.
  Impl(const ServerConfig& c, ServerHooks h)
      : config(c),
        hooks(std::move(h)),
        hasher(c.idHashKey),
        store(OpenStore(c.database)),
        records(DayRecords::Load(c.missionsFile, c.challengesFile)),
        limiter(c.rateLimitPerSecond, c.rateLimitBurst),
        race(*store, hasher, [this] { return hooks.nowMicros(); },
             static_cast<int64_t>(c.racePairSeconds * 1'000'000)) {
    // Empty hooks get their defaults here, before any request can call them.
    if (!hooks.today) hooks.today = LocalDayNumber;
    if (!hooks.nowMicros) hooks.nowMicros = SystemMicros;
    Configure();
  }

  void Configure() {
    const int threads = config.threads;
    // httplib takes ownership of the pool returned here and deletes it when listening ends.
    http.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    // The race's recordings are the largest bodies; the score forms still refuse beyond kMaxBodyBytes.
    http.set_payload_max_length(kMaxRaceBodyBytes);
    // A client that stalls for 5 seconds is dropped, so it cannot hold a pool thread for long.
    http.set_read_timeout(5, 0);
    http.set_write_timeout(5, 0);
    http.set_keep_alive_max_count(1000);
    // Headers and body go out in separate writes; with Nagle's algorithm the second waits for the
    // client's delayed acknowledgement (tens of milliseconds per request).
    http.set_tcp_nodelay(true);
    http.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
      tRequestStart = std::chrono::steady_clock::now();
      // Unhandled lets routing go on, while Handled ends the request with the reply set here,
      // before any handler sees it.
      if (limiter.Allow(req.remote_addr)) return httplib::Server::HandlerResponse::Unhandled;
      res.set_header("Retry-After", "1");
      Reply(res, 429, "error: too many requests\n");
      return httplib::Server::HandlerResponse::Handled;
    });
    // One handler takes every path of the methods below, so the parsers, rather than httplib,
    // choose the answer to a wrong path or method.
    const auto handler = [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); };
    http.Get(".*", handler);
    http.Post(".*", handler);
    http.Put(".*", handler);
    http.Patch(".*", handler);
    http.Delete(".*", handler);
    http.Options(".*", handler);
    http.set_logger([this](const httplib::Request& req, const httplib::Response& res) { Log(req, res); });
  }

  void Log(const httplib::Request& req, const httplib::Response& res) {
    if (!hooks.log) return;
    double ms = 0.0;
    if (tRequestStart != std::chrono::steady_clock::time_point{}) {
      ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - tRequestStart).count();
    }
    // Cleared so that a later request on this thread that never reaches the pre-routing handler is
    // logged with 0 ms, not with the time since this one.
    tRequestStart = {};
    hooks.log(FormatLogLine(SystemMicros(), req.remote_addr, req.method, req.path, res.status, ms));
  }

  void Handle(const httplib::Request& req, httplib::Response& res) {
    // The query is cut from the raw target because req.path no longer contains it: "/a?x=1" gives
    // "x=1", and a target without "?" gives an empty query.
    const size_t question = req.target.find('?');
    const std::string query = question == std::string::npos ? std::string() : req.target.substr(question + 1);
    const std::string contentType = req.get_header_value("Content-Type");
    const std::string acceptLanguage = req.get_header_value("Accept-Language");
    const RawRequest raw{req.method, req.path, query, contentType, acceptLanguage, req.body};
    if (IsRacePath(req.path)) {
      ServeRace(raw, res);
      return;
    }
    ParsedRequest parsed = ParseRequest(raw);
    try {
      // The type of the parsed alternative selects the Serve overload, so a new kind of request
      // needs an overload here to compile.
      std::visit([&](auto& request) { Serve(request, res); }, parsed);
    } catch (const StoreError& e) {
      if (hooks.log) hooks.log(std::string("storage error: ") + e.what());
      Reply(res, 500, "error: storage\n");
    }
  }

  void ServeRace(const RawRequest& raw, httplib::Response& res) {
    try {
      RaceReply reply = race.Serve(raw);
      res.status = reply.status;
      // A 204 reply must not carry a body, so neither content nor content type is set for it.
      if (reply.status != 204) res.set_content(std::move(reply.body), reply.contentType);
    } catch (const StoreError& e) {
      if (hooks.log) hooks.log(std::string("storage error: ") + e.what());
      Reply(res, 500, "error: storage\n");
    }
  }

  void Serve(const Refusal& refusal, httplib::Response& res) {
    if (refusal.status == 405) res.set_header("Allow", "POST");
    Reply(res, refusal.status, "error: " + refusal.reason + "\n");
  }

  void Serve(const ScorePost& post, httplib::Response& res) {
    // The store receives the hash of the player's id, never the id itself; Post applies the
    // ranking rules.
    store->Post({hasher.Hash(post.idUser), post.name, post.avatar, post.country, post.score, post.win, post.lose,
                 post.fail, hooks.nowMicros()});
    Reply(res, 200, "Done");
  }

  void Serve(const TableRequest& request, httplib::Response& res) {
    std::vector<TableRow> rows;
    switch (request.table) {
      case Endpoint::World:
        rows = store->World(request.limit);
        break;
      case Endpoint::Country:
        // Players who have no country have no country table.
        if (request.country != kNull) rows = store->Country(request.country, request.limit);
        break;
      default:
        rows = store->Multiplayer(request.limit);
        break;
    }
    Reply(res, 200, FormatRows(rows));
  }

  void Serve(const DayRecordRequest& request, httplib::Response& res) {
    const int64_t day = hooks.today();
    Reply(res, 200, request.kind == Endpoint::Missions ? records.MissionOf(day) : records.ChallengeOf(day));
  }

  void Serve(const PageRequest& request, httplib::Response& res) {
    PageContent content;
    content.language = PickPageLanguage(request.language, request.acceptLanguage);
    content.world = store->World(kDefaultLimit);
    content.country = PickPageCountry(request.country, request.acceptLanguage);
    // An empty country means that none could be picked; its rows then stay empty and the store is
    // not asked.
    if (!content.country.empty()) content.countryRows = store->Country(content.country, kDefaultLimit);
    res.status = 200;
    // The policy blocks scripts and every outside resource, leaving inline styles and forms sent
    // to this server. A script, image or linked style sheet added to the page would not load until
    // this line allows it.
    res.set_header("Content-Security-Policy", "default-src 'none'; style-src 'unsafe-inline'; form-action 'self'");
    res.set_header("X-Content-Type-Options", "nosniff");
    res.set_header("Cache-Control", "no-store");
    res.set_content(RenderLeaderboardPage(content), "text/html; charset=utf-8");
  }
};

ScoreServer::ScoreServer(const ServerConfig& config, ServerHooks hooks)
    : impl_(std::make_unique<Impl>(config, std::move(hooks))) {}

ScoreServer::~ScoreServer() { Stop(); }

int ScoreServer::Start() {
  Impl& s = *impl_;
  if (s.running) return s.port;
  // Port 0 lets the system choose a free port. Both branches report failure as a port that is not
  // positive, so one check below covers them.
  if (s.config.port == 0) {
    s.port = s.http.bind_to_any_port(s.config.host);
  } else {
    s.port = s.http.bind_to_port(s.config.host, s.config.port) ? s.config.port : -1;
  }
  if (s.port <= 0) {
    throw std::runtime_error("cannot listen on " + s.config.host + ":" + std::to_string(s.config.port));
  }
  s.running = true;
  // listen_after_bind blocks until stop() is called, hence the separate thread.
  s.thread = std::thread([&s] { s.http.listen_after_bind(); });
  // stop() only reaches a server that has begun listening.
  while (!s.http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return s.port;
}

void ScoreServer::Stop() {
  Impl& s = *impl_;
  {
    std::lock_guard lock(s.stopMutex);
    // A server that was never started, or is already stopped, has nothing to end, so the
    // destructor can call Stop after an explicit one.
    if (!s.running) return;
  }
  s.http.stop();
  if (s.thread.joinable()) s.thread.join();
  {
    std::lock_guard lock(s.stopMutex);
    // Cleared only after the join, so Wait does not return while the listening thread is still at
    // work.
    s.running = false;
  }
  s.stopped.notify_all();
}

void ScoreServer::Wait() {
  std::unique_lock lock(impl_->stopMutex);
  // The condition is tested before sleeping and after each wake-up, so a stray wake-up does not
  // end the wait and a server that is not running returns at once.
  impl_->stopped.wait(lock, [this] { return !impl_->running; });
}

int ScoreServer::port() const { return impl_->port; }

Store& ScoreServer::store() { return *impl_->store; }

std::string FormatLogLine(int64_t unixMicros, const std::string& client, const std::string& method,
                          const std::string& path, int status, double milliseconds) {
  // Whole seconds go through strftime and the milliseconds are added separately: 1,234,567
  // microseconds print as 1970-01-01T00:00:01.234Z.
  const std::time_t seconds = static_cast<std::time_t>(unixMicros / 1'000'000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &utc);
  std::string safePath;
  // Control characters and spaces become "?", so a path cannot break the line or shift the fields
  // after it; the cut at 200 characters keeps the line within its buffer.
  for (char c : path.substr(0, 200)) {
    const unsigned char u = static_cast<unsigned char>(c);
    safePath += (u < 0x20 || u == 0x7f || u == ' ') ? '?' : c;
  }
  std::string safeMethod;
  for (char c : method.substr(0, 16)) safeMethod += std::isupper(static_cast<unsigned char>(c)) ? c : '?';
  char line[400];
  std::snprintf(line, sizeof line, "%s.%03dZ %s %s %s %d %.2fms", stamp, static_cast<int>(unixMicros / 1000 % 1000),
                client.c_str(), safeMethod.c_str(), safePath.c_str(), status, milliseconds);
  return line;
}

}  // namespace qm::server
