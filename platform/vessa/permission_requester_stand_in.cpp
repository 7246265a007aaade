// "com.orbelin.vessa.permission.PermissionRequester": constructed with the activity on the interface
// thread, it asks for the external-storage write permission. The desktop has no permission dialog: the
// user's own files are the game's to read, so the grant comes at once, is kept by the device, and is
// answered with the engine message "PermissionResult"("true") to the SDK's message receiver.
#include "platform/android/android_activity.h"
#include "platform/android/engine_messages.h"
#include "platform/android/java_class.h"
#include "platform/vessa/vessa_classes.h"

namespace Platform::VessaClasses {
namespace {

constexpr const char* kClassName = "com.orbelin.vessa.permission.PermissionRequester";
constexpr const char* kPermission = "android.permission.WRITE_EXTERNAL_STORAGE";

class PermissionRequester final : public JavaObject {
 public:
  PermissionRequester() : JavaObject(kClassName) {}
};

}  // namespace

void RegisterPermissionRequester(const VessaSdk::Options& options) {
  const std::string receiver = options.messageReceiver;
  JavaRuntime::Register({.name = kClassName,
                         .constructor = [receiver](JavaArgs args) -> std::shared_ptr<JavaObject> {
                           RequireArgumentCount(kClassName, "<init>", args, 1);
                           RequireActivity(kClassName, "<init>", args[0]);
                           auto* context = dynamic_cast<AndroidContext*>(args[0].AsObject().get());
                           if (!context)
                             throw JavaException("java.lang.ClassCastException",
                                                 args[0].TypeName() + " cannot be cast to android.app.Activity");
                           context->Device().GrantPermission(kPermission);
                           EngineMessages::Send(receiver, "PermissionResult", "true");
                           return std::make_shared<PermissionRequester>();
                         }});
}

}  // namespace Platform::VessaClasses
