#pragma once
// Reading the members of the stored records. A member that is absent keeps the record's
// default; one of the wrong type keeps it too and is logged, so one odd value never costs the whole file.
#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace Kovo::JsonFields {

using Json = nlohmann::json;

// Each Read* returns true when the member was present and taken.
bool ReadBool(const Json& object, std::string_view key, bool& field);
bool ReadInt(const Json& object, std::string_view key, int& field);
bool ReadFloat(const Json& object, std::string_view key, float& field);
bool ReadString(const Json& object, std::string_view key, std::string& field);
bool ReadStringList(const Json& object, std::string_view key, std::vector<std::string>& field);
// Fills the slots from the array's first elements; slots beyond the array keep their value.
bool ReadIntSlots(const Json& object, std::string_view key, std::array<int, 3>& field);
bool ReadFloatSlots(const Json& object, std::string_view key, std::array<float, 3>& field);

}  // namespace Kovo::JsonFields
