/*
 * Chooses one language when the component wakes, loads its texts into a table and answers lookups
 * from it. Awake claims the shared instance, picks a code and calls LoadLanguage, which finds the
 * file and passes its text to LoadLocalizedText to refill the table. The chosen code is stored
 * only after any fallback, and it also steers the paths built by Format and the fonts swapped by
 * SetFont. Code that runs before Awake or after OnDestroy finds no instance.
 */
#include "localization/localization_manager.h"

#include <array>
#include <utility>

#include "localization/localization_data.h"
#include "platform/content/resources.h"
#include "platform/content/text_asset.h"
#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/rich_label.h"

namespace Kovo {
namespace {

using Platform::Log;

constexpr std::array<std::string_view, 7> kSupported = {"en", "fr", "de", "it", "pt", "ru", "es"};

// The name a language file goes by: its file name without folder and extension, so that a folder name
// ("resources" holds "es") never decides which language a file is.
std::string_view FileStem(std::string_view name) {
  // "lang/fr.json" becomes "fr"; a name without a dot is kept whole, since substr then runs to the
  // end.
  if (const size_t slash = name.find_last_of('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
  return name.substr(0, name.find('.'));
}

}  // namespace

std::string LocalizationManager::CodeOfLanguage(std::string_view languageName) {
  static constexpr std::pair<std::string_view, std::string_view> kCodes[] = {
      {"French", "fr"}, {"German", "de"}, {"Italian", "it"}, {"Portuguese", "pt"}, {"Russian", "ru"}, {"Spanish", "es"}};
  // The match is exact, case included; English and any language not listed get the default code.
  for (const auto& [name, code] : kCodes)
    if (languageName == name) return std::string(code);
  return std::string(kDefaultLanguage);
}

std::span<const std::string_view> LocalizationManager::SupportedLanguages() { return kSupported; }

std::vector<std::shared_ptr<const Platform::TextAsset>> LocalizationManager::ShippedLanguageFiles() {
  std::vector<std::shared_ptr<const Platform::TextAsset>> files;
  // A file that fails to load leaves no gap, so positions in the result need not match those in
  // kSupported.
  for (std::string_view code : kSupported) {
    // Resources::Load logs a file that is missing or unreadable.
    if (auto file = Platform::Resources::Load<Platform::TextAsset>("lang/" + std::string(code), "text"))
      files.push_back(std::move(file));
  }
  return files;
}

void LocalizationManager::Awake() {
  // A second manager leaves before it loads anything, so the first one's table and language stay
  // in use.
  if (instance && instance != this) {
    Log::Info("LocalizationManager: an instance already exists; removing the duplicate on ", gameObject().Name());
    Platform::GameObject::Destroy(&gameObject());
    return;
  }
  instance = this;
  Platform::GameObject::DontDestroyOnLoad(&gameObject());

  std::string code;
  // A forced code is not checked against the supported list; one without a file ends in the
  // English fallback below.
  if (m_ForceLang && !m_LangTest.empty()) {
    code = m_LangTest;
  } else {
    if (m_ForceLang) Log::Warning("LocalizationManager: the forced language is empty; the device language is used");
    code = CodeOfLanguage(Platform::Application::SystemLanguage());
  }
  // Without a readable file for the chosen language the game speaks English rather than showing no text.
  if (!LoadLanguage(code) && code != kDefaultLanguage) {
    Log::Error("LocalizationManager: falling back to \"", kDefaultLanguage, "\" instead of \"", code, "\"");
    // The code changes only when English did load. If both fail, the table is empty and each
    // lookup gives the missing text, while currentLanguage still holds the code first chosen.
    if (LoadLanguage(std::string(kDefaultLanguage))) code = kDefaultLanguage;
  }
  currentLanguage = code;
  Log::Info("Language: ", currentLanguage, " (", localizedText.size(), " texts)");
}

void LocalizationManager::OnDestroy() {
  // A duplicate removed in Awake also ends here, and the comparison keeps it from clearing the
  // instance that stays.
  if (instance == this) instance = nullptr;
}

// The code may stand anywhere in the file's stem, so "fr" finds "texts_fr.json" as well as
// "fr.json". The first match in the order of m_JsonLang wins, and the returned pointer stays owned
// by that list.
const Platform::TextAsset* LocalizationManager::FileFor(std::string_view code) const {
  for (const auto& file : m_JsonLang)
    if (file && FileStem(file->name()).find(code) != std::string_view::npos) return file.get();
  return nullptr;
}

bool LocalizationManager::LoadLanguage(const std::string& code) {
  const Platform::TextAsset* file = FileFor(code);
  if (!file) {
    Log::Error("LocalizationManager: no language file for \"", code, "\"");
    // Emptied here too, so that no texts of an earlier language remain when the new one has no
    // file.
    localizedText.clear();
    return false;
  }
  if (LoadLocalizedText(file->text())) return true;
  Log::Error("LocalizationManager: the language file ", file->name(), " could not be read");
  return false;
}

bool LocalizationManager::LoadLocalizedText(std::string_view json) {
  localizedText.clear();
  std::string error;
  std::vector<std::string> skipped;
  auto data = LocalizationData::Read(json, &error, &skipped);
  for (const std::string& why : skipped) Log::Warning("Language file: ", why, "; left out");
  if (!data) {
    Log::Error("Language file: ", error);
    return false;
  }
  for (LocalizationItem& item : data->items) {
    // try_emplace keeps the entry already there, so of two entries with the same key the first in
    // the file counts and the later one is only logged.
    auto [at, added] = localizedText.try_emplace(std::move(item.key), std::move(item.value));
    if (!added) Log::Error("KeyRepetida: ", at->first);
  }
  return true;
}

std::string LocalizationManager::GetLocalizedValue(std::string_view key) const {
  if (auto it = localizedText.find(key); it != localizedText.end()) return it->second;
  Log::Warning("No text for the key \"", key, "\" in \"", currentLanguage, "\"");
  return missingTextString;
}

std::string LocalizationManager::Format(std::string_view path) {
  std::string out(path);
  if (!instance || instance->currentLanguage.empty()) return out;
  const std::string& code = instance->currentLanguage;
  // The search resumes behind the inserted code, so inserted text is never searched again and the
  // loop ends.
  for (size_t at = out.find(LangKey); at != std::string::npos; at = out.find(LangKey, at + code.size()))
    out.replace(at, LangKey.size(), code);
  return out;
}

void LocalizationManager::SetFont(Platform::RichLabel& label) const {
  const auto& font = label.GetFont();
  if (!font) return;
  for (const FontData& data : m_FontData) {
    // Several entries may name the same language; they are searched in turn until one lists the
    // label's font.
    if (data.lang != currentLanguage) continue;
    for (const FontSetting& setting : data.fontSettings) {
      if (!setting.fontOriginal || setting.fontOriginal->Name() != font->Name()) continue;
      // The label keeps both its font and its material in this case, and no later setting is
      // tried.
      if (!setting.fontReplaced) {
        Log::Warning("LocalizationManager: the replacement of the font ", font->Name(), " in \"", currentLanguage,
                     "\" names no font");
        return;
      }
      // Copied before SetFont, so that the lookup below uses the material the label had with its
      // original font, whatever the font change does to it.
      const std::string material = label.Material().name;
      label.SetFont(setting.fontReplaced);
      for (const MaterialSetting& m : setting.materials) {
        if (m.materialOriginal.name == material) {
          label.SetMaterial(m.materialReplaced);
          return;
        }
      }
      // No replacement of this material is listed: its outline and shadow dress the new font as they did the old.
      return;
    }
  }
}

}  // namespace Kovo
