/*
 * Runs WebClient against a real local HTTP server and checks replies, form encoding, picture
 * decoding, size caps, time-outs, redirects, refused addresses and cancelling. TestServer answers
 * from its own thread, while the test drives the client by calling Poll, since requests advance
 * only there. Get, GetPicture and PostForm return a WebRequest handle at once; PollUntilDone polls
 * until that handle is done, and the test then reads its result or error. The last test replaces
 * this loop with engine frames and a routine that awaits the request.
 */
#include "engine/platform/WebClient.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "TestPictures.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace qm {
namespace {

using namespace std::chrono_literals;

// A real HTTP server on 127.0.0.1 with the routes the tests need, serving from its own thread.
class TestServer {
 public:
  // Registers all routes first, then binds, then starts the thread, so no request can meet a
  // half-built server.
  TestServer() {
    server_.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
      // Handlers run on the server's threads while the test reads these fields from its own, hence
      // the lock.
      std::lock_guard lock(mutex_);
      lastBody_ = req.body;
      lastContentType_ = req.get_header_value("Content-Type");
      lastParams_.assign(req.params.begin(), req.params.end());
      res.set_content("Done", "text/plain");
    });
    server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("Hello, runner\n", "text/plain");
    });
    server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no such page", "text/plain");
    });
    server_.Get("/picture.png", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(test::EncodePng(40, 30), "image/png");
    });
    server_.Get("/picture.jpg", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(test::EncodeJpeg(64, 48), "image/jpeg");
    });
    server_.Get("/corrupt.png", [](const httplib::Request&, httplib::Response& res) {
      std::string png = test::EncodePng(40, 30);
      // A PNG starts with an 8-byte signature and a 25-byte header chunk, so bytes from 60 on lie
      // past the header. The size can still be read, but the compressed data is spoilt.
      for (size_t i = 60; i < png.size(); ++i) png[i] = static_cast<char>(i * 31);  // header intact, data not
      res.set_content(png, "image/png");
    });
    server_.Get("/text-as-picture", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<html>not a picture</html>", "text/html");
    });
    server_.Get("/wide.png", [](const httplib::Request&, httplib::Response& res) {
      // A valid picture of few bytes, so its dimensions are the only reason to refuse it.
      res.set_content(test::EncodePng(2049, 2), "image/png");
    });
    server_.Get("/exact", [](const httplib::Request&, httplib::Response& res) {
      // Exactly the cap here and one byte more in the next route, to pin down the boundary.
      res.set_content(std::string(WebClient::kMaxTextBytes, 'x'), "text/plain");
    });
    server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(WebClient::kMaxTextBytes + 1, 'x'), "text/plain");
    });
    server_.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
      // No length header: only counting the arriving bytes can stop this one.
      res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
        // The stream ends by itself after about eight times the cap, so a client that failed to
        // stop it would make the test fail instead of hang.
        if (offset > 8 * WebClient::kMaxTextBytes) {
          sink.done();
          return true;
        }
        const std::string chunk(64 * 1024, 'y');
        // Returns false once the client has closed the connection, which ends the stream early.
        return sink.write(chunk.data(), chunk.size());
      });
    });
    server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      // Up to 500 waits of 10 ms, about 5 seconds. Checking stopping_ in between keeps the
      // destructor from waiting for all of it.
      for (int i = 0; i < 500 && !stopping_; ++i) std::this_thread::sleep_for(10ms);
      res.set_content("late", "text/plain");
    });
    server_.Get(R"(/redirect/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
      // Counts down with each hop: /redirect/3 leads to 2, 1 and 0, which makes three redirects
      // before "arrived". The route matches digits only, so stoi has a number to read.
      const int left = std::stoi(req.matches[1]);
      if (left == 0) {
        res.set_content("arrived", "text/plain");
      } else {
        res.set_redirect(Url("/redirect/" + std::to_string(left - 1)));
      }
    });
    server_.Get("/to-file",
                [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/passwd"); });
    // The system picks a free port, so test runs side by side do not collide. Url needs the port,
    // so it works only after this.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() before the accept loop runs would be lost and leave the thread serving forever.
    for (int i = 0; i < 5000 && !server_.is_running(); ++i) std::this_thread::sleep_for(1ms);
  }

  ~TestServer() {
    // Set before stop() so that a waiting /slow handler gives up. The join has to come last, as
    // destroying a thread that is still joinable would end the process.
    stopping_ = true;
    server_.stop();
    thread_.join();
  }

  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  std::string LastBody() {
    // The copy is made under the lock, so the caller can use it while the server goes on.
    std::lock_guard lock(mutex_);
    return lastBody_;
  }
  std::string LastContentType() {
    std::lock_guard lock(mutex_);
    return lastContentType_;
  }
  std::vector<std::pair<std::string, std::string>> LastParams() {
    std::lock_guard lock(mutex_);
    return lastParams_;
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  // Atomic because the /slow handler reads it without taking the mutex.
  std::atomic<bool> stopping_{false};
  // Guards the three last... fields below, which each /echo request overwrites together.
  std::mutex mutex_;
  std::string lastBody_;
  std::string lastContentType_;
  std::vector<std::pair<std::string, std::string>> lastParams_;
};

// Polls as the game's frames would until the request is done; false if it never finishes.
bool PollUntilDone(WebClient& client, const WebRequest& request, std::chrono::seconds limit = 10s) {
  // The steady clock is not moved by changes to the system time, so the limit holds.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!request.IsDone() && std::chrono::steady_clock::now() < deadline) {
    client.Poll();
    std::this_thread::sleep_for(1ms);
  }
  return request.IsDone();
}

