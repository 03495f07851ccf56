/*
 * Turns each request into a WebTransfer shared between the caller's WebRequest handles and the
 * client's running_ list, and drives the running ones through one libcurl multi handle. Start
 * checks the address, configures an easy handle and adds it to the multi handle. Poll then lets
 * libcurl work, which passes reply bytes to OnBody, and Finish settles the outcome. Handles read
 * the same transfer, with error, body and picture withheld until done is set. A transfer that
 * fails in Start is done at once and never enters running_. Nothing is locked, so a client and its
 * handles belong on one thread.
 */
#include "engine/platform/WebClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <mutex>
#include <optional>

#include "engine/platform/WebAddress.h"

namespace qm {

namespace detail {

// State of one request. libcurl holds raw pointers to this object and to curlError, so it must
// stay at one address while easy exists, which the shared_ptr ensures.
struct WebTransfer {
  std::string url;
  bool isPicture = false;
  size_t maxBodyBytes = 0;
  PictureLimits pictureLimits;

  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  char curlError[CURL_ERROR_SIZE] = {};
  // Set by OnBody, because libcurl reports that abort merely as a write error and Finish needs to
  // know the cause.
  bool overCap = false;

  bool done = false;
  WebError error = WebError::None;
  std::string errorMessage;
  long status = 0;
  std::string body;
  std::optional<Picture> picture;

  // The easy handle goes first, since it still refers to the header list and the error buffer.
  ~WebTransfer() {
    if (easy != nullptr) curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
  }

  // Leaves body and status alone, so an HTTP error keeps the server's reply readable through
  // Text().
  void Fail(WebError kind, std::string message) {
    done = true;
    error = kind;
    errorMessage = std::move(message);
    picture.reset();
  }
};

}  // namespace detail

namespace {

using detail::WebTransfer;

const std::string kEmpty;

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<WebTransfer*>(user);
  const size_t n = size * count;
  // A reply of exactly the cap passes: with a cap of 10 and 8 bytes held, 2 more are kept, while 3
  // more would make 11 and abort.
  if (transfer->body.size() + n > transfer->maxBodyBytes) {
    transfer->overCap = true;
    return 0;  // anything but n aborts the transfer
  }
  transfer->body.append(data, n);
  return n;
}

long Milliseconds(double seconds, double fallback) {
  if (!std::isfinite(seconds) || seconds <= 0.0) seconds = fallback;
  // libcurl reads 0 as its own default or as no limit, so 0.0004 s, which rounds to 0, becomes 1
  // ms.
  return std::max(1L, static_cast<long>(std::llround(seconds * 1000.0)));
}

WebError Classify(CURLcode code) {
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
      return WebError::Timeout;
    case CURLE_TOO_MANY_REDIRECTS:
      return WebError::TooManyRedirects;
    case CURLE_FILESIZE_EXCEEDED:
      return WebError::TooLarge;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
      return WebError::BadAddress;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
      return WebError::Connection;
    default:
      return WebError::Other;
  }
}

}  // namespace

// --- WebRequest -------------------------------------------------------------------------------

bool WebRequest::IsDone() const { return !transfer_ || transfer_->done; }

WebError WebRequest::Error() const {
  if (!transfer_) return WebError::Other;
  return transfer_->done ? transfer_->error : WebError::None;
}

const std::string& WebRequest::ErrorMessage() const {
  static const std::string kNoRequest = "no request";
  if (!transfer_) return kNoRequest;
  return transfer_->done ? transfer_->errorMessage : kEmpty;
}

long WebRequest::StatusCode() const { return transfer_ ? transfer_->status : 0; }

// While the transfer runs, body may hold part of a reply, so it is withheld until done.
const std::string& WebRequest::Text() const { return transfer_ && transfer_->done ? transfer_->body : kEmpty; }

