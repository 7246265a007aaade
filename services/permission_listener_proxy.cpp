/*
 * Turns the SDK's onComplete callback into one of two stored actions, chosen by its boolean
 * argument; other method names go to the base proxy.
 */
#include "services/permission_listener_proxy.h"

namespace Kovo {

PermissionListenerProxy::PermissionListenerProxy(std::function<void()> onGranted, std::function<void()> onRejected)
    : JavaProxy(kInterfaceName), _onGranted(std::move(onGranted)), _onRejected(std::move(onRejected)) {}

Platform::JavaValue PermissionListenerProxy::OnInvoke(std::string_view method, Platform::JavaArgs args) {
  if (method != "onComplete") return JavaProxy::OnInvoke(method, args);
  Platform::RequireArgumentCount(kInterfaceName, method, args, 1);
  const auto& action = args[0].AsBoolean() ? _onGranted : _onRejected;
  // Either action may be empty; the answer is then accepted silently.
  if (action) action();
  return {};
}

}  // namespace Kovo
