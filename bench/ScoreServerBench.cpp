// The score server under load on loopback: GetScore, GetScoreCountry and PostScore with
// 1,000,000 stored players, on SQLite and on PostgreSQL, beside the same HTTP stack answering a
// static reply of the world table's size (the ceiling for one HTTP box). Each case runs for a
// few seconds with concurrent keep-alive clients and reports requests per second and the p50 and
// p99 latency. PostgreSQL runs in a temporary cluster the benchmark starts itself.
//
// Filling the SQLite file takes most of a run; QM_BENCH_SQLITE=FILE keeps it in FILE and reuses
// it next time (the posts of earlier runs stay in it, so figures for the record use a fresh file).
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "ServerTestSupport.h"
#include "server/IdHash.h"
#include "server/ScoreServer.h"

namespace {

using namespace qm::server;
using Clock = std::chrono::steady_clock;

constexpr int kPlayers = 1'000'000;
// Each case runs with 8 and with 64 clients; the servers have a thread per client, since a
// keep-alive connection holds its thread.
constexpr int kMaxClients = 64;
constexpr double kSecondsPerCase = 4.0;
const char* kCountries[] = {"DE", "FR", "US", "JP", "BR", "VN", "RU", "KR", "ES", "CN"};

struct Backend {
  std::unique_ptr<test::TempFolder> folder;
  std::unique_ptr<test::PostgresCluster> cluster;
  std::unique_ptr<ScoreServer> server;
  int port = 0;
};

void Fill(Store& store) {
  if (store.PlayerCount() >= kPlayers) return;
  const IdHasher hasher(test::kTestKey);
  constexpr int kBatch = 20'000;
  constexpr int kWriters = 4;
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w) {
    writers.emplace_back([&, w] {
      std::mt19937 random(static_cast<unsigned>(w));
      for (int start = w * kBatch; start < kPlayers; start += kWriters * kBatch) {
        std::vector<PlayerPost> batch;
        for (int i = start; i < std::min(start + kBatch, kPlayers); ++i) {
          batch.push_back({hasher.Hash("player-" + std::to_string(i)), "Player " + std::to_string(i), "Null",
                           kCountries[i % 10], static_cast<int64_t>(random() % 5'000'000), int64_t(random() % 3), 0, 0,
                           int64_t{i}});
        }
        store.PostMany(batch);
      }
    });
  }
  for (std::thread& t : writers) t.join();
}

Backend& Start(const std::string& kind) {
  static std::map<std::string, Backend> backends;
  Backend& b = backends[kind];
  if (b.server) return b;
  b.folder = std::make_unique<test::TempFolder>();
  ServerConfig config = DefaultServerConfig();
  config.port = 0;
  config.idHashKey = test::kTestKey;
  config.rateLimitPerSecond = 0;
  config.threads = kMaxClients;
  if (kind == "postgresql") {
    b.cluster = std::make_unique<test::PostgresCluster>();
    config.database = b.cluster->ConnectionString();
  } else {
    const char* kept = std::getenv("QM_BENCH_SQLITE");
    config.database = "sqlite:" + (kept && *kept ? std::string(kept) : (b.folder->path() / "bench.sqlite").string());
  }
  b.server = std::make_unique<ScoreServer>(config);
  Fill(b.server->store());
  // Otherwise the first cases measure the kernel writing the fill's pages back: every checkpoint's
  // sync waits behind hundreds of megabytes of them.
  ::sync();
  b.port = b.server->Start();
  return b;
}

