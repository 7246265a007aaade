/*
 * Drives the localization manager from the choice of a language to the text and font a label ends
 * up with. Tests that need a manager make one with SpeakFrom and then ask it directly, through
 * GameTexts, or through a label component that takes its text when the world runs a frame. The
 * manager is also reachable through the static Instance, and only the first one in a world stays,
 * so a test that needs several opens a new world for each. Device language, log listener and log
 * echo are shared by all tests, and the fixture puts them back.
 */
#include "localization/localization_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "localization/game_texts.h"
#include "localization/localized_rich_text.h"
#include "localization/localized_text.h"
#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rich_label.h"
#include "tests/localization/language_sandbox.h"

namespace Kovo::Testing {
namespace {

using Platform::GameObject;

// A language file of one entry per language: its "Hello" in that language.
std::vector<std::pair<std::string, std::string>> Greetings() {
  // The greeting differs in each file, so the text that comes back tells which file was read.
  return {{"lang/en", R"({"items": [{"key": "Hello", "value": "Hello"}]})"},
          {"lang/fr", R"({"items": [{"key": "Hello", "value": "Bonjour"}]})"},
          {"lang/de", R"({"items": [{"key": "Hello", "value": "Hallo"}]})"},
          {"lang/it", R"({"items": [{"key": "Hello", "value": "Ciao"}]})"},
          {"lang/pt", R"({"items": [{"key": "Hello", "value": "Olá"}]})"},
          {"lang/ru", R"({"items": [{"key": "Hello", "value": "Привет"}]})"},
          {"lang/es", R"({"items": [{"key": "Hello", "value": "Hola"}]})"}};
}

class LocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Platform::Log::SetEchoToStderr(false);
    Platform::Log::SetListener([this](Platform::LogLevel level, std::string_view line) {
      if (level >= Platform::LogLevel::Error) errors.emplace_back(line);
    });
  }
  void TearDown() override {
    // Set through a static call, so one test's device language would otherwise carry over into the
    // next.
    Platform::Application::SetSystemLanguage("");
    // Comes off before the members are destroyed: the listener writes to errors, which goes before
    // the world does.
    Platform::Log::SetListener(nullptr);
    Platform::Log::SetEchoToStderr(true);
  }

  Platform::World world;
  std::vector<std::string> errors;
};

TEST_F(LocalizationTest, TheDeviceLanguageChoosesTheFileAndAnyOtherLanguageIsEnglish) {
  struct Case {
    const char* device;
    const char* code;
    const char* hello;
  };
  const Case cases[] = {{"Spanish", "es", "Hola"},    {"Japanese", "en", "Hello"}, {"French", "fr", "Bonjour"},
                        {"German", "de", "Hallo"},    {"Italian", "it", "Ciao"},   {"Portuguese", "pt", "Olá"},
                        {"Russian", "ru", "Привет"}, {"English", "en", "Hello"},  {"Unknown", "en", "Hello"}};
  for (const Case& c : cases) {
    // A world for each case, because a second manager in the same world would remove itself and
    // leave the first language in force.
    Platform::World run;
    // Has to come before the manager is made: the checks below read the chosen language without
    // running a frame.
    Platform::Application::SetSystemLanguage(c.device);
    LocalizationManager& manager = SpeakFrom("", Greetings());
    EXPECT_EQ(manager.GetLanguage(), c.code) << c.device;
    EXPECT_EQ(manager.GetLocalizedValue("Hello"), c.hello) << c.device;
  }
  // The fixture's own world is still alive here, but no manager was made in it.
  EXPECT_EQ(LocalizationManager::Instance(), nullptr) << "each manager went with its world";
}

TEST_F(LocalizationTest, TheTestSwitchIgnoresTheDeviceLanguage) {
  Platform::Application::SetSystemLanguage("German");
  LocalizationManager& manager = SpeakFrom("ru", Greetings());
  EXPECT_EQ(manager.GetLanguage(), "ru");
  // GameTexts is given no manager and finds the current one by itself.
  EXPECT_EQ(GameTexts::Get("Hello"), "Привет");
}

