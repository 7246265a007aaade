/*
 * Checks how the application names the user's language: first the parsing of one locale name, then
 * the choice among the environment's locale variables and a language set by hand. The second test
 * swaps the process environment through LocaleEnvironment, which clears and sets the variables
 * when made and restores them when destroyed, so each case sees only its own.
 */
#include "platform/core/application.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace Platform {
namespace {

TEST(Application, ALocaleNameGivesTheLanguageItIsIn) {
  // An underscore, hyphen, dot or at sign may end the language code, and case is ignored. A
  // three-letter code such as fil is not cut to its first two letters.
  const std::pair<const char*, const char*> cases[] = {
      {"es_ES.UTF-8", "Spanish"}, {"es", "Spanish"},          {"ja_JP.UTF-8", "Japanese"}, {"pt-BR", "Portuguese"},
      {"ru_RU@euro", "Russian"},  {"DE_de", "German"},        {"fr.UTF-8", "French"},      {"it_IT", "Italian"},
      {"en_GB", "English"},       {"fil_PH", "Unknown"},      {"", "Unknown"},             {"C", "Unknown"},
      {"POSIX", "Unknown"},       {"e", "Unknown"},           {"\xff\xfe", "Unknown"}};
  for (const auto& [locale, language] : cases) EXPECT_EQ(Application::LanguageOfLocale(locale), language) << locale;
}

// Sets the locale variables of the environment for a test and puts back what was there.
class LocaleEnvironment {
 public:
  explicit LocaleEnvironment(const std::map<std::string, std::string>& values) {
    for (const char* name : kNames) {
      const char* was = std::getenv(name);
      // Copied, since unsetenv can invalidate the pointer; nullopt keeps an unset variable apart
      // from an empty one.
      _saved[name] = was ? std::optional<std::string>(was) : std::nullopt;
      unsetenv(name);
    }
    for (const auto& [name, value] : values) setenv(name.c_str(), value.c_str(), 1);
  }
  ~LocaleEnvironment() {
    // Only the names in kNames are restored, so the values given must use no others.
    for (const auto& [name, value] : _saved) value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
  }

 private:
  static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  std::map<std::string, std::optional<std::string>> _saved;
};

TEST(Application, TheDeviceLanguageIsTheDesktopsPreferredLocaleThenTheMessagesLocale) {
  struct Case {
    std::map<std::string, std::string> environment;
    const char* language;
  };
  // In ru:en the first entry wins, ahead of LANG.
  const Case cases[] = {
      {{{"LANG", "es_ES.UTF-8"}}, "Spanish"},
      {{{"LANG", "ja_JP.UTF-8"}}, "Japanese"},
      {{{"LANGUAGE", "ru:en"}, {"LANG", "C.UTF-8"}}, "Russian"},
      // The "C" locale names no language: the messages locale decides.
      {{{"LANG", "C"}, {"LC_MESSAGES", "de_DE.UTF-8"}}, "German"},
      {{{"LANG", "POSIX"}, {"LC_ALL", "it_IT.UTF-8"}}, "Italian"},
      {{}, "English"},
  };
  Application::SetSystemLanguage("");
  for (const Case& c : cases) {
    // Lives for one round of the loop, so the variables are restored before the next case saves
    // them again.
    LocaleEnvironment environment(c.environment);
    EXPECT_EQ(Application::SystemLanguage(), c.language) << testing::PrintToString(c.environment);
  }
  Application::SetSystemLanguage("French");
  EXPECT_EQ(Application::SystemLanguage(), "French");
  Application::SetSystemLanguage("");
}

}  // namespace
}  // namespace Platform
