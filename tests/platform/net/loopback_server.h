#pragma once
// A real HTTP server on 127.0.0.1 (an ephemeral port) for tests: replies are set per path and can be slow,
// cut short, redirected or sent in paced pieces. Every request it receives is logged.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace KovoTest {

struct Reply {
  int status = 200;
  std::string body;
  // Waits this long before answering; cut short when the server stops.
  double delaySeconds = 0;
  // Announces the whole body but closes the connection after this many bytes.
  size_t cutAfter = std::string::npos;
  // Sends the body in pieces of this size with a pause between them, so progress can be watched.
  size_t pieceSize = 0;
  double pieceDelaySeconds = 0;
  // Location header of a redirect (with a 3xx status).
  std::string location;
};

// Shorthands for the common replies.
inline Reply Body(std::string body) {
  Reply r;
  r.body = std::move(body);
  return r;
}
inline Reply Status(int status, std::string body = "") {
  Reply r = Body(std::move(body));
  r.status = status;
  return r;
}
inline Reply Slow(std::string body, double delaySeconds) {
  Reply r = Body(std::move(body));
  r.delaySeconds = delaySeconds;
  return r;
}
inline Reply CutShort(std::string body, size_t cutAfter) {
  Reply r = Body(std::move(body));
  r.cutAfter = cutAfter;
  return r;
}
inline Reply Paced(std::string body, size_t pieceSize, double pieceDelaySeconds) {
  Reply r = Body(std::move(body));
  r.pieceSize = pieceSize;
  r.pieceDelaySeconds = pieceDelaySeconds;
  return r;
}
inline Reply Redirect(std::string location) {
  Reply r = Status(302);
  r.location = std::move(location);
  return r;
}

class LoopbackServer {
 public:
  LoopbackServer() {
    _server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
      Handle(request, response);
    });
    // One request per connection, so stopping never waits for an idle keep-alive connection.
    _server.set_keep_alive_max_count(1);
    _port = _server.bind_to_any_port("127.0.0.1");
    _thread = std::thread([this] { _server.listen_after_bind(); });
    while (!_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LoopbackServer() { Stop(); }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  void Stop() {
    {
      std::lock_guard lock(_mutex);
      _stopping = true;
    }
    _wake.notify_all();
    if (_thread.joinable()) {
      _server.stop();
      _thread.join();
    }
  }

  int Port() const { return _port; }
  std::string Url(const std::string& path = "") const {
    return "http://127.0.0.1:" + std::to_string(_port) + (path.starts_with("/") ? path : "/" + path);
  }
  void Serve(const std::string& path, Reply reply) {
    std::lock_guard lock(_mutex);
    _replies[path.starts_with("/") ? path : "/" + path] = std::move(reply);
  }
  void Forget(const std::string& path) {
    std::lock_guard lock(_mutex);
    _replies.erase(path.starts_with("/") ? path : "/" + path);
  }
  // Paths requested so far, in arrival order.
  std::vector<std::string> Requests() const {
    std::lock_guard lock(_mutex);
    return _log;
  }
  size_t RequestCount(const std::string& path) const {
    std::lock_guard lock(_mutex);
    size_t n = 0;
    for (const auto& p : _log) n += p == (path.starts_with("/") ? path : "/" + path);
    return n;
  }

 private:
  bool Pause(double seconds) {
    std::unique_lock lock(_mutex);
    return !_wake.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return _stopping; });
  }

  void Handle(const httplib::Request& request, httplib::Response& response) {
    Reply reply;
    bool found;
    {
      std::lock_guard lock(_mutex);
      _log.push_back(request.path);
      auto it = _replies.find(request.path);
      found = it != _replies.end();
      if (found) reply = it->second;
    }
    if (!found) {
      response.status = 404;
      response.set_content("no such file", "text/plain");
      return;
    }
    if (reply.delaySeconds > 0 && !Pause(reply.delaySeconds)) return;
    response.status = reply.status;
    if (!reply.location.empty()) response.set_header("Location", reply.location);
    if (reply.cutAfter == std::string::npos && reply.pieceSize == 0) {
      response.set_content(reply.body, "application/octet-stream");
      return;
    }
    auto body = std::make_shared<std::string>(std::move(reply.body));
    response.set_content_provider(body->size(), "application/octet-stream",
        [this, body, reply](size_t offset, size_t length, httplib::DataSink& sink) {
          size_t limit = std::min(body->size(), reply.cutAfter);
          if (offset >= limit) return false;  // closes the connection before the announced end
          size_t n = std::min(length, limit - offset);
          if (reply.pieceSize > 0) {
            n = std::min(n, reply.pieceSize);
            if (offset > 0 && reply.pieceDelaySeconds > 0 && !Pause(reply.pieceDelaySeconds)) return false;
          }
          return sink.write(body->data() + offset, n);
        });
  }

  httplib::Server _server;
  int _port = 0;
  std::thread _thread;
  mutable std::mutex _mutex;
  std::condition_variable _wake;
  bool _stopping = false;
  std::map<std::string, Reply> _replies;
  std::vector<std::string> _log;
};

// A port on loopback that nothing listens on: taken from a server that was started and stopped at once.
inline int ClosedPort() {
  LoopbackServer server;
  int port = server.Port();
  server.Stop();
  return port;
}

}  // namespace KovoTest
