#pragma once
// The connection point of a subsystem that is built on its own to the code below it that uses it. The lower
// code declares what it needs as an interface deriving from Connection<Interface> (with a `kSubsystem` name)
// and asks Interface::Get() where it needs the subsystem; the subsystem above implements the interface and
// installs itself while it exists. So every subsystem is reached from one place, and a missing one is seen
// in one place: the first ask without it logs one line, and callers go on without it.
#include <string_view>
#include <utility>

#include "platform/core/log.h"

namespace Platform {

// Move-only; dropping it (or calling Reset) disconnects the service it was returned for, unless another
// one has been installed since.
class [[nodiscard]] ConnectionToken {
 public:
  ConnectionToken() = default;
  ConnectionToken(const void* service, void (*disconnect)(const void*)) : _service(service), _disconnect(disconnect) {}
  ConnectionToken(ConnectionToken&& o) noexcept { *this = std::move(o); }
  ConnectionToken& operator=(ConnectionToken&& o) noexcept {
    if (this != &o) {
      Reset();
      _service = o._service;
      _disconnect = o._disconnect;
      o._disconnect = nullptr;
    }
    return *this;
  }
  ConnectionToken(const ConnectionToken&) = delete;
  ConnectionToken& operator=(const ConnectionToken&) = delete;
  ~ConnectionToken() { Reset(); }

  void Reset() {
    if (_disconnect) _disconnect(_service);
    _disconnect = nullptr;
  }

 private:
  const void* _service = nullptr;
  void (*_disconnect)(const void*) = nullptr;
};

template <typename Interface>
class Connection {
 public:
  // Connects `service` in place of whatever was connected; it stays until the token is dropped or Clear.
  static ConnectionToken Install(Interface& service) {
    _service = &service;
    _missingLogged = false;
    return ConnectionToken(&service, &Disconnect);
  }
  // Disconnects whatever is connected (tests; a subsystem drops its token instead).
  static void Clear() {
    _service = nullptr;
    _missingLogged = false;
  }
  // The connected subsystem, or nullptr: then the first ask since start-up (or since it went) logs that
  // the game goes on without it.
  static Interface* Get() {
    if (!_service && !_missingLogged) {
      _missingLogged = true;
      Log::Info("Not connected: ", Interface::kSubsystem, "; the game goes on without it");
    }
    return _service;
  }
  // Whether a subsystem is connected, without logging (to decide whether to offer what it provides).
  static bool IsConnected() { return _service != nullptr; }

 protected:
  Connection() = default;
  ~Connection() = default;
  Connection(const Connection&) = default;
  Connection& operator=(const Connection&) = default;

 private:
  static void Disconnect(const void* service) {
    if (_service == service) Clear();
  }

  static inline Interface* _service = nullptr;
  static inline bool _missingLogged = false;
};

}  // namespace Platform
