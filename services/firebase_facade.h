#pragma once
// Typed calls of the analytics SDK class "com.orbelin.vessa.analytics.AnalyticsFacade". It has no
// listener: every call is a fire-and-forget event.
#include <cstdint>
#include <string>

#include "services/base_facade.h"

namespace VessaCore {

class FirebaseFacade final : public BaseFacade {
 public:
  static constexpr const char* kClassName = "com.orbelin.vessa.analytics.AnalyticsFacade";
  static FirebaseFacade& Instance();

  // Sends (current activity).
  void Init();
  void LogLevelStart(std::int64_t level);
  void LogLevelEnded(std::int64_t level);
  void LogContent(const std::string& id, const std::string& name, const std::string& contentType);
  void LogEarnCurrency(const std::string& virtualCurrencyName, double value);
  void LogSpendCurrency(const std::string& virtualCurrencyName, double value);
  void LogPostScore(std::int64_t level, const std::string& character, std::int64_t score);
  void LogUnlockAchievement(const std::string& achievementId);
  void LogTutorialBegin();
  void LogTutorialEnd();
  void LogCustomEvent(const std::string& eventName);
  void LogCustomEvent(const std::string& eventName, const std::string& paramName, const std::string& paramValue);

 private:
  FirebaseFacade() : BaseFacade(kClassName) {}
};

}  // namespace VessaCore