TEST_F(LocalizationTest, ADuplicateKeyKeepsItsFirstValueAndIsLogged) {
  LocalizationManager& manager = SpeakFrom("en", {{"lang/en", R"({"items": [
      {"key": "Score", "value": "Score"}, {"key": "Next", "value": "Next"}, {"key": "Score", "value": "Points"},
      {"key": "score", "value": "lower case is another key"}]})"}});
  EXPECT_EQ(manager.GetLocalizedValue("Score"), "Score");
  EXPECT_EQ(manager.GetLocalizedValue("score"), "lower case is another key");
  // Four entries with "Score" twice leave three keys, since "score" counts separately.
  EXPECT_EQ(manager.KeyCount(), 3u);
  // Comparing the whole list also shows that nothing else was logged as an error.
  EXPECT_EQ(errors, std::vector<std::string>{"KeyRepetida: Score"});
  // A new table replaces the old one whole.
  EXPECT_TRUE(manager.LoadLocalizedText(R"({"items": [{"key": "Next", "value": "Suivant"}]})"));
  EXPECT_EQ(manager.GetLocalizedValue("Next"), "Suivant");
  EXPECT_FALSE(manager.HasKey("Score"));
}

TEST_F(LocalizationTest, AnUnknownKeyShowsTheMissingTextAnswer) {
  LocalizationManager& manager = SpeakFrom("fr", Greetings());
  EXPECT_EQ(manager.GetLocalizedValue("NoSuchKey"), "Localized text not found");
  EXPECT_EQ(manager.GetLocalizedValue(""), "Localized text not found");
  EXPECT_EQ(manager.GetLocalizedValue("hello"), "Localized text not found") << "keys are case-sensitive";
}

TEST_F(LocalizationTest, FilesAreChosenByTheirOwnNameNotTheirFolders) {
  // "resources" holds "es", and a file named after two languages counts for the first of the list.
  LocalizationManager& manager = SpeakFrom("es", {{"resources/lang/en.json", R"({"items": [{"key": "Hello", "value": "Hello"}]})"},
                                                  {"resources/lang/es.json", R"({"items": [{"key": "Hello", "value": "Hola"}]})"},
                                                  {"resources/lang/es_old.json", R"({"items": [{"key": "Hello", "value": "Buenas"}]})"}});
  // The English file is first in the list and its path contains "es" inside "resources", so
  // matching the whole path would answer "Hello". "Buenas" would mean that a later match had
  // replaced the first.
  EXPECT_EQ(manager.GetLocalizedValue("Hello"), "Hola");
}

TEST_F(LocalizationTest, WithoutAReadableFileForTheLanguageTheGameSpeaksEnglish) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;
    const char* language;
    const char* hello;
  };
  const std::string english = R"({"items": [{"key": "Hello", "value": "Hello"}]})";
  // The Italian file is absent, cut off in the middle, or without an "items" array, and each time
  // English takes over. In the last case there is no English file either, so the language stays
  // "it" and lookups give the missing-text answer.
  const Case cases[] = {
      {"no file", {{"lang/en", english}}, "en", "Hello"},
      {"not JSON", {{"lang/en", english}, {"lang/it", "{\"items\": [{\"key\": \"Hello\""}}, "en", "Hello"},
      {"no items", {{"lang/en", english}, {"lang/it", R"({"entries": []})"}}, "en", "Hello"},
      {"nothing at all", {}, "it", "Localized text not found"},
  };
  for (const Case& c : cases) {
    Platform::World run;
    // Emptied for each case, so that the check at the end proves this case logged something and
    // not an earlier one.
    errors.clear();
    LocalizationManager& manager = SpeakFrom("it", c.files);
    EXPECT_EQ(manager.GetLanguage(), c.language) << c.name;
    EXPECT_EQ(manager.GetLocalizedValue("Hello"), c.hello) << c.name;
    EXPECT_FALSE(errors.empty()) << c.name << ": the fallback is logged";
  }
}

