/*
 * Forwards each analytics event as one static call of the SDK class, with the method name as text
 * and the arguments in the order the C++ signature lists them. Nothing is queued or checked here,
 * so Init should come before the events, as it hands over the activity. A bridge error reaches the
 * code that logged the event.
 */
#include "services/firebase_facade.h"

#include "services/android_utils.h"

namespace VessaCore {

using Platform::JavaValue;

FirebaseFacade& FirebaseFacade::Instance() {
  static FirebaseFacade m_instance;
  return m_instance;
}

void FirebaseFacade::Init() { CallMethodOnFacade("Init", {JavaValue(AndroidUtils::GetAndroidActivity())}); }
// The level is wrapped as a 64-bit value; a caller's int is widened on the way in.
void FirebaseFacade::LogLevelStart(std::int64_t level) { CallMethodOnFacade("LogLevelStart", {JavaValue(level)}); }
void FirebaseFacade::LogLevelEnded(std::int64_t level) { CallMethodOnFacade("LogLevelEnded", {JavaValue(level)}); }

void FirebaseFacade::LogContent(const std::string& id, const std::string& name, const std::string& contentType) {
  // All three arguments are strings, so the compiler would not notice a swapped order.
  CallMethodOnFacade("LogContent", {JavaValue(id), JavaValue(name), JavaValue(contentType)});
}

void FirebaseFacade::LogEarnCurrency(const std::string& virtualCurrencyName, double value) {
  CallMethodOnFacade("LogEarnCurrency", {JavaValue(virtualCurrencyName), JavaValue(value)});
}

void FirebaseFacade::LogSpendCurrency(const std::string& virtualCurrencyName, double value) {
  CallMethodOnFacade("LogSpendCurrency", {JavaValue(virtualCurrencyName), JavaValue(value)});
}

void FirebaseFacade::LogPostScore(std::int64_t level, const std::string& character, std::int64_t score) {
  // Level and score have the same type on either side of the character, so keep this order in step
  // with the signature.
  CallMethodOnFacade("LogPostScore", {JavaValue(level), JavaValue(character), JavaValue(score)});
}

void FirebaseFacade::LogUnlockAchievement(const std::string& achievementId) {
  CallMethodOnFacade("LogUnlockAchievement", {JavaValue(achievementId)});
}

// With no list given, the default empty argument list is sent.
void FirebaseFacade::LogTutorialBegin() { CallMethodOnFacade("LogTutorialBegin"); }
void FirebaseFacade::LogTutorialEnd() { CallMethodOnFacade("LogTutorialEnd"); }
void FirebaseFacade::LogCustomEvent(const std::string& eventName) { CallMethodOnFacade("LogCustomEvent", {JavaValue(eventName)}); }

void FirebaseFacade::LogCustomEvent(const std::string& eventName, const std::string& paramName,
                                    const std::string& paramValue) {
  // Uses the same Java method name as the overload above; only the argument list, three strings
  // instead of one, tells the two calls apart.
  CallMethodOnFacade("LogCustomEvent", {JavaValue(eventName), JavaValue(paramName), JavaValue(paramValue)});
}

}  // namespace VessaCore
