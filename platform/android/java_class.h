#pragma once
// The Java bridge's class side: a registry of classes by fully qualified name, and a handle that opens a
// class by name and calls its static methods, reads its static fields and makes new objects. On the
// desktop the registry holds C++ stand-ins registered under the Java names; a JNI build would look the
// classes up in the Java runtime instead, behind the same handle. Registering is done at start-up (and by
// tests); handles may be opened and used on any thread.
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/android/files/java_object.h"

namespace Platform {

// One class as the registry holds it; designated initialisers name only what the class has.
struct JavaClassDefinition {
  std::string name = {};
  JavaMethodTable staticMethods = {};
  std::map<std::string, std::function<JavaValue()>, std::less<>> staticFields = {};
  // Makes a new object from the constructor's arguments; empty when the class has no public constructor.
  std::function<std::shared_ptr<JavaObject>(JavaArgs args)> constructor = {};
};

class JavaRuntime {
 public:
  // Adds a class, replacing any of the same name.
  static void Register(JavaClassDefinition definition);
  static void Unregister(std::string_view name);
  static bool IsRegistered(std::string_view name);
  // Names of the registered classes, sorted.
  static std::vector<std::string> ClassNames();
  // Forgets every class (tests).
  static void Clear();

 private:
  friend class JavaClass;
  static std::shared_ptr<const JavaClassDefinition> Find(std::string_view name);
};

class JavaClass {
 public:
  // Opens the class; an unknown name raises ClassNotFoundException.
  explicit JavaClass(std::string_view name);

  const std::string& Name() const { return _definition->name; }

  // Calls a static method with boxed arguments on the calling thread; an unknown name raises NoSuchMethodError.
  JavaValue CallStatic(std::string_view method, JavaArgs args) const;
  JavaValue CallStatic(std::string_view method, std::initializer_list<JavaValue> args = {}) const {
    return CallStatic(method, JavaArgs(args.begin(), args.size()));
  }
  // Reads a static field; an unknown name raises NoSuchFieldError.
  JavaValue GetStatic(std::string_view field) const;
  // Constructs an object; a class without a public constructor raises InstantiationException.
  std::shared_ptr<JavaObject> New(JavaArgs args) const;
  std::shared_ptr<JavaObject> New(std::initializer_list<JavaValue> args = {}) const {
    return New(JavaArgs(args.begin(), args.size()));
  }

 private:
  std::shared_ptr<const JavaClassDefinition> _definition;
};

}  // namespace Platform