TEST_F(LocalizationTest, FormatPutsTheLanguageIntoEveryPlaceholderOnceALanguageIsChosen) {
  // Must come before SpeakFrom: Format is static and fills in the language as soon as a manager
  // has chosen one.
  EXPECT_EQ(LocalizationManager::Format("ui/lang/{lang}/combo_good"), "ui/lang/{lang}/combo_good")
      << "no language chosen yet";
  SpeakFrom("de", Greetings());
  EXPECT_EQ(LocalizationManager::Format("ui/coin"), "ui/coin");
  EXPECT_EQ(LocalizationManager::Format("ui/lang/{lang}/title_{lang}.png"), "ui/lang/de/title_de.png");
  // Two placeholders without a gap: the search has to go on right behind the first one.
  EXPECT_EQ(LocalizationManager::Format("{lang}{lang}"), "dede");
  // Without its closing brace this is ordinary text and is copied as it stands.
  EXPECT_EQ(LocalizationManager::Format("{lang"), "{lang");
  EXPECT_EQ(LocalizationManager::Format(""), "");
}

TEST_F(LocalizationTest, ALaterManagerRemovesItselfAndTheFirstOneStays) {
  LocalizationManager& first = SpeakFrom("fr", Greetings());
  // SpeakFrom gives both objects the same name. Renaming the first means that the Find below could
  // only hit the second.
  first.gameObject().SetName("First");
  LocalizationManager& second = SpeakFrom("ru", Greetings());
  // The later manager is marked as destroyed before any frame has run, while the lookup by name is
  // checked after one.
  EXPECT_TRUE(second.gameObject().IsDestroyed());
  world.RunFrame(1.0 / 60);
  EXPECT_EQ(LocalizationManager::Instance(), &first);
  EXPECT_EQ(Platform::GameObject::Find("LocalizationManager"), nullptr);
  EXPECT_EQ(GameTexts::Get("Hello"), "Bonjour");
}

// Labels of two fonts and two materials, and replacement lists that name some of them.
class FontReplacementTest : public LocalizationTest {
 protected:
  // The font paths lead to no file. That is enough here, because the tests compare font pointers
  // and material values and draw nothing.
  std::shared_ptr<Platform::Font> display = Platform::Font::Create("Display", "/nonexistent/display.ttf");
  std::shared_ptr<Platform::Font> cyrillic = Platform::Font::Create("DisplayCyrillic", "/nonexistent/cyr.ttf");
  std::shared_ptr<Platform::Font> cyrillicBold = Platform::Font::Create("DisplayCyrillicBold", "/nonexistent/cyrb.ttf");
  Platform::FontMaterial outline{"Outline", Platform::Color::Black(), 4, {}, {}};
  Platform::FontMaterial outlineCyrillic{"OutlineCyrillic", Platform::Color::Black(), 3, {}, {}};

  // Builds a label with its designed look and attaches the localizing component last. The key is
  // assigned only after AddComponent returns, so callers must run a frame before they check the
  // text or font.
  Platform::RichLabel& Label(std::shared_ptr<Platform::Font> font, const Platform::FontMaterial& material,
                             std::string key = {}, std::string text = "designed") {
    GameObject& object = GameObject::Create("Label");
    object.AddComponent<Platform::RectTransform>();
    auto& label = object.AddComponent<Platform::RichLabel>();
    label.SetFont(std::move(font));
    label.SetMaterial(material);
    label.SetText(text);
    object.AddComponent<LocalizedRichText>().key = std::move(key);
    return label;
  }
  LocalizationManager& Russian() {
    // Lasts to the end of the method, beyond the scope SpeakFrom opens for itself, so m_FontData
    // is filled while this one is still open.
    Platform::World::ConstructionScope scope(world);
    LocalizationManager& manager = SpeakFrom("ru", Greetings());
    // Built to catch wrong picks. The French list names another font for Display, the first
    // Russian entry has no replacement font, and Display is listed twice in Russian, where the
    // earlier entry must win. In each material pair the first is what the label has and the second
    // what it gets.
    manager.m_FontData = {
        {"fr", {{display, cyrillicBold, {}}}},
        {"ru", {{Platform::Font::Default(), nullptr, {}},
                {display, cyrillic, {{outlineCyrillic, outlineCyrillic}, {outline, outlineCyrillic}}},
                {display, cyrillicBold, {}}}},
    };
    return manager;
  }
};