class WebClientTest : public ::testing::Test {
 protected:
  // A failed wait is recorded but does not stop the test; the request comes back unfinished and
  // the caller's own checks follow.
  WebRequest Finished(WebRequest request) {
    EXPECT_TRUE(PollUntilDone(client_, request)) << request.Url();
    return request;
  }

  // Declared before the client, so it is destroyed after it: the client drops its connections
  // while the server still runs.
  TestServer server_;
  WebClient client_;
};

TEST_F(WebClientTest, FormFieldsArriveEncodedAndInOrder) {
  const Form form = {
      {"table", "useQuillmarsh"},
      {"name", "Ngọc Anh & co"},
      {"eq", "a=b"},
      {"semi", "x;y"},
      {"plus", "1+1"},
      {"pct", "100%"},
      {"empty", ""},
      {"ünï", "✓"},
  };
  const WebRequest request = Finished(client_.PostForm(server_.Url("/echo"), form));
  ASSERT_FALSE(request.HasError()) << request.ErrorMessage();
  EXPECT_EQ(request.StatusCode(), 200);
  EXPECT_EQ(request.Text(), "Done");
  EXPECT_EQ(server_.LastContentType(), "application/x-www-form-urlencoded");
  // A space becomes +, so a real plus must become %2B: "1+1" arrives as 1%2B1. Other text is
  // escaped byte by byte from its UTF-8 form, which turns ✓ into %E2%9C%93. An empty value keeps
  // its name and equals sign.
  EXPECT_EQ(server_.LastBody(),
            "table=useQuillmarsh&name=Ng%E1%BB%8Dc+Anh+%26+co&eq=a%3Db&semi=x%3By&plus=1%2B1&pct=100%25"
            "&empty=&%C3%BCn%C3%AF=%E2%9C%93");
  // And the server's own form decoder gets every value back exactly.
  std::vector<std::pair<std::string, std::string>> expected;
  for (const FormField& field : form) expected.emplace_back(field.name, field.value);
  std::vector<std::pair<std::string, std::string>> received = server_.LastParams();
  // The decoded fields need not come in the order sent, so both lists are sorted. The order itself
  // was checked on the raw body above.
  std::sort(expected.begin(), expected.end());
  std::sort(received.begin(), received.end());
  EXPECT_EQ(received, expected);
}

TEST_F(WebClientTest, PlainGetAndHttpErrorStatus) {
  const WebRequest hello = client_.Get(server_.Url("/hello"));
  EXPECT_FALSE(hello.IsDone());  // nothing happens between polls
  ASSERT_TRUE(PollUntilDone(client_, hello));
  ASSERT_FALSE(hello.HasError()) << hello.ErrorMessage();
  EXPECT_EQ(hello.Text(), "Hello, runner\n");
  EXPECT_EQ(hello.Bytes().size(), hello.Text().size());
  // A plain Get does not try to decode a picture.
  EXPECT_EQ(hello.GetPicture(), nullptr);

  const WebRequest missing = Finished(client_.Get(server_.Url("/missing")));
  EXPECT_EQ(missing.Error(), WebError::HttpStatus);
  EXPECT_EQ(missing.StatusCode(), 404);
  EXPECT_NE(missing.ErrorMessage().find("404"), std::string::npos) << missing.ErrorMessage();
  // A reply with an error status keeps its body, unlike one that is too large or too late.
  EXPECT_EQ(missing.Text(), "no such page");
  // Both handles are still held, yet finished requests no longer count as running.
  EXPECT_EQ(client_.RunningCount(), 0u);
}

