/*
 * Keeps the outcome of the last remote fetch and reads single settings with a fallback. SDK events
 * are posted to the main loop, where value updates set a flag and the end of a fetch folds that
 * flag into an outcome and raises Completed.
 */
#include "services/remote_settings.h"

#include <charconv>
#include <limits>

#include "platform/android/files/java_value.h"
#include "platform/android/main_loop_queue.h"
#include "platform/core/log.h"
#include "services/remote_config_facade.h"

namespace Kovo {

using VessaCore::RemoteConfigFacade;

RemoteSettings& RemoteSettings::Instance() {
  static RemoteSettings settings;
  return settings;
}

RemoteSettings::RemoteSettings() {
  auto& events = *RemoteConfigFacade::Instance().events;
  // The facade answers on the SDK's thread; the outcome is kept and told on the main loop, in the SDK's order.
  _subscriptions += events.onRemoteValuesUpdatedEvent.Subscribe([](bool areDefault) {
    Platform::MainLoopQueue::Post([areDefault] { Instance().OnValuesUpdated(areDefault); });
  });
  _subscriptions += events.onFinishFetchEvent.Subscribe([](bool statusOk) {
    Platform::MainLoopQueue::Post([statusOk] { Instance().OnFetchFinished(statusOk); });
  });
}

void RemoteSettings::Restart() {
  _last.reset();
  _changedSinceLastFetch = false;
}

void RemoteSettings::OnValuesUpdated(bool areDefault) {
  // Activated defaults do not count as a change, nor do they undo one already noted for this
  // fetch.
  if (!areDefault) _changedSinceLastFetch = true;
}

void RemoteSettings::OnFetchFinished(bool statusOk) {
  // An update with areDefault false followed by a finish with true gives {true, true, "values"}; a
  // later finish with false and no update gives {false, false, "no values"}.
  _last = Outcome{statusOk, _changedSinceLastFetch, statusOk ? "values" : "no values"};
  _changedSinceLastFetch = false;
  Completed.Raise(*_last);
}

void RemoteSettings::ForceUpdate() {
  if (!_last) return;
  Platform::MainLoopQueue::Post([] {
    RemoteSettings& settings = Instance();
    // Checked again because Restart may have cleared the outcome between posting and running.
    if (settings._last) settings.Completed.Raise(*settings._last);
  });
}

std::string RemoteSettings::GetString(std::string_view key, std::string_view fallback) const {
  try {
    std::string value = RemoteConfigFacade::Instance().GetStringValue(std::string(key));
    // The service answers an empty text for a key it does not know.
    if (!value.empty()) return value;
  } catch (const Platform::JavaException& e) {
    Platform::Log::Warning("Remote setting ", key, " couldn't be read: ", e.what());
  }
  return std::string(fallback);
}

int RemoteSettings::GetInt(std::string_view key, int fallback) const {
  const std::string text = GetString(key, "");
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be a number: "12" gives 12, while "12a" stops early and "3000000000"
  // exceeds a 32-bit int, so both give the fallback.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
      value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
    return fallback;
  return static_cast<int>(value);
}

}  // namespace Kovo
