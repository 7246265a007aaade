#pragma once
// An object handle of the Java bridge. Desktop stand-ins of Java classes derive from it and answer their
// instance methods and fields by name; a name the class lacks raises NoSuchMethodError or NoSuchFieldError,
// as the bridge does on a device.
#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/android/files/java_value.h"

namespace Platform {

using JavaMethod = std::function<JavaValue(JavaArgs args)>;
// Methods by name; a method serves every overload of its name and tells them apart by the arguments.
using JavaMethodTable = std::map<std::string, JavaMethod, std::less<>>;

class JavaObject : public std::enable_shared_from_this<JavaObject> {
 public:
  explicit JavaObject(std::string className);
  virtual ~JavaObject() = default;
  JavaObject(const JavaObject&) = delete;
  JavaObject& operator=(const JavaObject&) = delete;

  const std::string& ClassName() const { return _className; }
  // A number that tells objects apart in log lines.
  std::uint64_t Id() const { return _id; }

  // Calls an instance method by name with boxed arguments, on the calling thread.
  JavaValue Call(std::string_view method, JavaArgs args);
  JavaValue Call(std::string_view method, std::initializer_list<JavaValue> args = {}) {
    return Call(method, JavaArgs(args.begin(), args.size()));
  }
  // Reads an instance field by name.
  JavaValue Get(std::string_view field) const;

 protected:
  // The class's methods and fields; the defaults know none.
  virtual JavaValue Invoke(std::string_view method, JavaArgs args);
  virtual JavaValue Field(std::string_view field) const;
  [[noreturn]] void NoSuchMethod(std::string_view method) const;
  [[noreturn]] void NoSuchField(std::string_view field) const;

 private:
  std::string _className;
  std::uint64_t _id;
};

// An object whose methods are a table of functions, for stand-ins that are easiest written as lambdas.
class JavaTableObject : public JavaObject {
 public:
  JavaTableObject(std::string className, JavaMethodTable methods,
                  std::map<std::string, JavaValue, std::less<>> fields = {})
      : JavaObject(std::move(className)), _methods(std::move(methods)), _fields(std::move(fields)) {}

 protected:
  JavaValue Invoke(std::string_view method, JavaArgs args) override;
  JavaValue Field(std::string_view field) const override;

 private:
  JavaMethodTable _methods;
  std::map<std::string, JavaValue, std::less<>> _fields;
};

// Implements a named Java interface in C++: the Java side holds it as an object of that interface and calls
// its methods by name, on whatever thread it runs. Subclasses answer in OnInvoke; a name the interface
// lacks raises NoSuchMethodError.
class JavaProxy : public JavaObject {
 public:
  explicit JavaProxy(std::string interfaceName);
  const std::string& InterfaceName() const { return ClassName(); }

 protected:
  JavaValue Invoke(std::string_view method, JavaArgs args) final { return OnInvoke(method, args); }
  virtual JavaValue OnInvoke(std::string_view method, JavaArgs args);
};

// Boxes a function as a "java.lang.Runnable" proxy (runOnUiThread, handlers).
std::shared_ptr<JavaProxy> MakeRunnable(std::function<void()> run);

}  // namespace Platform
