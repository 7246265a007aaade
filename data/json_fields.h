#pragma once
// Reading the members of the stored records. A member that is absent keeps the record's default; one that
// is present but cannot be taken (null, the wrong type, a number out of its field's range, a member given
// twice) keeps it too, and is logged and noted by name, so one odd value never costs the whole file and the
// caller knows the file held more than the record now does.
#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Kovo::JsonFields {

using Json = nlohmann::json;

// One value of a stored text that did not make it into the record.
struct DroppedMember {
  std::string member;  // its path in the text: "coins", "songsInfo[2].score"
  std::string why;
  bool operator==(const DroppedMember&) const = default;
};
using DroppedMembers = std::vector<DroppedMember>;

// Parses a text that must hold one JSON object. A key given twice in one object is noted in `dropped` (the
// last value is the one read, as JSON readers commonly do). Nothing, with the reason, for any other text.
std::optional<Json> ParseObject(std::string_view text, DroppedMembers* dropped, std::string* error = nullptr);

// Reads the members of one stored object; each Read* returns true when the member was present and taken.
class Reader {
 public:
  // `path` names the object in messages ("" for the top level, "songsInfo[2]"); `dropped` may be null, when
  // a drop is only logged.
  explicit Reader(const Json& object, DroppedMembers* dropped = nullptr, std::string path = {});

  bool ReadBool(std::string_view key, bool& field);
  // 32-bit integers: floats, even whole ones, and integers past the range are refused.
  bool ReadInt(std::string_view key, int& field);
  // Finite numbers within the 32-bit float range.
  bool ReadFloat(std::string_view key, float& field);
  bool ReadString(std::string_view key, std::string& field);
  // Elements that are not strings are dropped one by one; the others are kept.
  bool ReadStringList(std::string_view key, std::vector<std::string>& field);
  // Fills the slots from the array's first elements; slots beyond the array keep their value. One bad
  // element drops the whole array; elements past the slots are dropped.
  bool ReadIntSlots(std::string_view key, std::array<int, 3>& field);
  bool ReadFloatSlots(std::string_view key, std::array<float, 3>& field);

  // The array member `key`, each element read by Record::FromJson (elements that are not objects are
  // dropped one by one).
  template <typename Record>
  bool ReadRecordList(std::string_view key, std::vector<Record>& field) {
    const Json* v = Member(key);
    if (!v) return false;
    if (!v->is_array()) return Drop(key, "is not an array");
    std::vector<Record> list;
    list.reserve(v->size());
    for (std::size_t i = 0; i < v->size(); ++i) {
      const std::string element = Path(key) + "[" + std::to_string(i) + "]";
      if (!(*v)[i].is_object()) {
        DropPath(element, "is not an object");
        continue;
      }
      list.push_back(Record::FromJson((*v)[i], _dropped, element));
    }
    field = std::move(list);
    return true;
  }

 private:
  // The member, or null when it is absent or null (a null is dropped).
  const Json* Member(std::string_view key);
  std::string Path(std::string_view key) const;
  // Logs and notes a member that keeps its default; returns false for the Read* that gives up.
  bool Drop(std::string_view key, std::string_view why);
  void DropPath(std::string path, std::string_view why);
  template <typename T, typename Convert, typename Name>
  bool ReadSlots(std::string_view key, std::array<T, 3>& field, Convert convert, Name name, const char* expected);

  const Json& _object;
  DroppedMembers* _dropped;
  std::string _path;
};

}  // namespace Kovo::JsonFields
