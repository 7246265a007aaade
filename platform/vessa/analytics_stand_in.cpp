// "com.orbelin.vessa.analytics.AnalyticsFacade": every call becomes one event of the analytics log
// (source "sdk", the method's name, its arguments as named parameters). The call only queues the event;
// the log's own thread writes it, as an analytics SDK hands its events to a background sender.
#include <cmath>

#include "platform/analytics/analytics_log.h"
#include "platform/android/java_class.h"
#include "platform/vessa/vessa_classes.h"

namespace Platform::VessaClasses {
namespace {

constexpr const char* kClassName = "com.orbelin.vessa.analytics.AnalyticsFacade";

// A double as JSON: a number, or null for what JSON cannot hold.
nlohmann::json Number(double value) { return std::isfinite(value) ? nlohmann::json(value) : nlohmann::json(); }

// One method: its parameter names in order, and how each argument is read.
enum class Kind { Long, Double, Text };
struct Method {
  const char* name;
  std::vector<std::pair<const char*, Kind>> parameters;
};

JavaMethod Logger(Method method) {
  return [method](JavaArgs args) {
    RequireArgumentCount(kClassName, method.name, args, method.parameters.size());
    nlohmann::json params = nlohmann::json::object();
    for (size_t i = 0; i < args.size(); ++i) {
      const auto& [name, kind] = method.parameters[i];
      switch (kind) {
        case Kind::Long: params[name] = args[i].AsLong(); break;
        case Kind::Double: params[name] = Number(args[i].AsDouble()); break;
        case Kind::Text: params[name] = args[i].AsString(); break;
      }
    }
    AnalyticsLog::Write("sdk", method.name, std::move(params));
    return JavaValue();
  };
}

}  // namespace

void RegisterAnalytics() {
  JavaClassDefinition definition{.name = kClassName};
  const Method methods[] = {
      {"LogLevelStart", {{"level", Kind::Long}}},
      {"LogLevelEnded", {{"level", Kind::Long}}},
      {"LogContent", {{"id", Kind::Text}, {"name", Kind::Text}, {"type", Kind::Text}}},
      {"LogEarnCurrency", {{"currency", Kind::Text}, {"value", Kind::Double}}},
      {"LogSpendCurrency", {{"currency", Kind::Text}, {"value", Kind::Double}}},
      {"LogPostScore", {{"level", Kind::Long}, {"character", Kind::Text}, {"score", Kind::Long}}},
      {"LogUnlockAchievement", {{"id", Kind::Text}}},
      {"LogTutorialBegin", {}},
      {"LogTutorialEnd", {}},
  };
  for (const auto& method : methods) definition.staticMethods[method.name] = Logger(method);
  // One name for both overloads: the event alone, or with one named parameter.
  const JavaMethod eventOnly = Logger({"LogCustomEvent", {{"event", Kind::Text}}});
  const JavaMethod withParameter =
      Logger({"LogCustomEvent", {{"event", Kind::Text}, {"paramName", Kind::Text}, {"paramValue", Kind::Text}}});
  definition.staticMethods["LogCustomEvent"] = [eventOnly, withParameter](JavaArgs args) {
    return args.size() == 3 ? withParameter(args) : eventOnly(args);
  };
  definition.staticMethods["Init"] = [](JavaArgs args) {
    RequireArgumentCount(kClassName, "Init", args, 1);
    RequireActivity(kClassName, "Init", args[0]);
    if (!AnalyticsLog::IsOpen()) AnalyticsLog::Open();
    return JavaValue();
  };
  JavaRuntime::Register(std::move(definition));
}

}  // namespace Platform::VessaClasses
