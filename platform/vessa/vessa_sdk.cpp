/*
 * Runs the SDK's life cycle: one worker thread, one set of options and the classes registered with
 * the Java bridge. Post, WaitIdle and IsStarted all go through Thread, and a null thread is what
 * marks the SDK as stopped. CallBack builds on Post, so a listener is called on the worker and not
 * inside the method that asked for it.
 */
#include "platform/vessa/vessa_sdk.h"

#include <memory>
#include <mutex>
#include <vector>

#include "platform/android/java_class.h"
#include "platform/android/files/java_object.h"
#include "platform/android/task_thread.h"
#include "platform/core/build_settings.h"
#include "platform/core/log.h"
#include "platform/vessa/vessa_classes.h"

namespace Platform {
namespace {

struct SdkState {
  std::mutex mutex;
  std::shared_ptr<TaskThread> thread;  // guarded by mutex
  VessaSdk::Options options;           // written at Start only
};

SdkState& State() {
  static SdkState state;
  return state;
}

// Hands out a shared reference, so the lock covers only the copy and the thread object outlives a
// Stop that runs meanwhile.
std::shared_ptr<TaskThread> Thread() {
  std::lock_guard lock(State().mutex);
  return State().thread;
}

}  // namespace

VessaSdk::Options VessaSdk::OptionsFromSettings() {
  Options o;
  o.remoteConfigUrl = BuildSettings::GetString("remoteConfigUrl");
  o.remoteConfigTimeoutSeconds =
      static_cast<double>(BuildSettings::GetInt("remoteConfigTimeoutSeconds", static_cast<long long>(o.remoteConfigTimeoutSeconds)));
  o.shareUrlTemplate = BuildSettings::GetString("socialShareUrl", o.shareUrlTemplate);
  o.gameServicesCatalogue = BuildSettings::GetJsonText("gameServicesCatalogue");
  o.adNetwork = AdNetworkSettings::FromBuildSettings();
  // The command line's list (kept as a setting by the app) goes over the file's values.
  if (const std::string list = BuildSettings::GetString(kAdNetworkListSetting); !list.empty()) {
    std::string error;
    if (!o.adNetwork.ApplyList(list, error)) Log::Warning("Ad network settings \"", list, "\": ", error);
  }
  return o;
}

void VessaSdk::Start(Options options) {
  Stop();
  SdkState& s = State();
  s.options = std::move(options);
  {
    std::lock_guard lock(s.mutex);
    s.thread = std::make_shared<TaskThread>("vessa-sdk");
  }
  VessaClasses::RegisterAnalytics();
  VessaClasses::RegisterRemoteConfig(s.options);
  VessaClasses::RegisterGameServices(s.options);
  VessaClasses::RegisterSocial(s.options);
  VessaClasses::RegisterDeviceMethods(s.options);
  VessaClasses::RegisterPermissionRequester(s.options);
  VessaClasses::RegisterAds(s.options);
}

// Moving the pointer out makes Post drop new work before the queue drains. The lock is released
// before waiting because queued work may itself call Post, which takes the same mutex; waiting
// with it held would deadlock. A second Stop finds no thread and returns.
void VessaSdk::Stop() {
  std::shared_ptr<TaskThread> thread;
  {
    std::lock_guard lock(State().mutex);
    thread = std::move(State().thread);
  }
  if (!thread) return;
  for (const auto& name : JavaRuntime::ClassNames())
    if (name.starts_with(VessaClasses::kPrefix)) JavaRuntime::Unregister(name);
  thread->WaitIdle();
  thread.reset();
  // The kept state goes last, since tasks drained above may still use it.
  VessaClasses::ResetRemoteConfig();
  VessaClasses::ResetGameServices();
  VessaClasses::ResetAds();
}

bool VessaSdk::IsStarted() { return Thread() != nullptr; }

void VessaSdk::Post(std::function<void()> work) {
  if (auto thread = Thread()) thread->Post(std::move(work));
}

void VessaSdk::WaitIdle() {
  if (auto thread = Thread()) thread->WaitIdle();
}

// Returned without the lock, as only Start writes the options; the next Start overwrites the
// object behind this reference.
const VessaSdk::Options& VessaSdk::RunningOptions() { return State().options; }

namespace VessaClasses {

void RequireActivity(std::string_view owner, std::string_view method, const JavaValue& activity) {
  if (!activity.AsObject())
    throw JavaException("java.lang.NullPointerException", std::string(owner) + "." + std::string(method) + ": no activity");
}

std::shared_ptr<JavaObject> RequireListener(std::string_view owner, std::string_view method, const JavaValue& listener) {
  std::shared_ptr<JavaObject> object = listener.AsObject();
  if (!object)
    throw JavaException("java.lang.NullPointerException", std::string(owner) + "." + std::string(method) + ": no listener");
  return object;
}

// The argument list's backing array ends with the caller's expression, so the values are copied
// into a vector the task owns. The task also holds the listener, keeping it alive until the call
// is made.
void CallBack(std::shared_ptr<JavaObject> listener, std::string method, std::initializer_list<JavaValue> args) {
  VessaSdk::Post([listener = std::move(listener), method = std::move(method), values = std::vector<JavaValue>(args)] {
    listener->Call(method, JavaArgs(values.data(), values.size()));
  });
}

}  // namespace VessaClasses
}  // namespace Platform
