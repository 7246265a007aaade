/*
 * Answers method calls made by name on three kinds of Java object, each backed by a C++ container
 * or string. Each Invoke compares the name with the ones it supports, checks the argument count
 * before it reads an argument, and works on the object's own text, entries or items. A name that
 * matches nothing ends in NoSuchMethod. RegisterJavaUtilClasses ties each class name to a
 * constructor, which makes an empty map or list, or a string from one text argument.
 */
#include "platform/android/java_util.h"

#include "platform/android/java_class.h"

namespace Platform {

JavaValue JavaString::Invoke(std::string_view method, JavaArgs args) {
  if (method == "toString") {
    RequireArgumentCount(kClassName, method, args, 0);
    return JavaValue(_text);
  }
  if (method == "length") {
    RequireArgumentCount(kClassName, method, args, 0);
    // Java counts UTF-16 units: every UTF-8 byte that does not continue a character starts one unit,
    // and characters above U+FFFF (four-byte sequences) take two.
    std::int32_t units = 0;
    // The characters a, é and U+1F600 take 1 + 2 + 4 bytes and count 1 + 1 + 2 = 4 units; the lead
    // byte 0xF0 of the last passes both tests.
    for (unsigned char c : _text) {
      if ((c & 0xC0) != 0x80) ++units;
      if (c >= 0xF0) ++units;
    }
    return JavaValue(units);
  }
  // Control must not come back from this call, as no return value follows it.
  NoSuchMethod(method);
}

std::string CharSequenceText(const JavaValue& value) {
  if (value.GetType() == JavaValue::Type::Object) {
    if (auto* text = dynamic_cast<const JavaString*>(value.AsObject().get())) return text->Text();
    throw JavaException("java.lang.ClassCastException", value.TypeName() + " cannot be cast to java.lang.CharSequence");
  }
  return value.AsString();
}

// Scans from the front, so the cost grows with the map. Keys stay unique because put appends only
// after this finds nothing.
std::vector<std::pair<std::string, JavaValue>>::iterator JavaHashMap::Find(std::string_view key) {
  for (auto it = _entries.begin(); it != _entries.end(); ++it)
    if (it->first == key) return it;
  return _entries.end();
}

JavaValue JavaHashMap::Invoke(std::string_view method, JavaArgs args) {
  if (method == "put") {
    RequireArgumentCount(kClassName, method, args, 2);
    const std::string& key = args[0].AsString();
    // Replacing keeps the entry's place and hands back the old value: after put a=1, b=2, a=3 the
    // last call returns 1 and the order is still a, b.
    if (auto it = Find(key); it != _entries.end()) return std::exchange(it->second, args[1]);
    _entries.emplace_back(key, args[1]);
    return {};
  }
  if (method == "get" || method == "containsKey" || method == "remove") {
    RequireArgumentCount(kClassName, method, args, 1);
    // A key of another type is simply not in a map of String keys.
    auto it = args[0].GetType() == JavaValue::Type::String ? Find(args[0].AsString()) : _entries.end();
    if (method == "containsKey") return JavaValue(it != _entries.end());
    // An absent key gives the same empty value as a key stored with one; containsKey tells them
    // apart.
    if (it == _entries.end()) return {};
    // Copied first, because erase destroys the entry the iterator refers to.
    JavaValue found = it->second;
    if (method == "remove") _entries.erase(it);
    return found;
  }
  if (method == "size") {
    RequireArgumentCount(kClassName, method, args, 0);
    return JavaValue(static_cast<std::int32_t>(_entries.size()));
  }
  if (method == "isEmpty") {
    RequireArgumentCount(kClassName, method, args, 0);
    return JavaValue(_entries.empty());
  }
  NoSuchMethod(method);
}

JavaValue JavaArrayList::Invoke(std::string_view method, JavaArgs args) {
  if (method == "add") {
    RequireArgumentCount(kClassName, method, args, 1);
    _items.push_back(args[0]);
    return JavaValue(true);
  }
  if (method == "get") {
    RequireArgumentCount(kClassName, method, args, 1);
    const std::int32_t index = args[0].AsInt();
    // With three items, indexes 0 to 2 pass, while -1 and 3 throw, the latter with "Index 3 out of
    // bounds for length 3".
    if (index < 0 || static_cast<size_t>(index) >= _items.size())
      throw JavaException("java.lang.IndexOutOfBoundsException",
                          "Index " + std::to_string(index) + " out of bounds for length " + std::to_string(_items.size()));
    return _items[static_cast<size_t>(index)];
  }
  if (method == "size") {
    RequireArgumentCount(kClassName, method, args, 0);
    return JavaValue(static_cast<std::int32_t>(_items.size()));
  }
  if (method == "isEmpty") {
    RequireArgumentCount(kClassName, method, args, 0);
    return JavaValue(_items.empty());
  }
  NoSuchMethod(method);
}

void RegisterJavaUtilClasses() {
  JavaRuntime::Register({.name = JavaString::kClassName,
                         .constructor = [](JavaArgs args) -> std::shared_ptr<JavaObject> {
                           RequireArgumentCount(JavaString::kClassName, "<init>", args, 1);
                           return std::make_shared<JavaString>(CharSequenceText(args[0]));
                         }});
  JavaRuntime::Register({.name = JavaHashMap::kClassName,
                         .constructor = [](JavaArgs args) -> std::shared_ptr<JavaObject> {
                           RequireArgumentCount(JavaHashMap::kClassName, "<init>", args, 0);
                           return std::make_shared<JavaHashMap>();
                         }});
  JavaRuntime::Register({.name = JavaArrayList::kClassName,
                         .constructor = [](JavaArgs args) -> std::shared_ptr<JavaObject> {
                           RequireArgumentCount(JavaArrayList::kClassName, "<init>", args, 0);
                           return std::make_shared<JavaArrayList>();
                         }});
}

}  // namespace Platform
