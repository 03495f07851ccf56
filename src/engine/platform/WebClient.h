#pragma once
// Web requests for the game: URL-encoded form posts, plain GETs and picture downloads, on libcurl's
// multi interface. Nothing blocks and no thread is started: WebClient::Poll, called once per frame
// (the engine does it in BeginFrame), moves every transfer on. A request is a handle the game polls
// (IsDone) or awaits from a routine (`co_await request`, through the core's IsDone awaiter).
//
// Safety: only http and https addresses are fetched (anything else fails before a connection is
// made, also for redirects), TLS certificates are verified, at most 3 redirects are followed,
// connect and total time-outs always apply, and reply bodies are capped (1 MB for text, 4 MB and
// 2048 x 2048 pixels for pictures). Exceeding a cap, a picture that does not decode or an HTTP
// status of 400 or more ends the request with an error; the game never sees a partial result as a
// success.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Picture.h"

namespace qm {

// Form fields in the order they are sent.
struct FormField {
  std::string name;
  std::string value;
};
using Form = std::vector<FormField>;

struct RequestOptions {
  double connectTimeoutSeconds = 10.0;
  double totalTimeoutSeconds = 30.0;
  // Reply body caps; 0 means "the default for the request's kind".
  size_t maxBodyBytes = 0;
  PictureLimits pictureLimits;
};

enum class WebError {
  None,
  BadAddress,  // not http/https, malformed: refused before any connection
  Connection,  // refused, unreachable, DNS, TLS verification
  Timeout,
  TooManyRedirects,
  TooLarge,    // reply body over its cap
  HttpStatus,  // the server answered with status 400 or more
  BadPicture,  // not PNG/JPEG, corrupt, or over the pixel limits
  Cancelled,   // the client was closed first
  Other,
};

namespace detail {
struct WebTransfer;
}

// A handle on one request. Copies share the request; when the last handle goes away while the
// request is still running, the client drops the transfer at its next Poll.
class WebRequest {
 public:
  WebRequest() = default;  // an empty handle: done, with an error

  bool IsDone() const;
  bool HasError() const { return Error() != WebError::None; }
  WebError Error() const;
  const std::string& ErrorMessage() const;  // empty when there is no error
  long StatusCode() const;                  // 0 until the server answered
  const std::string& Text() const;          // the reply body (also for error statuses)
  std::span<const uint8_t> Bytes() const;
  // The decoded picture of a finished picture download without error; null otherwise.
  const Picture* GetPicture() const;
  const std::string& Url() const;

 private:
  friend class WebClient;
  explicit WebRequest(std::shared_ptr<detail::WebTransfer> transfer) : transfer_(std::move(transfer)) {}
  std::shared_ptr<detail::WebTransfer> transfer_;
};

class WebClient : public EngineSystem {
 public:
  static constexpr size_t kMaxTextBytes = 1 << 20;
  static constexpr size_t kMaxPictureBytes = 4 << 20;
  static constexpr long kMaxRedirects = 3;

  WebClient();
  ~WebClient() override;
  WebClient(const WebClient&) = delete;
  WebClient& operator=(const WebClient&) = delete;

  // POST with Content-Type application/x-www-form-urlencoded, the fields in the given order.
  WebRequest PostForm(std::string_view url, const Form& form, const RequestOptions& options = {});
  // POST of raw bytes with the given Content-Type (a picture, for instance).
  WebRequest PostBytes(std::string_view url, std::string_view contentType, std::span<const uint8_t> bytes,
                       const RequestOptions& options = {});
  WebRequest Get(std::string_view url, const RequestOptions& options = {});
  // GET whose reply is decoded as a PNG or JPEG picture when it arrives.
  WebRequest GetPicture(std::string_view url, const RequestOptions& options = {});

  // Moves every running transfer on without waiting; finishes the ones that completed.
  void Poll();
  size_t RunningCount() const { return running_.size(); }

  void BeginFrame() override { Poll(); }

  // "name=value&name=value" with every byte but A-Z a-z 0-9 - . _ ~ percent-encoded (UTF-8 bytes
  // as they are) and spaces as "+", as browsers encode forms.
  static std::string EncodeForm(const Form& form);

 private:
  WebRequest Start(std::string_view url, bool isPicture, const std::string* postBody, const RequestOptions& options,
                   std::string_view contentType = {});
  void Finish(detail::WebTransfer& transfer, int curlCode);

  void* multi_ = nullptr;  // CURLM*
  std::vector<std::shared_ptr<detail::WebTransfer>> running_;
};

}  // namespace qm
