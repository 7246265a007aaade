/*
 * Implements the checked reads of a bridge value and its text forms. The As methods go through the
 * Read template, which returns the stored alternative or throws a JavaException that tells null
 * from a wrong type. The order of the variant's alternatives must match the Type enum, because
 * GetType casts the index.
 */
#include "platform/android/files/java_value.h"

#include <charconv>

#include "platform/android/files/java_object.h"

namespace Platform {

// The base class is initialised first, so javaClass is still whole when the text is built and is
// moved from only afterwards. what() thus gives "class: message".
JavaException::JavaException(std::string javaClass, const std::string& message)
    : std::runtime_error(javaClass + ": " + message), _javaClass(std::move(javaClass)) {}

JavaValue::JavaValue(std::shared_ptr<JavaObject> object) {
  // A null pointer leaves the variant empty, so it reads as Type::Null and TypeName can
  // dereference an object without a check.
  if (object) _value = std::move(object);
}

bool JavaValue::IsNull() const { return GetType() == Type::Null; }

namespace {

template <typename T>
const T& Read(const auto& variant, const JavaValue& self, const char* wanted) {
  // The type must match exactly, with no widening: AsLong on an int 5 raises ClassCastException.
  if (const T* value = std::get_if<T>(&variant)) return *value;
  if (self.IsNull()) throw JavaException("java.lang.NullPointerException", std::string("null where a ") + wanted + " was expected");
  throw JavaException("java.lang.ClassCastException", self.TypeName() + " cannot be cast to " + wanted);
}

}  // namespace

bool JavaValue::AsBoolean() const { return Read<bool>(_value, *this, "java.lang.Boolean"); }
std::int32_t JavaValue::AsInt() const { return Read<std::int32_t>(_value, *this, "java.lang.Integer"); }
std::int64_t JavaValue::AsLong() const { return Read<std::int64_t>(_value, *this, "java.lang.Long"); }
double JavaValue::AsDouble() const { return Read<double>(_value, *this, "java.lang.Double"); }
// The reference points into this value, so it must not outlive it or be kept across an assignment
// to it.
const std::string& JavaValue::AsString() const { return Read<std::string>(_value, *this, "java.lang.String"); }

const std::shared_ptr<JavaObject>& JavaValue::AsObject() const {
  // The method returns a reference, so the null result needs an object that outlives the call.
  static const std::shared_ptr<JavaObject> null;
  if (IsNull()) return null;
  return Read<std::shared_ptr<JavaObject>>(_value, *this, "java.lang.Object");
}

std::string JavaValue::TypeName() const {
  switch (GetType()) {
    case Type::Null: return "null";
    case Type::Boolean: return "java.lang.Boolean";
    case Type::Int: return "java.lang.Integer";
    case Type::Long: return "java.lang.Long";
    case Type::Double: return "java.lang.Double";
    case Type::String: return "java.lang.String";
    case Type::Object: return std::get<std::shared_ptr<JavaObject>>(_value)->ClassName();
  }
  return "null";
}

std::string JavaValue::ToString() const {
  switch (GetType()) {
    case Type::Null: return "null";
    case Type::Boolean: return AsBoolean() ? "true" : "false";
    case Type::Int: return std::to_string(AsInt());
    case Type::Long: return std::to_string(AsLong());
    case Type::Double: {
      // The shortest text that reads back as the same number, as Java's Double.toString is.
      char text[32];
      // std::to_chars writes no terminating zero, so the string is built from the returned end.
      // The longest shortest form of a double has 24 characters and fits the buffer.
      auto end = std::to_chars(text, text + sizeof text, AsDouble()).ptr;
      return std::string(text, end);
    }
    case Type::String: return AsString();
    case Type::Object: return AsObject()->ClassName() + "@" + std::to_string(AsObject()->Id());
  }
  return "null";
}

void RequireArgumentCount(std::string_view owner, std::string_view method, JavaArgs args, size_t count) {
  // With a count of 0 and one argument passed, the message ends "takes 0 arguments, not 1".
  if (args.size() == count) return;
  throw JavaException("java.lang.NoSuchMethodError",
                      std::string(owner) + "." + std::string(method) + " takes " + std::to_string(count) +
                          " arguments, not " + std::to_string(args.size()));
}

}  // namespace Platform
