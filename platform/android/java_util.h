#pragma once
// Desktop stand-ins of the few java.lang and java.util classes the game and the SDK pass across the
// bridge: "java.lang.String" objects (made from a text), "java.util.HashMap" with String keys, and
// "java.util.ArrayList". RegisterJavaUtilClasses puts them in the registry.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/android/files/java_object.h"

namespace Platform {

// A java.lang.String object, for calls that take an object where a CharSequence is expected.
class JavaString final : public JavaObject {
 public:
  static constexpr const char* kClassName = "java.lang.String";
  explicit JavaString(std::string text) : JavaObject(kClassName), _text(std::move(text)) {}
  const std::string& Text() const { return _text; }

 protected:
  JavaValue Invoke(std::string_view method, JavaArgs args) override;

 private:
  std::string _text;
};

// The text of a value that Java would accept as a CharSequence: a String, or a java.lang.String object.
// Anything else raises ClassCastException; null raises NullPointerException.
std::string CharSequenceText(const JavaValue& value);

// A java.util.HashMap whose keys are Strings, as every map the game hands the SDK is. put with another
// key type raises ClassCastException.
class JavaHashMap final : public JavaObject {
 public:
  static constexpr const char* kClassName = "java.util.HashMap";
  JavaHashMap() : JavaObject(kClassName) {}
  // Entries in the order they were first put (a HashMap promises no order; this one keeps that one).
  const std::vector<std::pair<std::string, JavaValue>>& Entries() const { return _entries; }

 protected:
  JavaValue Invoke(std::string_view method, JavaArgs args) override;

 private:
  std::vector<std::pair<std::string, JavaValue>>::iterator Find(std::string_view key);
  std::vector<std::pair<std::string, JavaValue>> _entries;
};

// A java.util.ArrayList (add, get, size, isEmpty); get outside the list raises IndexOutOfBoundsException.
class JavaArrayList final : public JavaObject {
 public:
  static constexpr const char* kClassName = "java.util.ArrayList";
  JavaArrayList() : JavaObject(kClassName) {}
  explicit JavaArrayList(std::vector<JavaValue> items) : JavaObject(kClassName), _items(std::move(items)) {}

 protected:
  JavaValue Invoke(std::string_view method, JavaArgs args) override;

 private:
  std::vector<JavaValue> _items;
};

// Registers "java.lang.String", "java.util.HashMap" and "java.util.ArrayList" with their constructors.
void RegisterJavaUtilClasses();

}  // namespace Platform
