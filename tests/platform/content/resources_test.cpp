/*
 * Tests finding and loading files straight from the resources folder inside the content folder, by
 * path and type instead of catalogue key. Start must come before the lookups, since it tells the
 * content system which content folder to use. Load gives its object at once, with no frames to
 * pump, and null when nothing fits.
 */
#include "platform/content/resources.h"

#include <gtest/gtest.h>

#include "platform/content/content_file.h"
#include "platform/content/template_asset.h"
#include "platform/content/text_asset.h"
#include "platform/core/game_object.h"
#include "platform/core/templates.h"
#include "tests/platform/content/content_fixture.h"

namespace Platform {
namespace {

using KovoTest::ContentFixture;
namespace fs = std::filesystem;

class ResourcesTest : public ContentFixture {};

TEST_F(ResourcesTest, FindsFilesByPathWithoutExtension) {
  KovoTest::WriteBytes(contentDir / "resources/gold/note_1.png", "PNG");
  KovoTest::WriteBytes(contentDir / "resources/Lang/en.json", R"({"items":[]})");
  KovoTest::WriteBytes(contentDir / "resources/Sounds/click.wav", "RIFF");
  KovoTest::WriteBytes(contentDir / "resources/misc/data.xyz", "?");
  // Sits two levels above the resources folder, exactly where "../../secret" leads. The file
  // exists, so the empty result below shows that paths leaving the folder are refused.
  KovoTest::WriteBytes(root / "secret.txt", "outside");
  Start();
  const fs::path res = contentDir / "resources";
  EXPECT_EQ(Resources::Resolve("gold/note_1", "texture"), (res / "gold/note_1.png").string());
  EXPECT_EQ(Resources::Resolve("gold/note_1.png", "texture"), (res / "gold/note_1.png").string());
  EXPECT_EQ(Resources::Resolve("Lang/en", "json"), (res / "Lang/en.json").string());
  EXPECT_EQ(Resources::Resolve("Sounds/click", "audio"), (res / "Sounds/click.wav").string());
  // A type with no known extensions takes a file with any extension.
  EXPECT_EQ(Resources::Resolve("misc/data", "whatever"), (res / "misc/data.xyz").string());
  EXPECT_EQ(Resources::Resolve("gold/note_9", "texture"), "");
  EXPECT_EQ(Resources::Resolve("../../secret", "text"), "");
  EXPECT_EQ(Resources::Resolve("/etc/passwd", "text"), "");
}

TEST_F(ResourcesTest, LoadsThroughTheTypesLoaderAndBuildsTemplates) {
  // The contents needn't be valid JSON, because the file is loaded as "text", a type that accepts
  // the .json extension.
  KovoTest::WriteBytes(contentDir / "resources/Lang/fr.json", "bonjour");
  Templates::Register("Banner", [](Transform* parent) -> GameObject& { return GameObject::Create("Banner", parent); });
  Start();
  auto text = Resources::Load<TextAsset>("Lang/fr", "text");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), "bonjour");
  // A type without a loader gives the file; a known type never takes a file of another type's extension.
  auto file = Resources::Load<ContentFile>("Lang/fr", "shader");
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->path, (contentDir / "resources/Lang/fr.json").string());
  EXPECT_FALSE(Resources::Load("Lang/fr", "texture"));
  auto banner = Resources::Load<TemplateAsset>("Banner", "template");
  ASSERT_NE(banner, nullptr);
  EXPECT_NE(banner->Instantiate(), nullptr);
  EXPECT_FALSE(Resources::Load("Nothing", "template"));
  EXPECT_FALSE(Resources::Load("Lang/xx", "text"));
}

}  // namespace
}  // namespace Platform
