#pragma once
// Internal to platform/vessa: each stand-in class registers itself with the bridge, and the state it
// keeps between calls lives as long as the SDK is started.
#include <memory>
#include <string>

#include "platform/android/files/java_value.h"
#include "platform/vessa/vessa_sdk.h"

namespace Platform::VessaClasses {

inline constexpr const char* kPrefix = "com.orbelin.vessa.";

void RegisterAnalytics();
void RegisterRemoteConfig(const VessaSdk::Options& options);
void RegisterGameServices(const VessaSdk::Options& options);
void RegisterSocial(const VessaSdk::Options& options);
void RegisterDeviceMethods(const VessaSdk::Options& options);
void RegisterPermissionRequester(const VessaSdk::Options& options);
void RegisterAds(const VessaSdk::Options& options);
// Forgets what the stand-ins keep (called when the SDK stops).
void ResetRemoteConfig();
void ResetGameServices();
void ResetAds();

// The activity argument the SDK's methods take: an object, else NullPointerException.
void RequireActivity(std::string_view owner, std::string_view method, const JavaValue& activity);
// The listener argument: a non-null object, kept for later callbacks.
std::shared_ptr<class JavaObject> RequireListener(std::string_view owner, std::string_view method, const JavaValue& listener);
// Calls a listener's method on the SDK's thread; what it raises is logged there.
void CallBack(std::shared_ptr<JavaObject> listener, std::string method, std::initializer_list<JavaValue> args = {});

}  // namespace Platform::VessaClasses
