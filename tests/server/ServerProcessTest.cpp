// The quillmarsh-server binary as a process: its command line, its log, and stopping by signal
// without losing a post it has acknowledged.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "ServerTestSupport.h"
#include "server/IdHash.h"
#include "server/Store.h"

namespace qm::server::test {
namespace {

std::string ServerBinary() { return (BuildDir() / "src" / "quillmarsh-server").string(); }

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class ServerProcess {
 public:
  explicit ServerProcess(const TempFolder& folder) : folder_(folder) {
    const auto config = folder.Write(
        "server.toml", std::string("idHashKey = \"") + kTestKey + "\"\nrateLimitPerSecond = 0\nthreads = 4\n");
    log_ = folder.path() / ("server-" + std::to_string(++starts_) + ".log");
    process_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{ServerBinary(), "--config", config.string(), "--listen", "127.0.0.1:0", "--database",
                                 "sqlite:" + DatabasePath().string()},
        log_);
    // The first line names the port the server took.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (port_ == 0 && std::chrono::steady_clock::now() < deadline) {
      const std::string text = ReadFile(log_);
      const size_t at = text.find("listening on 127.0.0.1:");
      const size_t end = text.find('\n', at);
      if (at != std::string::npos && end != std::string::npos) {
        port_ = std::stoi(text.substr(at + 23, end - at - 23));
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    }
    if (port_ == 0) throw std::runtime_error("the server did not start:\n" + ReadFile(log_));
  }

  std::filesystem::path DatabasePath() const { return folder_.path() / "scores.sqlite"; }
  int port() const { return port_; }
  ChildProcess& process() { return *process_; }
  std::string Log() const { return ReadFile(log_); }

 private:
  const TempFolder& folder_;
  static inline int starts_ = 0;
  std::filesystem::path log_;
  std::unique_ptr<ChildProcess> process_;
  int port_ = 0;
};

std::string ScoreForm(const std::string& id, int score) {
  return Form({{"table", "useQuillmarsh"},
               {"idUser", id},
               {"name", "P"},
               {"avatar", "Null"},
               {"score", std::to_string(score)},
               {"country", "DE"},
               {"win", "0"},
               {"lose", "0"},
               {"fail", "0"}});
}

TEST(ServerProcess, HelpVersionAndBadCommandLines) {
  const ProcessResult help = RunProcess({ServerBinary(), "--help"});
  EXPECT_EQ(help.exitStatus, 0);
  EXPECT_NE(help.output.find("usage: quillmarsh-server [--listen HOST:PORT]"), std::string::npos);
  const ProcessResult version = RunProcess({ServerBinary(), "--version"});
  EXPECT_EQ(version.exitStatus, 0);
  EXPECT_EQ(version.output.rfind("quillmarsh-server ", 0), 0u);
  const ProcessResult bogus = RunProcess({ServerBinary(), "--bogus"});
  EXPECT_EQ(bogus.exitStatus, 2);
  EXPECT_NE(bogus.output.find("quillmarsh-server: unknown option '--bogus'"), std::string::npos);
  TempFolder folder;
  const auto config = folder.Write("bad.toml", "threads = \"many\"\n");
  const ProcessResult badConfig = RunProcess({ServerBinary(), "--config", config.string()});
  EXPECT_EQ(badConfig.exitStatus, 2);
  EXPECT_NE(badConfig.output.find(config.string() + ":1: key 'threads' must be an integer"), std::string::npos);
  const auto keyed = folder.Write("ok.toml", std::string("idHashKey = \"") + kTestKey + "\"\n");
  const ProcessResult badDatabase = RunProcess({ServerBinary(), "--config", keyed.string(), "--database", "mysql://x"});
  EXPECT_EQ(badDatabase.exitStatus, 1);
  EXPECT_NE(badDatabase.output.find("unknown database"), std::string::npos);
}

// Clients posting new players as fast as the server answers, each post a new device id; the ids
// answered "Done" are the ones the server has promised to keep.
class PostingClients {
 public:
  PostingClients(int port, int count) {
    for (int c = 0; c < count; ++c) {
      threads_.emplace_back([this, port, c] {
        for (int i = 0; !stop_; ++i) {
          const std::string id = "device-" + std::to_string(c) + "-" + std::to_string(i);
          if (PostForm(port, "/PostScoreQM.php", ScoreForm(id, i)).body != "Done") continue;
          std::lock_guard lock(mutex_);
          acknowledged_.push_back(id);
        }
      });
    }
  }
  ~PostingClients() { Stop(); }

