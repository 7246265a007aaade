#pragma once
// A parsed JSON document ("json" content): its name (the key) and its value, keys in document order.
#include <string>

#include <nlohmann/json.hpp>

namespace Platform {

class JsonAsset {
 public:
  JsonAsset(std::string name, nlohmann::ordered_json value) : _name(std::move(name)), _value(std::move(value)) {}
  const std::string& name() const { return _name; }
  const nlohmann::ordered_json& value() const { return _value; }

 private:
  std::string _name;
  nlohmann::ordered_json _value;
};

}  // namespace Platform
