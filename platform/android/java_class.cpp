/*
 * Keeps the process-wide registry of class definitions and runs calls against them. Register
 * stores an immutable shared definition, and a JavaClass looks it up once by name and holds on to
 * it. Replacing, unregistering or clearing a class therefore leaves open handles working with the
 * old definition. The lock guards the map alone: methods, field getters and constructors run
 * outside it and may use the registry themselves.
 */
#include "platform/android/java_class.h"

#include <algorithm>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

namespace Platform {
namespace {

// The is_transparent mark, here and in std::equal_to<>, lets find take a string_view without
// building a string. Both kinds of text hash alike through string_view.
struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

struct Registry {
  // Lookups share the lock, while changes to the map take it exclusively.
  std::shared_mutex mutex;
  std::unordered_map<std::string, std::shared_ptr<const JavaClassDefinition>, NameHash, std::equal_to<>> classes;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

void JavaRuntime::Register(JavaClassDefinition definition) {
  auto shared = std::make_shared<const JavaClassDefinition>(std::move(definition));
  Registry& r = TheRegistry();
  std::unique_lock lock(r.mutex);
  // std::move is only a cast here; the pointer is moved by the assignment, after the subscript has
  // copied the name as its key.
  r.classes[shared->name] = std::move(shared);
}

void JavaRuntime::Unregister(std::string_view name) {
  Registry& r = TheRegistry();
  std::unique_lock lock(r.mutex);
  // An unknown name is ignored.
  if (auto it = r.classes.find(name); it != r.classes.end()) r.classes.erase(it);
}

bool JavaRuntime::IsRegistered(std::string_view name) { return Find(name) != nullptr; }

std::vector<std::string> JavaRuntime::ClassNames() {
  Registry& r = TheRegistry();
  std::shared_lock lock(r.mutex);
  std::vector<std::string> names;
  names.reserve(r.classes.size());
  for (const auto& [name, definition] : r.classes) names.push_back(name);
  // The hash map has no useful order, so sorting makes the list repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

void JavaRuntime::Clear() {
  Registry& r = TheRegistry();
  std::unique_lock lock(r.mutex);
  r.classes.clear();
}

std::shared_ptr<const JavaClassDefinition> JavaRuntime::Find(std::string_view name) {
  Registry& r = TheRegistry();
  std::shared_lock lock(r.mutex);
  auto it = r.classes.find(name);
  // The shared pointer is copied under the lock, so the definition survives a later removal from
  // the map.
  return it == r.classes.end() ? nullptr : it->second;
}

JavaClass::JavaClass(std::string_view name) : _definition(JavaRuntime::Find(name)) {
  // Every open handle thus has a definition, and the other methods use it without a null check.
  if (!_definition) throw JavaException("java.lang.ClassNotFoundException", std::string(name));
}

JavaValue JavaClass::CallStatic(std::string_view method, JavaArgs args) const {
  auto it = _definition->staticMethods.find(method);
  if (it == _definition->staticMethods.end())
    throw JavaException("java.lang.NoSuchMethodError", "no static method " + std::string(method) + " in " + Name());
  return it->second(args);
}

JavaValue JavaClass::GetStatic(std::string_view field) const {
  auto it = _definition->staticFields.find(field);
  if (it == _definition->staticFields.end())
    throw JavaException("java.lang.NoSuchFieldError", "no static field " + std::string(field) + " in " + Name());
  // The getter runs on each read, so a field's value may differ between reads.
  return it->second();
}

std::shared_ptr<JavaObject> JavaClass::New(JavaArgs args) const {
  // An empty std::function would raise std::bad_function_call, so it is turned into the Java
  // exception first.
  if (!_definition->constructor)
    throw JavaException("java.lang.InstantiationException", Name() + " has no public constructor");
  return _definition->constructor(args);
}

}  // namespace Platform