TEST_F(WebClientTest, PicturesAreDecodedToRgba) {
  const WebRequest png = Finished(client_.GetPicture(server_.Url("/picture.png")));
  ASSERT_FALSE(png.HasError()) << png.ErrorMessage();
  const Picture* picture = png.GetPicture();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->width, 40);
  EXPECT_EQ(picture->height, 30);
  EXPECT_EQ(picture->pixels, test::PatternPixels(40, 30));  // PNG is lossless: every pixel, top row first

  const WebRequest jpeg = Finished(client_.GetPicture(server_.Url("/picture.jpg")));
  ASSERT_FALSE(jpeg.HasError()) << jpeg.ErrorMessage();
  ASSERT_NE(jpeg.GetPicture(), nullptr);
  EXPECT_EQ(jpeg.GetPicture()->width, 64);
  EXPECT_EQ(jpeg.GetPicture()->height, 48);
  ASSERT_EQ(jpeg.GetPicture()->pixels.size(), 64u * 48u * 4u);
  // Lossy, but close: check the far corner.
  const uint8_t* corner = &jpeg.GetPicture()->pixels[(47 * 64 + 63) * 4];
  // The corner is pixel (63, 47), whose pattern has red 63 and green 47; the margin of 12 allows
  // for JPEG loss. JPEG stores no alpha, so that is filled in as 255.
  EXPECT_NEAR(corner[0], 63, 12);
  EXPECT_NEAR(corner[1], 47, 12);
  EXPECT_EQ(corner[3], 255);
}

TEST_F(WebClientTest, UnusablePicturesAreErrorsNotCrashes) {
  for (const char* path : {"/corrupt.png", "/text-as-picture", "/wide.png"}) {
    const WebRequest request = Finished(client_.GetPicture(server_.Url(path)));
    EXPECT_EQ(request.Error(), WebError::BadPicture) << path << ": " << request.ErrorMessage();
    EXPECT_EQ(request.GetPicture(), nullptr) << path;
    // The transfer itself succeeded, so the status stays 200 although decoding failed.
    EXPECT_EQ(request.StatusCode(), 200) << path;
  }
  const WebRequest wide = Finished(client_.GetPicture(server_.Url("/wide.png")));
  EXPECT_NE(wide.ErrorMessage().find("2049 x 2"), std::string::npos) << wide.ErrorMessage();
}

TEST_F(WebClientTest, RepliesOverTheCapAreRefused) {
  const WebRequest exact = Finished(client_.Get(server_.Url("/exact")));
  ASSERT_FALSE(exact.HasError()) << exact.ErrorMessage();
  EXPECT_EQ(exact.Text().size(), WebClient::kMaxTextBytes);

  // The first path announces its length and the second does not, so both ways of noticing the cap
  // are covered.
  for (const char* path : {"/big", "/big-chunked"}) {
    const WebRequest request = Finished(client_.Get(server_.Url(path)));
    EXPECT_EQ(request.Error(), WebError::TooLarge) << path << ": " << request.ErrorMessage();
    EXPECT_TRUE(request.Text().empty()) << path;  // no partial reply
  }
  // A picture download has its own, larger cap; a smaller per-request cap applies too.
  RequestOptions small;
  small.maxBodyBytes = 100;
  const WebRequest capped = Finished(client_.GetPicture(server_.Url("/picture.png"), small));
  EXPECT_EQ(capped.Error(), WebError::TooLarge) << capped.ErrorMessage();
}

TEST_F(WebClientTest, SlowServerHitsTheTimeOut) {
  RequestOptions quick;
  // Far below the 5 seconds of /slow, so the time-out comes first.
  quick.totalTimeoutSeconds = 0.3;
  const WebRequest request = Finished(client_.Get(server_.Url("/slow"), quick));
  EXPECT_EQ(request.Error(), WebError::Timeout) << request.ErrorMessage();
  EXPECT_TRUE(request.Text().empty());
}

