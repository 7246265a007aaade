#pragma once
// The language of the run and its text table. A long-lived component: the first instance chooses the
// language once, from the device language or the forced test language, loads that language's file and
// survives scene changes; a later instance removes its own object. It answers text lookups by key, puts the
// language code into content paths ("{lang}") and swaps the fonts of rich labels per language.
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "localization/font_data.h"
#include "platform/core/component.h"

namespace Platform {
class RichLabel;
class TextAsset;
}  // namespace Platform

namespace Kovo {

class LocalizationManager : public Platform::Component {
 public:
  // Placeholder for the language code in content paths.
  static constexpr std::string_view LangKey = "{lang}";
  // The answer for a key the table lacks.
  static constexpr std::string_view kMissingText = "Localized text not found";
  // The language every other one falls back to.
  static constexpr std::string_view kDefaultLanguage = "en";

  // The live instance, or nullptr before the first one wakes and after it is destroyed.
  static LocalizationManager* Instance() { return instance; }

  // Scene values, set before the component wakes: one language file per language (the first whose name
  // holds the chosen code is read), the font replacements, and the test switch that ignores the device
  // language for m_LangTest.
  std::vector<std::shared_ptr<const Platform::TextAsset>> m_JsonLang;
  std::vector<FontData> m_FontData;
  std::string m_LangTest{kDefaultLanguage};
  bool m_ForceLang = false;
  std::string missingTextString{kMissingText};

  // The text of `key` in the chosen language, or missingTextString when the table lacks it.
  std::string GetLocalizedValue(std::string_view key) const;
  // `path` with every "{lang}" replaced by the chosen language code; unchanged while no language is chosen.
  static std::string Format(std::string_view path);
  // The chosen language code; empty before the instance wakes.
  const std::string& GetLanguage() const { return currentLanguage; }
  // Gives a rich label the font (and material) m_FontData lists for its font in the chosen language; a
  // label whose font has no entry stays as it is.
  void SetFont(Platform::RichLabel& label) const;
  // Makes a new table of a language file's entries in file order; a key met again is logged ("KeyRepetida: "
  // and the key) and skipped, so the first one counts. False (logged) when the text is no language file: the
  // table is then empty.
  bool LoadLocalizedText(std::string_view json);

  // The code of a device language as Platform::Application names it: "French" gives "fr", "German" "de",
  // "Italian" "it", "Portuguese" "pt", "Russian" "ru", "Spanish" "es", any other "en".
  static std::string CodeOfLanguage(std::string_view languageName);
  // The codes of the languages the game ships, English first.
  static std::span<const std::string_view> SupportedLanguages();
  // The shipped language files, the built-in resources "lang/<code>" of every supported code. A file that
  // is missing is logged and left out.
  static std::vector<std::shared_ptr<const Platform::TextAsset>> ShippedLanguageFiles();

  // Whether the table holds a key, and how many keys it holds.
  bool HasKey(std::string_view key) const { return localizedText.find(key) != localizedText.end(); }
  std::size_t KeyCount() const { return localizedText.size(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // The first language file whose name holds `code`, or null.
  const Platform::TextAsset* FileFor(std::string_view code) const;
  // Reads the file of `code`; false when there is none or it is no language file.
  bool LoadLanguage(const std::string& code);

  static inline LocalizationManager* instance = nullptr;
  std::map<std::string, std::string, std::less<>> localizedText;
  std::string currentLanguage;
};

}  // namespace Kovo
