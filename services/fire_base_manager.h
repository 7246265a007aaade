#pragma once
// Turns game moments into analytics events: the SDK's analytics (FirebaseFacade) and the engine's own
// analytics service, which takes a bare event name. A long-lived component that initialises the SDK's
// analytics when it is created.
#include <string>

#include "platform/core/component.h"

namespace Kovo {

class FireBaseManager : public Platform::Component {
 public:
  // Preference key of the number of songs won on this device.
  static constexpr const char* kSongsFinishedKey = "SongsFinished";

  static FireBaseManager* Instance() { return instance; }

  // Songs won on this device; writing stores and saves the preferences at once.
  static int SongsFinished();
  static void SetSongsFinished(int value);

  // A song starts: the engine event "LocalSongInit" or "ClassicSongInit", the content event of the song,
  // then LogLevelStart with the songs won so far.
  void LogStartLevel();
  // A song is won: on a first run before any win LogTutorialEnd, then LogLevelEnded, then one more win.
  void LogEndLevel();
  void LogRestartLevel();
  void LogLevelLose();
  // The total score grew: LogPostScore(songs won, "player", total score).
  void LogScore();
  void LogUnlockAchievement(const std::string& code);
  void LogEarnCurrency(double value);
  void LogSpendCurrency(double value);
  void LogCustomEvent(const std::string& eventName);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline FireBaseManager* instance = nullptr;
};

}  // namespace Kovo
