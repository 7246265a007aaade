#pragma once
// The common part of the service facades: the SDK class a facade speaks for, and the static call of one
// of its methods through the Java bridge. No handle is kept: every call opens the class anew, as the
// facades have always done, and nothing is caught: an error the bridge raises (an unknown class or
// method, an exception of the SDK) reaches the caller.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/android/files/java_value.h"

namespace VessaCore {

class BaseFacade {
 public:
  BaseFacade(const BaseFacade&) = delete;
  BaseFacade& operator=(const BaseFacade&) = delete;

  // The fully qualified name of the SDK class.
  const std::string& className() const { return _className; }

 protected:
  explicit BaseFacade(std::string className) : _className(std::move(className)) {}
  virtual ~BaseFacade() = default;

  // Calls the SDK's static method with the arguments in order and returns what it answers.
  Platform::JavaValue CallMethodOnFacade(std::string_view methodName,
                                         std::initializer_list<Platform::JavaValue> arguments = {}) const;
  // The same call for methods answering a boolean, a 64-bit integer or a string.
  bool CallMethodOnFacadeBool(std::string_view methodName, std::initializer_list<Platform::JavaValue> arguments = {}) const;
  std::int64_t CallMethodOnFacadeLong(std::string_view methodName,
                                      std::initializer_list<Platform::JavaValue> arguments = {}) const;
  std::string CallMethodOnFacadeString(std::string_view methodName,
                                       std::initializer_list<Platform::JavaValue> arguments = {}) const;

 private:
  std::string _className;
};

}  // namespace VessaCore
