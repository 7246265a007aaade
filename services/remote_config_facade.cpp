/*
 * Sends remote configuration requests to the SDK class and raises an event for each listener
 * callback it recognises. Creating the facade only builds the listener; the SDK starts when Init
 * is called. Subscribers should therefore attach to the events between the first Instance call and
 * Init, or they can miss early callbacks. The value reads are direct calls by key that return the
 * SDK's answer.
 */
#include "services/remote_config_facade.h"

#include "platform/core/log.h"
#include "services/android_utils.h"
#include "services/bool_text.h"
#include "engine/config/remote_values.h"

namespace VessaCore {

using Platform::JavaValue;
using Platform::Log;
using Platform::RequireArgumentCount;

JavaValue RemoteConfigFacadeEvents::OnInvoke(std::string_view method, Platform::JavaArgs args) {
  if (method == "onRemoteValuesUpdated") {
    RequireArgumentCount(kInterfaceName, method, args, 1);
    const bool areDefault = args[0].AsBoolean();
    Log::Info("RemoteConfigFacadeEvents onRemoteValuesUpdated areDefault:", BoolText(areDefault));
    onRemoteValuesUpdatedEvent.Raise(areDefault);
    return {};
  }
  if (method == "onStartToFetch") {
    RequireArgumentCount(kInterfaceName, method, args, 0);
    Log::Info("RemoteConfigFacadeEvents onStartToFetchEvent ");
    onStartToFetchEvent.Raise();
    return {};
  }
  if (method == "onFinishFetch") {
    RequireArgumentCount(kInterfaceName, method, args, 1);
    const bool statusOk = args[0].AsBoolean();
    Log::Info("RemoteConfigFacadeEvents onFinishFetch statusOk:", BoolText(statusOk));
    onFinishFetchEvent.Raise(statusOk);
    return {};
  }
  // Callback names not matched above are left to the base proxy.
  return JavaProxy::OnInvoke(method, args);
}

RemoteConfigFacade& RemoteConfigFacade::Instance() {
  static RemoteConfigFacade m_instance;
  return m_instance;
}

// Does not call Init, which leaves callers room to subscribe first.
RemoteConfigFacade::RemoteConfigFacade() : BaseFacade(kClassName), events(std::make_shared<RemoteConfigFacadeEvents>()) {}

// The argument order is part of the contract with the SDK method: activity, testing flag,
// listener, defaults. The defaults travel as a Java map of texts, including those that stand for
// booleans or numbers.
void RemoteConfigFacade::Init() {
  CallMethodOnFacade("Init", {JavaValue(AndroidUtils::GetAndroidActivity()), JavaValue(Kovo::RemoteValues::EnableTesting),
                              JavaValue(std::static_pointer_cast<Platform::JavaObject>(events)),
                              JavaValue(AndroidUtils::GetJavaHashmap(Kovo::RemoteValues::GetDefaultDictionary()))});
}

std::string RemoteConfigFacade::GetStringValue(const std::string& key) {
  return CallMethodOnFacadeString("GetStringValue", {JavaValue(key)});
}

bool RemoteConfigFacade::GetBooleanValue(const std::string& key) {
  return CallMethodOnFacadeBool("GetBooleanValue", {JavaValue(key)});
}

std::int64_t RemoteConfigFacade::GetLongValue(const std::string& key) {
  return CallMethodOnFacadeLong("GetLongValue", {JavaValue(key)});
}

}  // namespace VessaCore
