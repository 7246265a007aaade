#pragma once
// A scripted SDK class for the facade tests: registered under a Java class name, it records every static
// call (method and arguments as text) and answers with what the test scripted for that method.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/android/java_class.h"

namespace KovoTest {

class RecordingSdkClass {
 public:
  using Answer = std::function<Platform::JavaValue(Platform::JavaArgs)>;

  // Registers `className` with the given methods; each answers null unless scripted.
  RecordingSdkClass(std::string className, std::vector<std::string> methods) : _state(std::make_shared<State>()) {
    Platform::JavaClassDefinition definition{.name = std::move(className)};
    for (auto& method : methods) {
      definition.staticMethods[method] = [state = _state, method](Platform::JavaArgs args) {
        std::string call = method + "(";
        for (size_t i = 0; i < args.size(); ++i) call += (i ? ", " : "") + Describe(args[i]);
        call += ")";
        Answer answer;
        {
          std::lock_guard lock(state->mutex);
          state->calls.push_back(call);
          state->arguments.emplace_back(args.begin(), args.end());
          if (auto it = state->answers.find(method); it != state->answers.end()) answer = it->second;
        }
        return answer ? answer(args) : Platform::JavaValue();
      };
    }
    Platform::JavaRuntime::Register(std::move(definition));
  }

  // "text" for strings (quoted), the Java type for objects, the value for the rest.
  static std::string Describe(const Platform::JavaValue& v) {
    using T = Platform::JavaValue::Type;
    switch (v.GetType()) {
      case T::String: return "\"" + v.AsString() + "\"";
      case T::Object: return v.AsObject()->ClassName();
      case T::Long: return v.ToString() + "L";
      case T::Double: return v.ToString() + "d";
      default: return v.ToString();
    }
  }

  void Script(const std::string& method, Answer answer) {
    std::lock_guard lock(_state->mutex);
    _state->answers[method] = std::move(answer);
  }
  std::vector<std::string> Calls() const {
    std::lock_guard lock(_state->mutex);
    return _state->calls;
  }
  // The arguments of the last call.
  std::vector<Platform::JavaValue> LastArguments() const {
    std::lock_guard lock(_state->mutex);
    return _state->arguments.empty() ? std::vector<Platform::JavaValue>{} : _state->arguments.back();
  }
  void ClearCalls() {
    std::lock_guard lock(_state->mutex);
    _state->calls.clear();
    _state->arguments.clear();
  }

 private:
  struct State {
    mutable std::mutex mutex;
    std::vector<std::string> calls;
    std::vector<std::vector<Platform::JavaValue>> arguments;
    std::map<std::string, Answer> answers;
  };
  std::shared_ptr<State> _state;
};

}  // namespace KovoTest
