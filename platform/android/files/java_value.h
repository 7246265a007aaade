#pragma once
// A value crossing the Java bridge: null, a boxed boolean, int, long or double, a string, or an object
// handle. Reading it as another type raises the ClassCastException Java would.
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace Platform {

class JavaObject;

// An exception raised on the Java side, as the bridge hands it to the caller: the Java class of the
// exception ("java.lang.ClassNotFoundException", "java.lang.NoSuchMethodError", ...) and its message.
class JavaException : public std::runtime_error {
 public:
  JavaException(std::string javaClass, const std::string& message);
  const std::string& JavaClass() const { return _javaClass; }

 private:
  std::string _javaClass;
};

class JavaValue {
 public:
  enum class Type { Null, Boolean, Int, Long, Double, String, Object };

  JavaValue() = default;
  JavaValue(std::nullptr_t) {}
  JavaValue(bool value) : _value(value) {}
  JavaValue(std::int32_t value) : _value(value) {}
  JavaValue(std::int64_t value) : _value(value) {}
  JavaValue(double value) : _value(value) {}
  JavaValue(std::string value) : _value(std::move(value)) {}
  JavaValue(std::string_view value) : _value(std::string(value)) {}
  JavaValue(const char* value) : _value(std::string(value)) {}
  JavaValue(std::shared_ptr<JavaObject> object);

  Type GetType() const { return static_cast<Type>(_value.index()); }
  bool IsNull() const;

  // The value as that type; a value of another type raises ClassCastException, a null string or boxed
  // value NullPointerException. AsObject gives nullptr for null.
  bool AsBoolean() const;
  std::int32_t AsInt() const;
  std::int64_t AsLong() const;
  double AsDouble() const;
  const std::string& AsString() const;
  const std::shared_ptr<JavaObject>& AsObject() const;

  // For log lines: "null", "true", "42", "text", "java.util.HashMap@1".
  std::string ToString() const;
  // The Java type name of the value ("java.lang.Boolean", "java.lang.String", the object's class, "null").
  std::string TypeName() const;

 private:
  std::variant<std::monostate, bool, std::int32_t, std::int64_t, double, std::string, std::shared_ptr<JavaObject>>
      _value;
};

// The arguments of one call, in order.
using JavaArgs = std::span<const JavaValue>;

// Raises NoSuchMethodError unless a call passed exactly `count` arguments (Java resolves overloads by
// their parameter lists, so a call with another count finds no method).
void RequireArgumentCount(std::string_view owner, std::string_view method, JavaArgs args, size_t count);

}  // namespace Platform