TEST_F(WebClientTest, RedirectsAreFollowedUpToThree) {
  const WebRequest three = Finished(client_.Get(server_.Url("/redirect/3")));
  ASSERT_FALSE(three.HasError()) << three.ErrorMessage();
  EXPECT_EQ(three.Text(), "arrived");

  const WebRequest four = Finished(client_.Get(server_.Url("/redirect/4")));
  EXPECT_EQ(four.Error(), WebError::TooManyRedirects) << four.ErrorMessage();

  // The address rule applies to the redirect's target as well as to the first address. The text
  // "root:" would show that the local file had been read.
  const WebRequest toFile = Finished(client_.Get(server_.Url("/to-file")));
  EXPECT_EQ(toFile.Error(), WebError::BadAddress) << toFile.ErrorMessage();
  EXPECT_EQ(toFile.Text().find("root:"), std::string::npos);
}

TEST_F(WebClientTest, OtherSchemesAreRefusedBeforeAnyConnection) {
  // After the four foreign schemes come an address without a scheme, an empty one, one without a
  // host and one with a space.
  for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/", "gopher://127.0.0.1/", "dict://127.0.0.1/",
                          "127.0.0.1/hello", "", "http:///nohost", "http://127.0.0.1/a b"}) {
    const WebRequest request = client_.Get(url);
    // Done at once, before any Poll could have opened a connection.
    EXPECT_TRUE(request.IsDone()) << url;
    EXPECT_EQ(request.Error(), WebError::BadAddress) << url;
    EXPECT_FALSE(request.ErrorMessage().empty()) << url;
  }
  EXPECT_EQ(client_.RunningCount(), 0u);
}

// A port on 127.0.0.1 that nothing listens on.
int ClosedPort() {
  // Binding with port 0 makes the system choose a free port, and getsockname reads it back. As
  // listen is never called and the socket is closed, a connection to it is refused.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  // The port is stored in network byte order and must be converted before it goes into an address.
  return ntohs(address.sin_port);
}

TEST_F(WebClientTest, RefusedConnectionIsAnError) {
  const WebRequest request =
      Finished(client_.PostForm("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/PostScoreQM.php", {{"a", "b"}}));
  EXPECT_EQ(request.Error(), WebError::Connection) << request.ErrorMessage();
  // No reply arrived, so there is no status to report.
  EXPECT_EQ(request.StatusCode(), 0);
}

TEST_F(WebClientTest, DroppedRequestsAreAbandonedAndClosingCancels) {
  { WebRequest dropped = client_.Get(server_.Url("/slow")); }
  // The block destroyed only the handle. The client notices at its next Poll, so the request still
  // counts here and is gone after that call.
  EXPECT_EQ(client_.RunningCount(), 1u);
  client_.Poll();
  EXPECT_EQ(client_.RunningCount(), 0u);

  // Outlives its client on purpose: the handle must stay readable after the client is destroyed
  // and then report the cancelling.
  WebRequest held;
  {
    WebClient shortLived;
    held = shortLived.Get(server_.Url("/slow"));
    shortLived.Poll();
  }
  EXPECT_TRUE(held.IsDone());
  EXPECT_EQ(held.Error(), WebError::Cancelled);
}

// A component whose routine awaits a request the way the game's pages do.
class Fetcher : public ComponentOf<Fetcher> {
 public:
  // The client is only borrowed and must outlive the routine that uses it.
  Fetcher(WebClient* web, std::string url) : web_(web), url_(std::move(url)) {}
  void Start() override { StartCoroutine(Fetch()); }

  std::string reply;

 private:
  Routine Fetch() {
    WebRequest request = web_->Get(url_);
    // Suspends the routine until the request is done; the frames go on meanwhile.
    co_await request;
    // An error also fills reply, so the waiting loop ends at once and the failed check shows the
    // message.
    reply = request.HasError() ? "error: " + request.ErrorMessage() : request.Text();
  }
  WebClient* web_;
  std::string url_;
};

TEST(WebClientRoutine, CoAwaitResumesWhenTheReplyArrives) {
  // Created before the engine, so the engine and the client it owns are destroyed while the server
  // still runs.
  TestServer server;
  Engine engine;
  engine.MakeCurrent();
  WebClient& web = engine.AddSystem(std::make_unique<WebClient>());
  Fetcher& fetcher = engine.CreateObject("Fetcher").AddComponent<Fetcher>(&web, server.Url("/hello"));
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (fetcher.reply.empty() && std::chrono::steady_clock::now() < deadline) {
    engine.Frame(1.0 / 60.0);  // the engine polls the client at the start of every frame
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_EQ(fetcher.reply, "Hello, runner\n");
}

}  // namespace
}  // namespace qm