TEST_F(FontReplacementTest, ALabelTakesTheFirstReplacementOfItsFontInTheLanguageWithItsMaterial) {
  Russian();
  Platform::RichLabel& listed = Label(display, outline, "Hello");
  // Appears in no material pair, so only the font of this label can change.
  Platform::FontMaterial plain{"Plain", Platform::Color::White(), 0, {}, {}};
  Platform::RichLabel& otherMaterial = Label(display, plain);
  auto notListed = Platform::Font::Create("Body", "/nonexistent/body.ttf");
  Platform::RichLabel& otherFont = Label(notListed, outline);
  world.RunFrame(1.0 / 60);

  // The Default entry is passed over and the first Display entry matches, giving cyrillic and not
  // cyrillicBold. In its pairs, outline matches the second one and becomes outlineCyrillic.
  EXPECT_EQ(listed.GetFont(), cyrillic);
  EXPECT_EQ(listed.Material().name, "OutlineCyrillic");
  // The width goes from 4 to 3, so the whole material was exchanged and not just its name.
  EXPECT_EQ(listed.Material().outlineWidth, 3);
  EXPECT_EQ(listed.Text(), "Привет");
  // A material without a replacement stays on the new font.
  EXPECT_EQ(otherMaterial.GetFont(), cyrillic);
  EXPECT_EQ(otherMaterial.Material().name, "Plain");
  EXPECT_EQ(otherFont.GetFont(), notListed);
  // This label has the outline material too, but material pairs belong to a font entry. Without a
  // match for the font they are not applied.
  EXPECT_EQ(otherFont.Material().name, "Outline");
}

TEST_F(FontReplacementTest, AnEmptyKeyKeepsTheDesignedTextButStillGetsTheFont) {
  Russian();
  Platform::RichLabel& label = Label(display, outline, "", "Kovo");
  world.RunFrame(1.0 / 60);
  // The empty key is not looked up for display, or the label would show the missing-text answer.
  EXPECT_EQ(label.Text(), "Kovo");
  EXPECT_EQ(label.GetFont(), cyrillic);
}

TEST_F(FontReplacementTest, AReplacementThatNamesNoFontChangesNothing) {
  Russian();
  Platform::RichLabel& label = Label(Platform::Font::Default(), outline, "Hello");
  world.RunFrame(1.0 / 60);
  // The matching entry holds a null font, which leaves the label's own font in place instead of
  // clearing it. The text is translated all the same.
  EXPECT_EQ(label.GetFont(), Platform::Font::Default());
  EXPECT_EQ(label.Text(), "Привет");
}

TEST_F(LocalizationTest, APlainLabelShowsItsKeysTextWhenItStarts) {
  SpeakFrom("pt", Greetings());
  GameObject& object = GameObject::Create("Label");
  object.AddComponent<Platform::RectTransform>();
  auto& label = object.AddComponent<Platform::Label>();
  label.SetText("designed");
  // The component looks up the key when it starts, in the first frame, so setting it right after
  // AddComponent is early enough.
  object.AddComponent<LocalizedText>().key = "Hello";
  EXPECT_EQ(label.Text(), "designed") << "not before it starts";
  world.RunFrame(1.0 / 60);
  EXPECT_EQ(label.Text(), "Olá");
}

// Uses no fixture, so it silences the log itself and turns it back on at the end.
TEST(GameTexts, WithoutAManagerEveryKeyShowsTheMissingTextAnswer) {
  Platform::Log::SetEchoToStderr(false);
  // Guards the premise: a manager left over from an earlier test would answer the lookup.
  ASSERT_EQ(LocalizationManager::Instance(), nullptr);
  EXPECT_EQ(GameTexts::Get(GameTexts::kPaused), "Localized text not found");
  Platform::Log::SetEchoToStderr(true);
}

TEST(GameTexts, FillPutsTheValueIntoEveryPlaceholder) {
  struct Case {
    const char* pattern;
    const char* value;
    const char* filled;
  };
  // Filling "{0}" with "{0}" shows that the inserted value is not searched again, which would
  // never come to an end. An unclosed "{0" is left as it is.
  const Case cases[] = {{"receive {0} coins", "40", "receive 40 coins"},
                        {"no placeholder", "40", "no placeholder"},
                        {"{0} x {0}", "3", "3 x 3"},
                        {"{0", "3", "{0"},
                        {"{0}", "{0}", "{0}"},
                        {"", "3", ""}};
  for (const Case& c : cases) EXPECT_EQ(GameTexts::Fill(c.pattern, c.value), c.filled) << c.pattern;
}

}  // namespace
}  // namespace Kovo::Testing