std::span<const uint8_t> WebRequest::Bytes() const {
  const std::string& text = Text();
  // The span points into the transfer's body, so keep a handle alive while using it.
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

const Picture* WebRequest::GetPicture() const {
  if (!transfer_ || !transfer_->done || transfer_->error != WebError::None || !transfer_->picture) return nullptr;
  return &*transfer_->picture;
}

const std::string& WebRequest::Url() const { return transfer_ ? transfer_->url : kEmpty; }

// --- WebClient --------------------------------------------------------------------------------

WebClient::WebClient() {
  InitCurlOnce();
  multi_ = curl_multi_init();
}

WebClient::~WebClient() {
  auto* multi = static_cast<CURLM*>(multi_);
  // Handles may outlive the client, so each transfer is marked failed here; otherwise code waiting
  // on IsDone would wait forever. Easy handles must leave the multi handle before it is cleaned
  // up.
  for (const auto& transfer : running_) {
    curl_multi_remove_handle(multi, transfer->easy);
    transfer->Fail(WebError::Cancelled, "the request was cancelled: the web client closed");
  }
  running_.clear();
  if (multi != nullptr) curl_multi_cleanup(multi);
}

std::string WebClient::EncodeForm(const Form& form) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  const auto append = [&out](std::string_view text) {
    for (unsigned char c : text) {
      // The 0x80 test keeps a locale from letting non-ASCII bytes through. "a b&é" in UTF-8
      // becomes "a+b%26%C3%A9".
      if (std::isalnum(c) && c < 0x80) {
        out.push_back(static_cast<char>(c));
      } else if (c == '-' || c == '.' || c == '_' || c == '~') {
        out.push_back(static_cast<char>(c));
      } else if (c == ' ') {
        out.push_back('+');
      } else {
        out.push_back('%');
        out.push_back(kHex[c >> 4]);
        out.push_back(kHex[c & 0xF]);
      }
    }
  };
  for (size_t i = 0; i < form.size(); ++i) {
    if (i > 0) out.push_back('&');
    append(form[i].name);
    out.push_back('=');
    append(form[i].value);
  }
  return out;
}

WebRequest WebClient::PostForm(std::string_view url, const Form& form, const RequestOptions& options) {
  const std::string body = EncodeForm(form);
  return Start(url, false, &body, options);
}

WebRequest WebClient::PostBytes(std::string_view url, std::string_view contentType, std::span<const uint8_t> bytes,
                                const RequestOptions& options) {
  // The string is only a byte container; zero bytes survive because Start passes the size
  // explicitly.
  const std::string body(bytes.begin(), bytes.end());
  return Start(url, false, &body, options, contentType);
}

WebRequest WebClient::Get(std::string_view url, const RequestOptions& options) {
  return Start(url, false, nullptr, options);
}

WebRequest WebClient::GetPicture(std::string_view url, const RequestOptions& options) {
  return Start(url, true, nullptr, options);
}

WebRequest WebClient::Start(std::string_view url, bool isPicture, const std::string* postBody,
                            const RequestOptions& options, std::string_view contentType) {
  auto transfer = std::make_shared<WebTransfer>();
  transfer->url = std::string(url);
  transfer->isPicture = isPicture;
  transfer->maxBodyBytes =
      options.maxBodyBytes != 0 ? options.maxBodyBytes : (isPicture ? kMaxPictureBytes : kMaxTextBytes);
  transfer->pictureLimits = options.pictureLimits;

  if (std::string problem = CheckHttpAddress(url); !problem.empty()) {
    transfer->Fail(WebError::BadAddress, problem);
    return WebRequest(transfer);
  }
  CURL* easy = curl_easy_init();
  if (easy == nullptr || multi_ == nullptr) {
    if (easy != nullptr) curl_easy_cleanup(easy);
    transfer->Fail(WebError::Other, "cannot start a web request");
    return WebRequest(transfer);
  }
  transfer->easy = easy;
  curl_easy_setopt(easy, CURLOPT_URL, transfer->url.c_str());
  curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->curlError);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "Quillmarsh");
  // http and https only, for the first address and every redirect.
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(options.connectTimeoutSeconds, 10.0));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(options.totalTimeoutSeconds, 30.0));
  // A declared length over the cap is refused up front; the write callback enforces it for
  // replies that do not declare one.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer->maxBodyBytes));
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
  if (postBody != nullptr) {
    // The size goes first: COPYPOSTFIELDS copies that many bytes, and without it would stop at the
    // first zero byte. A copy is needed because the caller's local body is destroyed before Poll
    // sends it.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody->size()));
    curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, postBody->c_str());  // sent as application/x-www-form-urlencoded
  }
  if (!contentType.empty()) {
    // libcurl does not copy the list, so the transfer owns it until the easy handle is gone.
    transfer->headers = curl_slist_append(nullptr, ("Content-Type: " + std::string(contentType)).c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
  }
  if (curl_multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK) {
    transfer->Fail(WebError::Other, "cannot start a web request");
    return WebRequest(transfer);
  }
  // Keeps the transfer alive for libcurl's raw pointers even if the caller drops its handle before
  // the next Poll.
  running_.push_back(transfer);
  return WebRequest(transfer);
}

