#pragma once
// Remote settings as the house banner reads them: string and integer values of the remote configuration
// with a completion notice on the main loop. Each finished fetch raises Completed once with its outcome; a
// reader that comes after a fetch asks ForceUpdate and hears the last outcome in a later frame, so it never
// waits for a fetch that has already happened. The remote configuration restarts it before it starts fetching.
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/event.h"

namespace Kovo {

class RemoteSettings {
 public:
  // What one fetch ended with: whether it brought values from the server, whether the active values changed
  // because of it, and the server's answer in words ("values" or "no values").
  struct Outcome {
    bool wasUpdatedFromServer = false;
    bool settingsChanged = false;
    std::string serverResponse;
  };

  // Made on first use; lives until the process ends.
  static RemoteSettings& Instance();

  // Main loop only: raised once per finished fetch, and again after ForceUpdate.
  Platform::Event<const Outcome&> Completed;
  // Main loop only: raises Completed with the last outcome in a later frame when a fetch has finished; else
  // the coming fetch raises it.
  void ForceUpdate();
  // The last outcome, while none has come: nothing.
  const std::optional<Outcome>& LastOutcome() const { return _last; }

  // The value of a key, or `fallback` when it has none (or the service cannot be asked).
  std::string GetString(std::string_view key, std::string_view fallback) const;
  // The value read as a whole number that fits an int, else `fallback`.
  int GetInt(std::string_view key, int fallback) const;

  // A new start of the remote configuration: the last outcome belongs to the run before and is forgotten.
  void Restart();

  // The facade's answers, handed over on the main loop (tests call these as the facade would).
  void OnValuesUpdated(bool areDefault);
  void OnFetchFinished(bool statusOk);

 private:
  RemoteSettings();

  std::optional<Outcome> _last;
  bool _changedSinceLastFetch = false;
  Platform::SubscriptionBag _subscriptions;
};

}  // namespace Kovo
