#pragma once
// HTTP(S) and file:// GET requests over libcurl. A request runs on the network thread and never blocks the
// main loop; its state is brought to the main thread once per frame (the Network step of the current
// world), where it completes and raises Completed. Routines can `co_await` it.
//
//   auto request = WebRequest::Get(url, {.timeoutSeconds = 30});
//   co_await request;
//   if (!request->Succeeded()) Log::Error(request->Error());
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/core/async_operation.h"

namespace Platform {

namespace Detail {
struct Transfer;
}

class WebRequest : public AsyncOperation {
 public:
  // How a request ended; InProgress until it is done.
  enum class Result { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError, Aborted };

  struct Options {
    // Limit for the whole request, connection included; 0 means none.
    double timeoutSeconds = 0;
    // Fails the request when no byte arrives for this long (a stalled server), however long the whole
    // transfer takes; 0 means no such check.
    double stallSeconds = 0;
    // When set, a successful body is streamed into this file instead of memory. On failure the file is
    // removed, so a half-written file is never left behind. Error bodies (HTTP 400 and above) stay in memory.
    std::string saveToFile;
    // Computes the SHA-256 of the body while it arrives (see BodySha256).
    bool computeSha256 = false;
    // Fails the request (DataProcessingError) when a body kept in memory grows past this many bytes; 0 means
    // no limit. Readers of a small answer set it, so that a broken server cannot fill the memory.
    std::size_t maxBodyBytes = 0;
  };

  // Starts a GET of an http://, https:// or file:// address. Redirects are followed between web addresses
  // only, never to a file. Never null; a malformed address fails on the first poll.
  static std::shared_ptr<WebRequest> Get(std::string url, Options options);
  static std::shared_ptr<WebRequest> Get(std::string url) { return Get(std::move(url), Options{}); }

  ~WebRequest() override;
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  const std::string& Url() const { return _url; }
  Result GetResult() const { return _result; }
  // Done with Result::Success: the body arrived whole and, for HTTP, with a status below 400.
  bool Succeeded() const { return _result == Result::Success; }
  // Why the request failed ("HTTP/1.1 404 Not Found", "Couldn't connect to server", ...); empty on success.
  const std::string& Error() const { return _error; }
  // HTTP status of the response; 0 for file:// and when no response came.
  long ResponseCode() const { return _responseCode; }
  // The body received in memory (empty when it went to a file).
  const std::string& Text() const { return _body; }
  std::span<const std::byte> Bytes() const {
    return {reinterpret_cast<const std::byte*>(_body.data()), _body.size()};
  }
  // Fraction of the expected body received so far, 0..1; 1 only once done. 0 while the size is unknown.
  float DownloadProgress() const { return Progress(); }
  std::uint64_t DownloadedBytes() const { return _downloaded; }
  // The size the server announced, or -1 when it is not known.
  std::int64_t ExpectedBytes() const { return _expected; }
  // Hexadecimal SHA-256 of the body, when it was asked for and the request succeeded.
  const std::string& BodySha256() const { return _sha256; }

  // Stops the transfer; the request then completes with Result::Aborted. Nothing once it is done.
  void Abort();

  // Brings every running request's progress to the main thread and completes the finished ones. The world
  // system calls it each frame; code without a frame loop (tools) may call it itself.
  static void PollAll();
  // Requests started and not yet completed.
  static size_t ActiveCount();

 private:
  explicit WebRequest(std::string url);
  void Poll(bool finished);

  std::string _url;
  std::shared_ptr<Detail::Transfer> _transfer;
  Result _result = Result::InProgress;
  std::string _error;
  long _responseCode = 0;
  std::string _body;
  std::string _sha256;
  std::uint64_t _downloaded = 0;
  std::int64_t _expected = -1;
};

}  // namespace Platform
