/*
 * Reads optional members of a JSON object into fields that already hold their defaults. Each
 * public reader finds its member through Member, checks the type and returns true only when it has
 * stored a value, so false means the field is unchanged. A missing or null member is passed over
 * silently, while a wrong type is logged through WrongType. The slot readers share ReadSlots and
 * give it the same converters that ReadInt and ReadFloat use.
 */
#include "data/json_fields.h"

#include <cmath>
#include <limits>

#include "platform/core/log.h"

namespace Kovo::JsonFields {
namespace {

// The pointer refers into the object, so it is valid only as long as the object lives unchanged.
const Json* Member(const Json& object, std::string_view key) {
  auto it = object.find(key);
  return it == object.end() || it->is_null() ? nullptr : &*it;
}

void WrongType(std::string_view key, const char* expected) {
  Platform::Log::Warning("Save data: member \"", key, "\" is not ", expected, "; keeping its default");
}

// Leaves out alone on failure, which ReadInt relies on when it passes its field straight in. A
// number written as 3.0 parses as floating point and is refused.
bool IntValue(const Json& v, int& out) {
  // Non-negative numbers parse as unsigned: read them as such, or the largest would wrap to negatives.
  if (v.is_number_unsigned()) {
    auto n = v.get<unsigned long long>();
    if (n > static_cast<unsigned long long>(std::numeric_limits<int>::max())) return false;
    out = static_cast<int>(n);
    return true;
  }
  // This test is also true for unsigned numbers, so it has to come second; only negatives from
  // parsed text get here.
  if (v.is_number_integer()) {
    auto n = v.get<long long>();
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(n);
    return true;
  }
  return false;
}

bool FloatFromJson(const Json& v, float& out) {
  if (!v.is_number()) return false;
  double d = v.get<double>();
  // Checked before the cast, since converting a double beyond float's range is undefined: 1e39 is
  // refused here.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
  out = static_cast<float>(d);
  return true;
}

template <typename T, typename Convert>
bool ReadSlots(const Json& object, std::string_view key, std::array<T, 3>& field, Convert convert,
               const char* expected) {
  const Json* v = Member(object, key);
  if (!v) return false;
  if (!v->is_array()) {
    WrongType(key, expected);
    return false;
  }
  // Works on a copy so that a bad item leaves the field whole. With {1, 2, 3} in the field, [7, 8]
  // gives {7, 8, 3}, while [7, "x"] changes nothing. Items past the third are ignored.
  std::array<T, 3> slots = field;
  for (std::size_t i = 0; i < slots.size() && i < v->size(); ++i)
    if (!convert((*v)[i], slots[i])) {
      WrongType(key, expected);
      return false;
    }
  field = slots;
  return true;
}

}  // namespace

bool ReadBool(const Json& object, std::string_view key, bool& field) {
  const Json* v = Member(object, key);
  if (!v) return false;
  if (!v->is_boolean()) {
    WrongType(key, "a boolean");
    return false;
  }
  field = v->get<bool>();
  return true;
}

bool ReadInt(const Json& object, std::string_view key, int& field) {
  const Json* v = Member(object, key);
  if (!v) return false;
  if (!IntValue(*v, field)) {
    WrongType(key, "a 32-bit integer");
    return false;
  }
  return true;
}

bool ReadFloat(const Json& object, std::string_view key, float& field) {
  const Json* v = Member(object, key);
  if (!v) return false;
  if (!FloatFromJson(*v, field)) {
    WrongType(key, "a number");
    return false;
  }
  return true;
}

bool ReadString(const Json& object, std::string_view key, std::string& field) {
  const Json* v = Member(object, key);
  if (!v) return false;
  if (!v->is_string()) {
    WrongType(key, "a string");
    return false;
  }
  field = v->get<std::string>();
  return true;
}

// Unlike the slot readers, drops a bad item and goes on: ["a", 5, "b"] gives "a" and "b", with one
// warning. The old list is replaced, not extended, even when no item was usable.
bool ReadStringList(const Json& object, std::string_view key, std::vector<std::string>& field) {
  const Json* v = Member(object, key);
  if (!v) return false;
  if (!v->is_array()) {
    WrongType(key, "an array of strings");
    return false;
  }
  std::vector<std::string> list;
  list.reserve(v->size());
  for (const Json& item : *v) {
    if (!item.is_string()) {
      WrongType(key, "an array of strings");
      continue;
    }
    list.push_back(item.get<std::string>());
  }
  field = std::move(list);
  return true;
}

bool ReadIntSlots(const Json& object, std::string_view key, std::array<int, 3>& field) {
  return ReadSlots(object, key, field, IntValue, "an array of 32-bit integers");
}

bool ReadFloatSlots(const Json& object, std::string_view key, std::array<float, 3>& field) {
  return ReadSlots(object, key, field, FloatFromJson, "an array of numbers");
}

}  // namespace Kovo::JsonFields
