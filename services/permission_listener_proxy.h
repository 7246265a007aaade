#pragma once
// An adapter for the SDK's permission listener interface "com.orbelin.vessa.permission.PermissionListener":
// its onComplete(granted) runs onGranted for true and onRejected for false. The storage permission of
// NativeBridge answers through the "PermissionResult" engine message instead; this serves SDK calls that
// take a listener.
#include <functional>

#include "platform/android/files/java_object.h"

namespace Kovo {

class PermissionListenerProxy final : public Platform::JavaProxy {
 public:
  static constexpr const char* kInterfaceName = "com.orbelin.vessa.permission.PermissionListener";
  PermissionListenerProxy(std::function<void()> onGranted, std::function<void()> onRejected);

 protected:
  Platform::JavaValue OnInvoke(std::string_view method, Platform::JavaArgs args) override;

 private:
  std::function<void()> _onGranted;
  std::function<void()> _onRejected;
};

}  // namespace Kovo