// The same HTTP stack with the same threads and keep-alive, answering one fixed body.
struct StaticServer {
  httplib::Server http;
  std::thread thread;
  int port = 0;
  explicit StaticServer(std::string body) {
    http.new_task_queue = [] { return new httplib::ThreadPool(kMaxClients); };
    http.set_keep_alive_max_count(1000);
    http.set_tcp_nodelay(true);
    http.Post(".*", [body](const httplib::Request&, httplib::Response& res) {
      res.set_content(body, "text/plain; charset=utf-8");
    });
    port = http.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { http.listen_after_bind(); });
    while (!http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~StaticServer() {
    http.stop();
    thread.join();
  }
};

using MakeBody = std::string (*)(std::mt19937&);

std::string WorldBody(std::mt19937&) { return "table=useQuillmarsh&limit=30"; }
std::string CountryBody(std::mt19937& r) {
  return std::string("table=useQuillmarsh&limit=30&country=") + kCountries[r() % 10];
}
// Half the posts come from stored players, half from new ones; a player keeps the name and the
// country the fill gave them, as players do between runs.
std::string PostBody(std::mt19937& r) {
  const std::string id = std::to_string(r() % (kPlayers * 2));
  return "table=useQuillmarsh&idUser=player-" + id + "&name=Player+" + id + "&avatar=Null&score=" +
         std::to_string(r() % 6'000'000) + "&country=" + kCountries[std::stoul(id) % 10] +
         "&win=" + std::to_string(r() % 2) + "&lose=" + std::to_string(r() % 2) + "&fail=0";
}

// Runs state.range(0) keep-alive clients for kSecondsPerCase and reports rate and latency.
void Load(benchmark::State& state, int port, const char* path, MakeBody makeBody, const std::string& expectPrefix) {
  const int clientCount = static_cast<int>(state.range(0));
  for (auto _ : state) {
    std::atomic<bool> stop{false};
    std::atomic<int64_t> errors{0};
    std::vector<std::vector<double>> latencies(clientCount);
    std::vector<std::thread> clients;
    const Clock::time_point begin = Clock::now();
    for (int c = 0; c < clientCount; ++c) {
      clients.emplace_back([&, c] {
        httplib::Client client("127.0.0.1", port);
        client.set_keep_alive(true);
        client.set_tcp_nodelay(true);
        std::mt19937 random(static_cast<unsigned>(c * 7919 + 1));
        latencies[c].reserve(1'000'000 / clientCount);
        while (!stop) {
          const std::string body = makeBody(random);
          const Clock::time_point t0 = Clock::now();
          const httplib::Result result = client.Post(path, body, "application/x-www-form-urlencoded");
          const double us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
          if (!result || result->status != 200 || result->body.rfind(expectPrefix, 0) != 0) ++errors;
          latencies[c].push_back(us);
        }
      });
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(kSecondsPerCase));
    stop = true;
    for (std::thread& t : clients) t.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    std::vector<double> all;
    for (const auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
    std::sort(all.begin(), all.end());
    state.counters["req_per_s"] = static_cast<double>(all.size()) / seconds;
    state.counters["p50_us"] = all.empty() ? 0 : all[all.size() / 2];
    state.counters["p99_us"] = all.empty() ? 0 : all[all.size() * 99 / 100];
    state.counters["errors"] = static_cast<double>(errors.load());
  }
}

void Static(benchmark::State& state) {
  Backend& sqlite = Start("sqlite");
  // A real world reply, so the ceiling moves the same bytes.
  httplib::Client client("127.0.0.1", sqlite.port);
  std::mt19937 random(1);
  const std::string body = client.Post("/GetScoreQM.php", WorldBody(random), "application/x-www-form-urlencoded")->body;
  StaticServer server(body);
  state.counters["reply_bytes"] = static_cast<double>(body.size());
  Load(state, server.port, "/GetScoreQM.php", WorldBody, "");
}

void GetScore(benchmark::State& state, const std::string& kind) {
  Load(state, Start(kind).port, "/GetScoreQM.php", WorldBody, "Player ");
}
void GetScoreCountry(benchmark::State& state, const std::string& kind) {
  Load(state, Start(kind).port, "/GetScoreCountryQM.php", CountryBody, "Player ");
}
void PostScore(benchmark::State& state, const std::string& kind) {
  Load(state, Start(kind).port, "/PostScoreQM.php", PostBody, "Done");
}

// Posts straight into the store from state.range(0) threads, without HTTP: what the writer
// alone keeps up with (the same players and scores as PostScore).
void StorePost(benchmark::State& state, const std::string& kind) {
  Store& store = Start(kind).server->store();
  const IdHasher hasher(test::kTestKey);
  const int threadCount = static_cast<int>(state.range(0));
  for (auto _ : state) {
    std::atomic<bool> stop{false};
    std::atomic<int64_t> posts{0};
    std::vector<std::thread> threads;
    const Clock::time_point begin = Clock::now();
    for (int t = 0; t < threadCount; ++t) {
      threads.emplace_back([&, t] {
        std::mt19937 random(static_cast<unsigned>(t * 7919 + 1));
        while (!stop) {
          const int id = static_cast<int>(random() % (kPlayers * 2));
          store.Post({hasher.Hash("player-" + std::to_string(id)), "Player " + std::to_string(id), "Null",
                      kCountries[id % 10], static_cast<int64_t>(random() % 6'000'000), int64_t(random() % 2),
                      int64_t(random() % 2), 0, int64_t{kPlayers} + posts.fetch_add(1)});
        }
      });
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(kSecondsPerCase));
    stop = true;
    for (std::thread& t : threads) t.join();
    state.counters["posts_per_s"] =
        static_cast<double>(posts.load()) / std::chrono::duration<double>(Clock::now() - begin).count();
  }
}

// The world table's query alone, without HTTP: the storage's share of a GetScore.
void WorldQuery(benchmark::State& state, const std::string& kind) {
  Store& store = Start(kind).server->store();
  for (auto _ : state) benchmark::DoNotOptimize(store.World(kDefaultLimit));
}
BENCHMARK_CAPTURE(WorldQuery, sqlite, std::string("sqlite"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(WorldQuery, postgresql, std::string("postgresql"))->Unit(benchmark::kMicrosecond);

// Every case runs once for a fixed time, with 8 and with 64 clients.
void EachCase(benchmark::internal::Benchmark* b) {
  b->Arg(8)->Arg(kMaxClients)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
}

BENCHMARK(Static)->Name("StaticReply")->Apply(EachCase);
BENCHMARK_CAPTURE(GetScore, sqlite, std::string("sqlite"))->Apply(EachCase);
BENCHMARK_CAPTURE(GetScoreCountry, sqlite, std::string("sqlite"))->Apply(EachCase);
BENCHMARK_CAPTURE(PostScore, sqlite, std::string("sqlite"))->Apply(EachCase);
BENCHMARK_CAPTURE(StorePost, sqlite, std::string("sqlite"))->Apply(EachCase);
BENCHMARK_CAPTURE(GetScore, postgresql, std::string("postgresql"))->Apply(EachCase);
BENCHMARK_CAPTURE(GetScoreCountry, postgresql, std::string("postgresql"))->Apply(EachCase);
BENCHMARK_CAPTURE(PostScore, postgresql, std::string("postgresql"))->Apply(EachCase);

}  // namespace
