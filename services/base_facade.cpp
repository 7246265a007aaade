/*
 * Runs every facade call through one function that opens the SDK class by name and calls the
 * static method. The typed variants add only the conversion of the returned value.
 */
#include "services/base_facade.h"

#include "platform/android/java_class.h"
#include "platform/core/log.h"

namespace VessaCore {

Platform::JavaValue BaseFacade::CallMethodOnFacade(std::string_view methodName,
                                                   std::initializer_list<Platform::JavaValue> arguments) const {
  // Logged before the call, so a call that fails still leaves its name in the log.
  Platform::Log::Debug(_className, " ", methodName);
  Platform::JavaClass facade(_className);
  // The list's array lives until the caller's full expression ends, so this pointer and length
  // stay valid during the call.
  return facade.CallStatic(methodName, Platform::JavaArgs(arguments.begin(), arguments.size()));
}

bool BaseFacade::CallMethodOnFacadeBool(std::string_view methodName,
                                        std::initializer_list<Platform::JavaValue> arguments) const {
  return CallMethodOnFacade(methodName, arguments).AsBoolean();
}

std::int64_t BaseFacade::CallMethodOnFacadeLong(std::string_view methodName,
                                                std::initializer_list<Platform::JavaValue> arguments) const {
  return CallMethodOnFacade(methodName, arguments).AsLong();
}

std::string BaseFacade::CallMethodOnFacadeString(std::string_view methodName,
                                                 std::initializer_list<Platform::JavaValue> arguments) const {
  return CallMethodOnFacade(methodName, arguments).AsString();
}

}  // namespace VessaCore
