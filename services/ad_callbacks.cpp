/*
 * Turns calls that arrive from Java by method name into the C++ actions given at construction.
 * Each OnInvoke matches the name, checks the argument count, runs the action and returns an empty
 * value; a name it does not know goes on to JavaProxy::OnInvoke.
 */
#include "services/ad_callbacks.h"

#include "platform/core/log.h"
#include "services/bool_text.h"

namespace VessaCore {

using Platform::JavaValue;
using Platform::Log;
using Platform::RequireArgumentCount;

AdCallbackLoad::AdCallbackLoad(Action loaded, Action failed)
    : JavaProxy(kInterfaceName), onAdLoaded(std::move(loaded)), onAdFailedToLoad(std::move(failed)) {}

JavaValue AdCallbackLoad::OnInvoke(std::string_view method, Platform::JavaArgs args) {
  if (method == "OnAdLoaded") {
    RequireArgumentCount(kInterfaceName, method, args, 0);
    Log::Info("AdCallbackLoad OnAdLoaded");
    onAdLoaded();
    return {};
  }
  if (method == "OnAdFailedToLoad") {
    RequireArgumentCount(kInterfaceName, method, args, 0);
    Log::Info("AdCallbackLoad OnAdFailedToLoad");
    onAdFailedToLoad();
    return {};
  }
  return JavaProxy::OnInvoke(method, args);
}

AdCallbackShow::AdCallbackShow(Action flow, Action earned, Action declined)
    : JavaProxy(kInterfaceName),
      onContinueWithFlow(std::move(flow)),
      onRewardedEarned(std::move(earned)),
      onRewardedDeclined(std::move(declined)) {}

// The reward slots get empty lambdas because calling an empty std::function throws
// std::bad_function_call.
AdCallbackShow::AdCallbackShow(Action flow) : AdCallbackShow(std::move(flow), [] {}, [] {}) {}

JavaValue AdCallbackShow::OnInvoke(std::string_view method, Platform::JavaArgs args) {
  // Points at the member to run, so the three outcomes share one path; null marks an unknown name.
  Action* action = method == "OnContinueWithFlow" ? &onContinueWithFlow
                   : method == "OnRewardedEarned" ? &onRewardedEarned
                   : method == "OnRewardedDeclined" ? &onRewardedDeclined
                                                    : nullptr;
  if (!action) return JavaProxy::OnInvoke(method, args);
  RequireArgumentCount(kInterfaceName, method, args, 0);
  (*action)();
  // Reached only once the action has returned: an action that throws leaves no such line.
  Log::Info("AdCallbackShow ", method);
  return {};
}

AdCallbackIsLoaded::AdCallbackIsLoaded(std::function<void(bool)> result)
    : JavaProxy(kInterfaceName), onResult(std::move(result)) {}

JavaValue AdCallbackIsLoaded::OnInvoke(std::string_view method, Platform::JavaArgs args) {
  if (method != "result") return JavaProxy::OnInvoke(method, args);
  // The count is checked before args[0] is read, as this listener is the one whose method carries
  // a value.
  RequireArgumentCount(kInterfaceName, method, args, 1);
  const bool isLoaded = args[0].AsBoolean();
  onResult(isLoaded);
  Log::Info("AdCallbackIsLoaded result: ", BoolText(isLoaded));
  return {};
}

}  // namespace VessaCore
