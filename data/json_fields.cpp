#include "data/json_fields.h"

#include <cmath>
#include <limits>
#include <unordered_set>

#include "platform/core/log.h"

namespace Kovo::JsonFields {
namespace {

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

bool FloatValue(const Json& v, float& out) {
  if (!v.is_number()) return false;
  // Doubles up to half a unit past the largest float round to it: the writer's shortest form of that
  // float ("3.4028235e+38") is such a double, and must read back. From there on they would be infinities.
  static const double kLimit = static_cast<double>(std::numeric_limits<float>::max()) + std::ldexp(1.0, 103);
  double d = v.get<double>();
  if (!std::isfinite(d) || std::fabs(d) >= kLimit) return false;
  out = static_cast<float>(d);
  return true;
}

// What a value is, for the messages of members that cannot be taken.
std::string TypeName(const Json& v) {
  switch (v.type()) {
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::array:
      return "an array";
    case Json::value_t::object:
      return "an object";
    case Json::value_t::null:
      return "null";
    case Json::value_t::number_float:
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return "the number " + v.dump();
    default:
      return "an unexpected value";
  }
}

// What a value that is no 32-bit float is, for the messages of float members.
std::string NotAFloatName(const Json& v) { return v.is_number() ? TypeName(v) + ", past the 32-bit float range" : TypeName(v); }

// What a value that is no 32-bit integer is, for the messages of integer members.
std::string NotAnIntName(const Json& v) {
  if (!v.is_number()) return TypeName(v);
  if (v.is_number_float() && std::fabs(v.get<double>()) <= std::numeric_limits<int>::max())
    return TypeName(v) + ", written with a fraction or an exponent";
  return TypeName(v) + ", out of the 32-bit range";
}

// Where the parser is: the path of each open object or array, and the keys seen in each open object.
class KeyTracker {
 public:
  explicit KeyTracker(DroppedMembers* dropped) : _dropped(dropped) {}

  bool operator()(int, Json::parse_event_t event, Json& parsed) {
    switch (event) {
      case Json::parse_event_t::object_start:
      case Json::parse_event_t::array_start: {
        Frame frame;
        frame.path = ChildPath();
        frame.array = event == Json::parse_event_t::array_start;
        _open.push_back(std::move(frame));
        break;
      }
      case Json::parse_event_t::object_end:
      case Json::parse_event_t::array_end:
        if (!_open.empty()) _open.pop_back();
        break;
      case Json::parse_event_t::key:
        if (!_open.empty() && parsed.is_string()) {
          Frame& top = _open.back();
          top.key = parsed.get<std::string>();
          if (!top.keys.insert(top.key).second) {
            std::string path = top.path.empty() ? top.key : top.path + "." + top.key;
            Platform::Log::Warning("Save data: member \"", path,
                                   "\" is given more than once; only its last value is read");
            if (_dropped) _dropped->push_back({std::move(path), "is given more than once"});
          }
        }
        break;
      case Json::parse_event_t::value:
        if (!_open.empty() && _open.back().array) ++_open.back().next;
        break;
    }
    return true;
  }

 private:
  struct Frame {
    bool array = false;
    std::string path;
    std::size_t next = 0;
    std::string key;
    std::unordered_set<std::string> keys;
  };

  // The path of the value that starts now (and counts it, inside an array).
  std::string ChildPath() {
    if (_open.empty()) return {};
    Frame& top = _open.back();
    if (top.array) return top.path + "[" + std::to_string(top.next++) + "]";
    return top.path.empty() ? top.key : top.path + "." + top.key;
  }

