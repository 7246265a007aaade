#pragma once
// Typed calls of the remote configuration SDK class "com.orbelin.vessa.remoteconfig.RemoteConfigFacade",
// and its listener, a bridge proxy of "com.orbelin.vessa.remoteconfig.RemoteConfigCallback" that logs
// each callback and raises its event on the SDK's thread. Until fetched values are active the reads
// answer the defaults handed over by Init.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/android/files/java_object.h"
#include "platform/core/event.h"
#include "services/base_facade.h"

namespace VessaCore {

class RemoteConfigFacadeEvents final : public Platform::JavaProxy {
 public:
  static constexpr const char* kInterfaceName = "com.orbelin.vessa.remoteconfig.RemoteConfigCallback";
  RemoteConfigFacadeEvents() : JavaProxy(kInterfaceName) {}

  // The active values changed; true when they are the defaults.
  Platform::Event<bool> onRemoteValuesUpdatedEvent;
  Platform::Event<> onStartToFetchEvent;
  // A fetch ended; true when it brought values.
  Platform::Event<bool> onFinishFetchEvent;

 protected:
  Platform::JavaValue OnInvoke(std::string_view method, Platform::JavaArgs args) override;
};

class RemoteConfigFacade final : public BaseFacade {
 public:
  static constexpr const char* kClassName = "com.orbelin.vessa.remoteconfig.RemoteConfigFacade";
  static RemoteConfigFacade& Instance();

  const std::shared_ptr<RemoteConfigFacadeEvents> events;

  // Sends (current activity, RemoteValues::EnableTesting, events, a "java.util.HashMap" of the defaults).
  void Init();
  std::string GetStringValue(const std::string& key);
  bool GetBooleanValue(const std::string& key);
  std::int64_t GetLongValue(const std::string& key);

 private:
  RemoteConfigFacade();
};

}  // namespace VessaCore