  // False when the server has not acknowledged that many within a minute (it died, say).
  bool WaitForAcknowledged(size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
      {
        std::lock_guard lock(mutex_);
        if (acknowledged_.size() >= count) return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  // Stops the clients (their requests in flight end first) and returns every acknowledged id.
  std::vector<std::string> Stop() {
    stop_ = true;
    for (std::thread& t : threads_) t.join();
    threads_.clear();
    return acknowledged_;
  }

 private:
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<std::string> acknowledged_;
  std::vector<std::thread> threads_;
};

void ExpectStored(const std::filesystem::path& database, const std::vector<std::string>& ids) {
  const std::unique_ptr<Store> store = OpenStore("sqlite:" + database.string());
  const IdHasher hasher(kTestKey);
  for (const std::string& id : ids) {
    PlayerRecord record;
    EXPECT_TRUE(store->Find(hasher.Hash(id), record)) << id;
  }
}

// Signals the server while `clients` are mid-flight, once `through` posts are acknowledged;
// returns every acknowledged id once the server has exited with `status`.
std::vector<std::string> SignalAmidPosts(ServerProcess& server, int clients, size_t through, int signal, int status) {
  PostingClients posting(server.port(), clients);
  EXPECT_TRUE(posting.WaitForAcknowledged(through));
  server.process().Signal(signal);
  EXPECT_EQ(server.process().Wait(), status);
  return posting.Stop();
}

TEST(ServerProcess, SigtermStopsCleanlyAndKeepsEveryAcknowledgedPost) {
  TempFolder folder;
  ServerProcess server(folder);
  const std::vector<std::string> acknowledged = SignalAmidPosts(server, 4, 60, SIGTERM, 0);

  // Requests already begun may still be answered (and logged) after the signal.
  const std::vector<std::string> log = Lines(server.Log());
  ASSERT_GE(log.size(), 3u);
  EXPECT_NE(std::find(log.begin(), log.end(), "quillmarsh-server: SIGTERM, stopping"), log.end());
  EXPECT_EQ(log.back(), "quillmarsh-server: stopped");
  size_t requestLines = 0;
  for (const std::string& line : log) {
    if (line.find(" POST /PostScoreQM.php 200 ") != std::string::npos) ++requestLines;
    EXPECT_EQ(line.find("device-"), std::string::npos) << line;  // no device id ever reaches the log
  }
  EXPECT_GE(requestLines, acknowledged.size());
  ExpectStored(server.DatabasePath(), acknowledged);
}

// Posts share commits and the log is copied back in the background while they come in; a kill
// at any moment still keeps every post that was answered "Done".
TEST(ServerProcess, AKillAmidConcurrentPostsKeepsEveryAcknowledgedOne) {
  TempFolder folder;
  ServerProcess server(folder);
  const std::vector<std::string> acknowledged = SignalAmidPosts(server, 8, 1500, SIGKILL, 128 + SIGKILL);
  ExpectStored(server.DatabasePath(), acknowledged);
}

TEST(ServerProcess, AKilledServerKeepsEveryAcknowledgedPostAcrossARestart) {
  TempFolder folder;
  {
    ServerProcess server(folder);
    for (int i = 0; i < 15; ++i)
      ASSERT_EQ(PostForm(server.port(), "/PostScoreQM.php", ScoreForm("d" + std::to_string(i), i)).body, "Done");
    server.process().Signal(SIGKILL);
    EXPECT_EQ(server.process().Wait(), 128 + SIGKILL);
  }
  ServerProcess again(folder);
  const HttpReply world = PostForm(again.port(), "/GetScoreQM.php", "table=useQuillmarsh&limit=100");
  EXPECT_EQ(Lines(world.body).size(), 15u);
  EXPECT_EQ(Lines(world.body).front(), "P;Null;14");
  again.process().Signal(SIGINT);
  EXPECT_EQ(again.process().Wait(), 0);
  EXPECT_NE(again.Log().find("quillmarsh-server: SIGINT, stopping"), std::string::npos);
}

}  // namespace
}  // namespace qm::server::test