  DroppedMembers* _dropped;
  std::vector<Frame> _open;
};

}  // namespace

std::optional<Json> ParseObject(std::string_view text, DroppedMembers* dropped, std::string* error) {
  DroppedMembers duplicates;
  Json document;
  try {
    // The parser copies the callback: the tracker writes through a pointer to our list.
    document = Json::parse(text, KeyTracker(&duplicates));
  } catch (const Json::exception& e) {
    // Syntax errors, and numbers past the double range (1e400), which the parser refuses rather than
    // reading as infinities.
    if (error) *error = std::string("is not valid JSON (") + e.what() + ")";
    return std::nullopt;
  }
  if (!document.is_object()) {
    if (error) *error = "is not a JSON object";
    return std::nullopt;
  }
  if (dropped) dropped->insert(dropped->end(), duplicates.begin(), duplicates.end());
  return document;
}

Reader::Reader(const Json& object, DroppedMembers* dropped, std::string path)
    : _object(object), _dropped(dropped), _path(std::move(path)) {}

std::string Reader::Path(std::string_view key) const {
  return _path.empty() ? std::string(key) : _path + "." + std::string(key);
}

void Reader::DropPath(std::string path, std::string_view why) {
  Platform::Log::Warning("Save data: member \"", path, "\" ", why, "; it is dropped");
  if (_dropped) _dropped->push_back({std::move(path), std::string(why)});
}

bool Reader::Drop(std::string_view key, std::string_view why) {
  DropPath(Path(key), why);
  return false;
}

const Json* Reader::Member(std::string_view key) {
  auto it = _object.find(key);
  if (it == _object.end()) return nullptr;
  if (it->is_null()) {
    Drop(key, "is null");
    return nullptr;
  }
  return &*it;
}

template <typename T, typename Convert, typename Name>
bool Reader::ReadSlots(std::string_view key, std::array<T, 3>& field, Convert convert, Name name, const char* expected) {
  const Json* v = Member(key);
  if (!v) return false;
  if (!v->is_array()) return Drop(key, "is " + TypeName(*v) + ", not an array");
  std::array<T, 3> slots = field;
  for (std::size_t i = 0; i < slots.size() && i < v->size(); ++i)
    if (!convert((*v)[i], slots[i]))
      return Drop(key, "has element " + std::to_string(i) + " that is " + name((*v)[i]) + ", not " + expected);
  if (v->size() > slots.size())
    DropPath(Path(key) + "[" + std::to_string(slots.size()) + "...]", "is past the last slot");
  field = slots;
  return true;
}

bool Reader::ReadBool(std::string_view key, bool& field) {
  const Json* v = Member(key);
  if (!v) return false;
  if (!v->is_boolean()) return Drop(key, "is " + TypeName(*v) + ", not a boolean");
  field = v->get<bool>();
  return true;
}

bool Reader::ReadInt(std::string_view key, int& field) {
  const Json* v = Member(key);
  if (!v) return false;
  if (!IntValue(*v, field)) return Drop(key, "is " + NotAnIntName(*v) + ", not a 32-bit integer");
  return true;
}

bool Reader::ReadFloat(std::string_view key, float& field) {
  const Json* v = Member(key);
  if (!v) return false;
  if (!FloatValue(*v, field)) return Drop(key, "is " + NotAFloatName(*v) + ", not a 32-bit float");
  return true;
}

bool Reader::ReadString(std::string_view key, std::string& field) {
  const Json* v = Member(key);
  if (!v) return false;
  if (!v->is_string()) return Drop(key, "is " + TypeName(*v) + ", not a string");
  field = v->get<std::string>();
  return true;
}

bool Reader::ReadStringList(std::string_view key, std::vector<std::string>& field) {
  const Json* v = Member(key);
  if (!v) return false;
  if (!v->is_array()) return Drop(key, "is " + TypeName(*v) + ", not an array of strings");
  std::vector<std::string> list;
  list.reserve(v->size());
  for (std::size_t i = 0; i < v->size(); ++i) {
    const Json& item = (*v)[i];
    if (!item.is_string()) {
      DropPath(Path(key) + "[" + std::to_string(i) + "]", "is " + TypeName(item) + ", not a string");
      continue;
    }
    list.push_back(item.get<std::string>());
  }
  field = std::move(list);
  return true;
}

bool Reader::ReadIntSlots(std::string_view key, std::array<int, 3>& field) {
  return ReadSlots(key, field, IntValue, NotAnIntName, "a 32-bit integer");
}

bool Reader::ReadFloatSlots(std::string_view key, std::array<float, 3>& field) {
  return ReadSlots(key, field, FloatValue, NotAFloatName, "a 32-bit float");
}

}  // namespace Kovo::JsonFields
