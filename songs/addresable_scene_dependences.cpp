/*
 * Turns a JSON text into a list of scenes with their content keys and answers lookups by scene
 * name. FromJson is strict and throws at the first malformed part, while LoadShipped wraps it and
 * turns a failure into a logged, empty list. A caller of LoadShipped therefore gets either the
 * whole list or none of it.
 */
#include "songs/addresable_scene_dependences.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/content/resources.h"
#include "platform/content/text_asset.h"
#include "platform/core/log.h"

namespace Kovo {

// The result points into m_scenes, so it holds only until that list is changed or destroyed.
const AddresableSceneDependences::Entry* AddresableSceneDependences::GetSceneDependences(std::string_view sceneName) const {
  auto same = [&](const std::string& name) {
    // The lengths are compared first because std::equal takes its range from the first string
    // alone and would otherwise read past a shorter second one.
    return name.size() == sceneName.size() &&
           std::equal(name.begin(), name.end(), sceneName.begin(), [](unsigned char a, unsigned char b) {
             // The characters arrive as unsigned char because std::tolower is undefined for
             // negative values other than EOF.
             return std::tolower(a) == std::tolower(b);
           });
  };
  for (const Entry& entry : m_scenes)
    if (same(entry.m_scene)) return &entry;
  return nullptr;
}

AddresableSceneDependences AddresableSceneDependences::FromJson(std::string_view json) {
  // With exceptions turned off, broken JSON yields a discarded value, which is not an object and
  // so fails the next check with the same error.
  auto doc = nlohmann::json::parse(json, nullptr, false);
  if (!doc.is_object() || !doc.contains("m_scenes") || !doc["m_scenes"].is_array())
    throw std::runtime_error("scene dependences must be {\"m_scenes\": [...]}");
  AddresableSceneDependences result;
  for (const auto& item : doc["m_scenes"]) {
    if (!item.is_object() || !item.contains("m_scene") || !item["m_scene"].is_string())
      throw std::runtime_error("every scene dependences entry needs \"m_scene\" (a string)");
    Entry entry;
    entry.m_scene = item["m_scene"].get<std::string>();
    // An entry without "m_paths" is valid and simply has no dependencies.
    if (item.contains("m_paths")) {
      if (!item["m_paths"].is_array()) throw std::runtime_error("\"m_paths\" of " + entry.m_scene + " must be an array");
      for (const auto& path : item["m_paths"]) {
        if (!path.is_string()) throw std::runtime_error("\"m_paths\" of " + entry.m_scene + " must hold strings");
        entry.m_paths.push_back(path.get<std::string>());
      }
    }
    result.m_scenes.push_back(std::move(entry));
  }
  return result;
}

AddresableSceneDependences AddresableSceneDependences::LoadShipped() {
  auto text = Platform::Resources::Load<Platform::TextAsset>("SceneDependences", "text");
  if (!text) {
    Platform::Log::Warning("No scene dependences shipped: scenes load without content dependencies");
    return {};
  }
  try {
    return FromJson(text->text());
  } catch (const std::exception& e) {
    Platform::Log::Error("Scene dependences unreadable (", e.what(), "): scenes load without content dependencies");
    return {};
  }
}

}  // namespace Kovo
