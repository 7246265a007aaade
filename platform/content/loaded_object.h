#pragma once
// An object the content system loaded, of any type, shared. The type is checked on the way out, so a caller
// asking for a T gets nothing when the object is something else. T may be an incomplete type there, so code
// can ask for a type it only declares.
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

namespace Platform {

namespace Detail {
// One address per type, the same in every translation unit.
template <typename T> const void* ContentTypeKey() {
  static const char key = 0;
  return &key;
}
}  // namespace Detail

class LoadedObject {
 public:
  LoadedObject() = default;

  // Wraps a shared object; an empty pointer gives an empty LoadedObject.
  template <typename T> static LoadedObject Of(std::shared_ptr<T> object) {
    LoadedObject o;
    if (!object) return o;
    o._type = Detail::ContentTypeKey<T>();
    o._typeName = Demangle(typeid(T).name());
    o._object = std::move(object);
    return o;
  }

  explicit operator bool() const { return _object != nullptr; }
  template <typename T> bool Is() const { return _object && _type == Detail::ContentTypeKey<T>(); }
  // The object when it is exactly a T, otherwise null.
  template <typename T> std::shared_ptr<T> Get() const {
    return Is<T>() ? std::static_pointer_cast<T>(_object) : nullptr;
  }
  // The readable name of the object's type ("Platform::TextAsset"), for messages.
  const std::string& TypeName() const { return _typeName; }
  // The type's identity (Detail::ContentTypeKey<T>()); null when empty.
  const void* TypeKey() const { return _type; }
  // Identifies the object: two LoadedObjects are the same object when these are equal.
  const void* Identity() const { return _object.get(); }
  friend bool operator==(const LoadedObject& a, const LoadedObject& b) { return a._object == b._object; }

  static std::string Demangle(const char* name) {
    int status = 0;
    char* readable = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string result = status == 0 && readable ? readable : name;
    std::free(readable);
    return result;
  }

 private:
  std::shared_ptr<void> _object;
  const void* _type = nullptr;
  std::string _typeName;
};

}  // namespace Platform
