#pragma once
// A real HTTP server on 127.0.0.1 for the online tests: each path answers a fixed body (optionally
// after a delay or with an error status) and every request is recorded with its form fields.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace qm::test {

struct FixedReply {
  std::string body;
  std::string contentType = "text/plain";
  int status = 200;
  std::chrono::milliseconds delay{0};
};

struct RecordedRequest {
  std::string method;
  std::string path;
  std::string body;
  std::string query;                                        // the raw query string of a GET
  std::vector<std::pair<std::string, std::string>> fields;  // form fields in the order sent
};

class OnlineTestServer {
 public:
  OnlineTestServer() {
    auto handle = [this](const httplib::Request& req, httplib::Response& res) {
      FixedReply reply;
      {
        std::lock_guard lock(mutex_);
        RecordedRequest record{req.method, req.path, req.body, {}, {}};
        const size_t q = req.target.find('?');
        if (q != std::string::npos) record.query = req.target.substr(q + 1);
        if (req.method == "POST") record.fields = ParseForm(req.body);
        requests_.push_back(std::move(record));
        auto it = replies_.find(req.path);
        if (it == replies_.end()) {
          res.status = 404;
          return;
        }
        reply = it->second;
      }
      for (auto waited = std::chrono::milliseconds(0); waited < reply.delay && !stopping_;
           waited += std::chrono::milliseconds(10)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      res.status = reply.status;
      res.set_content(reply.body, reply.contentType);
    };
    // One request per connection: a kept-alive idle connection would hold stop() for seconds.
    server_.set_keep_alive_max_count(1);
    server_.Get(".*", handle);
    server_.Post(".*", handle);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // A stop() before the accept loop runs would be lost and leave the thread serving for ever.
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~OnlineTestServer() {
    stopping_ = true;
    server_.stop();
    thread_.join();
  }

  std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }
  void Answer(const std::string& path, FixedReply reply) {
    std::lock_guard lock(mutex_);
    replies_[path] = std::move(reply);
  }
  std::vector<RecordedRequest> Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  std::vector<RecordedRequest> RequestsTo(const std::string& path) const {
    std::vector<RecordedRequest> found;
    for (const RecordedRequest& r : Requests())
      if (r.path == path) found.push_back(r);
    return found;
  }

 private:
  static std::vector<std::pair<std::string, std::string>> ParseForm(const std::string& body) {
    std::vector<std::pair<std::string, std::string>> fields;
    size_t start = 0;
    while (start <= body.size() && !body.empty()) {
      size_t end = body.find('&', start);
      if (end == std::string::npos) end = body.size();
      const std::string pair = body.substr(start, end - start);
      const size_t eq = pair.find('=');
      fields.emplace_back(httplib::detail::decode_url(pair.substr(0, eq), true),
                          eq == std::string::npos ? "" : httplib::detail::decode_url(pair.substr(eq + 1), true));
      start = end + 1;
    }
    return fields;
  }

  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::map<std::string, FixedReply> replies_;
  std::vector<RecordedRequest> requests_;
};

}  // namespace qm::test
