#pragma once
// A localization manager for tests, on an object of the current world: speaking a language of the test's
// choice from the language files the build ships (the content folder must be the build's), or from files
// written in the test.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "localization/localization_manager.h"
#include "platform/content/text_asset.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace Kovo::Testing {

// A manager forced to `code` (empty: the device language) over these language files (name, JSON text).
inline LocalizationManager& SpeakFrom(std::string_view code, const std::vector<std::pair<std::string, std::string>>& files) {
  Platform::World::ConstructionScope scope(Platform::World::Current());
  auto& manager = Platform::GameObject::Create("LocalizationManager").AddComponent<LocalizationManager>();
  for (const auto& [name, text] : files) manager.m_JsonLang.push_back(std::make_shared<Platform::TextAsset>(name, text));
  manager.m_ForceLang = !code.empty();
  manager.m_LangTest = std::string(code);
  return manager;
}

// A manager forced to `code` over the shipped language files.
inline LocalizationManager& SpeakShipped(std::string_view code = "en") {
  Platform::World::ConstructionScope scope(Platform::World::Current());
  auto& manager = Platform::GameObject::Create("LocalizationManager").AddComponent<LocalizationManager>();
  manager.m_JsonLang = LocalizationManager::ShippedLanguageFiles();
  manager.m_ForceLang = true;
  manager.m_LangTest = std::string(code);
  return manager;
}

}  // namespace Kovo::Testing