void WebClient::Poll() {
  auto* multi = static_cast<CURLM*>(multi_);
  if (multi == nullptr || running_.empty()) return;

  // Requests nobody holds any more are dropped rather than downloaded for nothing.
  std::erase_if(running_, [multi](const std::shared_ptr<WebTransfer>& transfer) {
    // A count of 1 means only running_ holds the transfer. Erasing it runs the destructor, which
    // cleans up the easy handle, so that handle has to leave the multi handle first.
    if (transfer.use_count() > 1) return false;
    curl_multi_remove_handle(multi, transfer->easy);
    return true;
  });

  int stillRunning = 0;
  curl_multi_perform(multi, &stillRunning);
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    WebTransfer* transfer = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&transfer));
    // The result is copied out first, because removing the handle invalidates the message.
    const int code = message->data.result;
    curl_multi_remove_handle(multi, message->easy_handle);
    if (transfer != nullptr) {
      // Finish still queries the easy handle, so cleanup comes after it; clearing the pointer
      // keeps the destructor from a second cleanup.
      Finish(*transfer, code);
      curl_easy_cleanup(transfer->easy);
      transfer->easy = nullptr;
    }
  }
  // Erased only after the message loop, as running_ may own the last reference to a transfer the
  // loop reaches by raw pointer.
  std::erase_if(running_, [](const std::shared_ptr<WebTransfer>& transfer) { return transfer->done; });
}

void WebClient::Finish(WebTransfer& transfer, int curlCode) {
  const auto code = static_cast<CURLcode>(curlCode);
  curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &transfer.status);
  if (code != CURLE_OK) {
    transfer.body.clear();  // never hand out part of a reply
    if (transfer.overCap || code == CURLE_FILESIZE_EXCEEDED) {
      transfer.Fail(WebError::TooLarge, "the reply from " + transfer.url + " is larger than " +
                                            std::to_string(transfer.maxBodyBytes) + " bytes");
    } else {
      // curlError holds the more specific text but may be empty, hence the generic fallback.
      const std::string detail = transfer.curlError[0] != '\0' ? transfer.curlError : curl_easy_strerror(code);
      transfer.Fail(Classify(code), "request to " + transfer.url + " failed: " + detail);
    }
    return;
  }
  // libcurl counts a 404 as a successful transfer, so the status is tested here.
  if (transfer.status >= 400) {
    transfer.Fail(WebError::HttpStatus,
                  "request to " + transfer.url + " failed: HTTP status " + std::to_string(transfer.status));
    return;
  }
  if (transfer.isPicture) {
    std::string problem;
    const auto* bytes = reinterpret_cast<const uint8_t*>(transfer.body.data());
    // Decoding runs inside Poll on the calling thread, so a large picture lengthens that frame.
    transfer.picture = DecodePicture({bytes, transfer.body.size()}, problem, transfer.pictureLimits);
    if (!transfer.picture) {
      transfer.Fail(WebError::BadPicture, "the picture from " + transfer.url + " is unusable: " + problem);
      return;
    }
  }
  transfer.done = true;
}

}  // namespace qm
