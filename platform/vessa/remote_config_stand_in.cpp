// "com.orbelin.vessa.remoteconfig.RemoteConfigFacade": remote values as a remote configuration service
// gives them. Init takes the defaults, activates the values cached by the last good fetch, and fetches
// the configuration document over HTTP with a time-out; a good answer becomes the active values and the
// cache of the next start, anything else (no address, no network, an error status, a document that is
// not a JSON object of plain values, an answer too late) keeps what is active. The listener hears
// onRemoteValuesUpdated(areDefault), onStartToFetch() and onFinishFetch(statusOk) on the SDK's thread.
#include <charconv>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>

#include "platform/android/java_class.h"
#include "platform/android/java_util.h"
#include "platform/android/main_loop_queue.h"
#include "platform/core/application.h"
#include "platform/core/file_util.h"
#include "platform/core/log.h"
#include "platform/core/text_case.h"
#include "platform/net/web_request.h"
#include "platform/vessa/records/remote_config_document.h"
#include "platform/vessa/vessa_classes.h"

namespace Platform::VessaClasses {
namespace {

constexpr const char* kClassName = "com.orbelin.vessa.remoteconfig.RemoteConfigFacade";
constexpr const char* kCacheFile = "remote_config.json";
using Values = RemoteConfigDocument::Values;

struct RemoteConfigState {
  std::mutex mutex;
  Values defaults;  // guarded by mutex
  Values active;    // guarded by mutex
  std::string cachePath;
  std::string url;
  double timeoutSeconds = 10;
  // The running fetch, kept alive by the main loop until it completes.
  std::shared_ptr<WebRequest> request;  // main thread only
  Subscription completed;               // main thread only
};

// The state of the started SDK: replaced only at start and stop, while no call runs; the calls take
// their own reference.
std::shared_ptr<RemoteConfigState>& Current() {
  static std::shared_ptr<RemoteConfigState> state;
  return state;
}

std::optional<Values> ReadCache(const std::string& path) {
  auto text = ReadFile(path);
  if (!text) return std::nullopt;
  std::string why;
  auto values = RemoteConfigDocument::ReadCache(*text, why);
  if (!values) Log::Warning("Remote configuration cache ", path, " is damaged and ignored: ", why);
  return values;
}

void WriteCache(const std::string& path, const Values& values) {
  std::string error;
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  if (!WriteFileAtomic(path, RemoteConfigDocument::CacheText(values), true, &error))
    Log::Warning("Remote configuration: the fetched values couldn't be cached: ", error);
}

// On the SDK's thread: takes a finished fetch.
void Finish(const std::shared_ptr<RemoteConfigState>& state, const std::shared_ptr<JavaObject>& listener, bool ok,
            const std::string& body, const std::string& error) {
  std::optional<Values> fetched;
  std::string why = error;
  if (ok) fetched = RemoteConfigDocument::Read(body, why);
  if (!fetched) {
    Log::Warning("Remote configuration: the fetch failed (", why, "); the active values stay");
    listener->Call("onFinishFetch", {JavaValue(false)});
    return;
  }
  {
    std::lock_guard lock(state->mutex);
    Values active = state->defaults;
    for (const auto& [key, value] : *fetched) active[key] = value;
    state->active = std::move(active);
  }
  WriteCache(state->cachePath, *fetched);
  listener->Call("onRemoteValuesUpdated", {JavaValue(false)});
  listener->Call("onFinishFetch", {JavaValue(true)});
}

// On the main thread: the request runs across frames and hands its outcome to the SDK's thread.
void StartFetch(const std::shared_ptr<RemoteConfigState>& state, const std::shared_ptr<JavaObject>& listener) {
  WebRequest::Options options;
  options.timeoutSeconds = state->timeoutSeconds;
  options.maxBodyBytes = RemoteConfigDocument::kMaximumDocument;
  state->request = WebRequest::Get(state->url, options);
  // The request's handler holds the state weakly: a stopped SDK lets go of both.
  state->completed = state->request->Completed.Subscribe([weak = std::weak_ptr(state), listener] {
    auto alive = weak.lock();
    if (!alive) return;
    // The finished request stays with the state: it is the one raising this event.
    const auto& request = alive->request;
    const bool ok = request->Succeeded();
    VessaSdk::Post([alive, listener, ok, body = request->Text(), error = request->Error()] {
      Finish(alive, listener, ok, body, error);
    });
  });
}

JavaValue Init(JavaArgs args) {
  RequireArgumentCount(kClassName, "Init", args, 4);
  RequireActivity(kClassName, "Init", args[0]);
  (void)args[1].AsBoolean();  // testing: the stand-in fetches the same document either way
  auto listener = RequireListener(kClassName, "Init", args[2]);
  auto* map = dynamic_cast<const JavaHashMap*>(args[3].AsObject().get());
  if (!map) throw JavaException("java.lang.ClassCastException", args[3].TypeName() + " cannot be cast to java.util.HashMap");
  auto state = Current();
  Values defaults;
  for (const auto& [key, value] : map->Entries()) defaults[key] = value.IsNull() ? "" : CharSequenceText(value);
  auto cached = ReadCache(state->cachePath);
  {
    std::lock_guard lock(state->mutex);
    state->defaults = defaults;
    state->active = std::move(defaults);
    if (cached)
      for (const auto& [key, value] : *cached) state->active[key] = value;
  }
  CallBack(listener, "onRemoteValuesUpdated", {JavaValue(!cached)});
  CallBack(listener, "onStartToFetch");
  if (state->url.empty()) {
    Log::Info("Remote configuration: no address is set; the defaults and cached values stay");
    CallBack(listener, "onFinishFetch", {JavaValue(false)});
  } else {
    // Web requests belong to the main loop, which brings their outcome back to this SDK's thread.
    MainLoopQueue::Post([state, listener] { StartFetch(state, listener); });
  }
  return {};
}

std::string Active(std::string_view key) {
  auto state = Current();
  std::lock_guard lock(state->mutex);
  auto it = state->active.find(key);
  // A key without a value reads as the service's static default: empty, false, 0.
  return it == state->active.end() ? std::string() : it->second;
}

}  // namespace

void RegisterRemoteConfig(const VessaSdk::Options& options) {
  auto state = std::make_shared<RemoteConfigState>();
  const std::string directory = options.dataDirectory.empty() ? Application::PersistentDataPath() : options.dataDirectory;
  state->cachePath = directory + "/" + kCacheFile;
  state->url = options.remoteConfigUrl;
  state->timeoutSeconds = options.remoteConfigTimeoutSeconds > 0 ? options.remoteConfigTimeoutSeconds : 10;
  Current() = state;
  JavaRuntime::Register(
      {.name = kClassName,
       .staticMethods = {
           {"Init", Init},
           {"GetStringValue", [](JavaArgs args) {
              RequireArgumentCount(kClassName, "GetStringValue", args, 1);
              return JavaValue(Active(args[0].AsString()));
            }},
           {"GetBooleanValue", [](JavaArgs args) {
              RequireArgumentCount(kClassName, "GetBooleanValue", args, 1);
              // The texts a remote configuration service reads as true, in any letter case.
              const std::string value = Kovo::ToLowerInvariant(Active(args[0].AsString()));
              return JavaValue(value == "true" || value == "1" || value == "t" || value == "yes" || value == "y" ||
                               value == "on");
            }},
           {"GetLongValue", [](JavaArgs args) {
              RequireArgumentCount(kClassName, "GetLongValue", args, 1);
              const std::string value = Active(args[0].AsString());
              std::int64_t number = 0;
              auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
              return JavaValue(error == std::errc() && end == value.data() + value.size() ? number : std::int64_t{0});
            }},
       }});
}

void ResetRemoteConfig() { Current().reset(); }

}  // namespace Platform::VessaClasses
