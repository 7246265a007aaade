/*
 * Checks how pictures are loaded by path, cut with the borders and areas listed in ui/slices.json,
 * shared while held, and reported when something cannot be read. The fixture points the
 * process-wide content system at a temporary folder and collects log lines of warning level and
 * above. A test writes its PNGs and list there before the first lookup that needs them, then
 * compares the returned sprites and areas, and the collected reports. Content settings, the log
 * listener and remembered pictures outlive a single test, so teardown resets them.
 */
#include "platform/render/pictures.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <fstream>
#include <string>
#include <vector>

#include "platform/content/content_system.h"
#include "platform/core/log.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"

namespace Platform {
namespace {

namespace fs = std::filesystem;

class PicturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and test name keep test programs running at the same time out of each other's
    // folders.
    root = fs::temp_directory_path() / ("kovo_pictures_" + std::to_string(::getpid()) + "_" + info->name());
    fs::remove_all(root);
    UseContent(root / "content");
    Log::SetEchoToStderr(false);
    // The listener captures this fixture, so it must be removed before the fixture is destroyed.
    Log::SetListener([this](LogLevel level, std::string_view line) {
      if (level >= LogLevel::Warning) reports.emplace_back(line);
    });
  }
  // The listener goes first, so nothing logged by the later steps reaches this fixture. Clearing
  // the pictures keeps loaded pictures and remembered failures from leaking into the next test.
  void TearDown() override {
    Log::SetListener(nullptr);
    Log::SetEchoToStderr(true);
    ContentSystem::Instance().Configure(ContentSystem::DefaultSettings());
    Pictures::Clear();
    fs::remove_all(root);
  }
  // Can be called again in the middle of a test: later writes and lookups then use the new folder.
  // It does not clear the pictures, so a test calling it twice also checks that the switch alone
  // is enough.
  void UseContent(const fs::path& content) {
    fs::create_directories(content / "resources");
    auto settings = ContentSystem::DefaultSettings();
    settings.contentPath = content.string();
    ContentSystem::Instance().Configure(settings);
    resources = content / "resources";
  }
  void WritePicture(const std::string& path, int width, int height) const {
    fs::create_directories((resources / path).parent_path());
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 200, 100, 50, 255));
    ASSERT_EQ(IMG_SavePNG(surface, (resources / path).string().c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
  }
  void WriteFile(const std::string& path, const std::string& text) const {
    fs::create_directories((resources / path).parent_path());
    // Binary mode keeps the bytes as given, which the broken-file cases rely on. The temporary
    // stream closes at the end of the statement, so the file is complete before the next load.
    std::ofstream(resources / path, std::ios::binary) << text;
  }
  // Reports that name `word`.
  int Reports(const std::string& word) const {
    // Counts lines, not occurrences: a line naming the word twice adds one.
    int n = 0;
    for (const auto& line : reports)
      if (line.find(word) != std::string::npos) ++n;
    return n;
  }

  fs::path root, resources;
  std::vector<std::string> reports;
};

TEST_F(PicturesTest, APictureIsCutOnceWithTheBordersOfTheListAndSharedByItsPath) {
  WritePicture("ui/panel.png", 200, 100);
  WritePicture("ui/icon.png", 64, 32);
  WriteFile("ui/slices.json", R"({"slices": {"ui/panel.png": [10, 20, 30, 40]}})");

  auto panel = Pictures::Load("ui/panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->Name(), "ui/panel");
  EXPECT_EQ(panel->Rect().w, 200);
  EXPECT_EQ(panel->PixelsPerUnit(), 100);
  const SpriteBorder border = panel->Border();  // listed left, top, right, bottom
  EXPECT_EQ(border.left, 10);
  EXPECT_EQ(border.top, 20);
  EXPECT_EQ(border.right, 30);
  EXPECT_EQ(border.bottom, 40);
  // Compares pointers: while the first sprite is held, the same path gives the same object.
  EXPECT_EQ(Pictures::Load("ui/panel"), panel);
  EXPECT_TRUE(Pictures::Load("ui/icon")->Border().IsZero());

  // Another cut is another sprite of the same texture; the kept side holds the world size.
  PictureCut wide;
  wide.pivot = {0.5f, 0};
  wide.pixelsPerUnit = 50;
  wide.keep = PictureCut::Keep::Width;
  wide.referencePixels = 32;
  auto icon = Pictures::Load("ui/icon", wide);
  EXPECT_EQ(icon->GetTexture(), Pictures::Load("ui/icon")->GetTexture());
  EXPECT_EQ(icon->Pivot().y, 0);
  // The icon is 64 pixels wide, yet keeping the width at 32 reference pixels and 50 pixels per
  // unit gives 0.64 units.
  EXPECT_FLOAT_EQ(icon->WorldSize().x, 32 / 50.0f);  // as wide as a 32-pixel picture, whatever its own size
  PictureCut tall = wide;
  tall.keep = PictureCut::Keep::Height;
  tall.referencePixels = 64;
  // The icon is 32 pixels high, but the height is held at 64 / 50 = 1.28 units.
  EXPECT_FLOAT_EQ(Pictures::Load("ui/icon", tall)->WorldSize().y, 64 / 50.0f);
  // The streamed message is evaluated only on failure, so front() is not called on an empty
  // vector.
  EXPECT_TRUE(reports.empty()) << reports.front();
}

// A picture nobody draws any more is released with its scene; asked for again it is read again, as it was.
TEST_F(PicturesTest, APictureNobodyHoldsIsReleasedAndReadAgainWhenAskedFor) {
  WritePicture("ui/panel.png", 64, 64);
  WriteFile("ui/slices.json", R"({"slices": {"ui/panel.png": [4, 4, 4, 4]}})");
  // A weak pointer watches the texture without keeping it alive. It expires at the end of the
  // block only if nothing else still owns the texture.
  std::weak_ptr<Texture> released;
  {
    auto panel = Pictures::Load("ui/panel");
    ASSERT_NE(panel, nullptr);
    released = panel->GetTexture();
  }
  EXPECT_TRUE(released.expired());
  auto again = Pictures::Load("ui/panel");
  ASSERT_NE(again, nullptr);
  // The listed borders apply to the second read too, not just to the first.
  EXPECT_EQ(again->Border().left, 4);
  EXPECT_EQ(again->Rect().w, 64);
  EXPECT_TRUE(reports.empty()) << reports.front();
}

TEST_F(PicturesTest, AMissingOrUnreadablePictureIsReportedOnceWithItsPath) {
  WriteFile("ui/broken.png", "not a picture at all");
  // Three rounds of failing loads must leave one report per path, so a failure has to be
  // remembered.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Pictures::Load("ui/absent"), nullptr);
    EXPECT_EQ(Pictures::Load("ui/broken"), nullptr);
  }
  EXPECT_EQ(Reports("ui/absent"), 1);
  EXPECT_EQ(Reports("ui/broken"), 1);
  // A path that tries to leave the resources folder is no picture either.
  EXPECT_EQ(Pictures::Load("../../etc/passwd"), nullptr);

  // Once the picture is there and the pictures are forgotten, it loads.
  WritePicture("ui/absent.png", 8, 8);
  // The file exists by now, but the remembered failure still answers until the pictures are
  // cleared.
  EXPECT_EQ(Pictures::Load("ui/absent"), nullptr);
  Pictures::Clear();
  EXPECT_NE(Pictures::Load("ui/absent"), nullptr);
  Pictures::Clear();
  EXPECT_EQ(Pictures::Load("ui/broken"), nullptr);
  // Clearing also forgets that the failure was reported, so the same broken file is reported a
  // second time.
  EXPECT_EQ(Reports("ui/broken"), 2);
}

TEST_F(PicturesTest, AnotherContentFolderHasItsOwnPicturesAndList) {
  WritePicture("ui/panel.png", 100, 100);
  WriteFile("ui/slices.json", R"({"slices": {"ui/panel.png": [1, 1, 1, 1]}})");
  auto first = Pictures::Load("ui/panel");
  ASSERT_NE(first, nullptr);
  // The first sprite is still held here, so a cache keyed by path alone would return the 100-pixel
  // picture. The new folder has no list, hence the zero border below.
  UseContent(root / "other");
  WritePicture("ui/panel.png", 50, 50);
  auto second = Pictures::Load("ui/panel");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Rect().w, 50);
  EXPECT_TRUE(second->Border().IsZero());
}

TEST_F(PicturesTest, AreasAreFoundByPathAndByTheFolderPatternsOfTheList) {
  WriteFile("ui/slices.json", R"({"areas": {
      "skins/*/hud.png": {"score": [28, 34, 352, 96]},
      "ui/bar.png": {"fill": [8, 8, 240, 32], "segments": [[1, 2, 3, 4], [5, 6, 7, 8]]}}})");
  EXPECT_EQ(Pictures::Area("ui/bar", "fill"), (PictureArea{8, 8, 240, 32}));
  EXPECT_EQ(Pictures::Area("ui/bar.png", "fill"), (PictureArea{8, 8, 240, 32}));
  EXPECT_EQ(Pictures::Areas("ui/bar", "segments"), (std::vector<PictureArea>{{1, 2, 3, 4}, {5, 6, 7, 8}}));
  EXPECT_EQ(Pictures::Area("skins/gold/hud", "score"), (PictureArea{28, 34, 352, 96}));
  // The pattern itself also works as a path, since its "*" folder matches the "*" in the list.
  EXPECT_EQ(Pictures::Area("skins/*/hud", "score"), (PictureArea{28, 34, 352, 96}));
  EXPECT_FALSE(Pictures::Area("skins/gold/deeper/hud", "score"));  // "*" is one folder
  EXPECT_FALSE(Pictures::Area("ui/bar", "segments"));  // a list is not one area
  EXPECT_TRUE(Pictures::Areas("ui/bar", "fill").empty());
  EXPECT_FALSE(Pictures::Area("ui/bar", "none"));
  EXPECT_FALSE(Pictures::Area("ui/none", "fill"));
  // Asking for an unlisted area or the wrong kind of entry gives an empty answer without a report.
  EXPECT_TRUE(reports.empty()) << reports.front();
}

// Whatever the list holds, nothing throws: a malformed entry is reported and left out, the rest serves.
TEST_F(PicturesTest, AMalformedListOrEntryIsReportedAndLeftOut) {
  WritePicture("ui/good.png", 100, 100);
  WritePicture("ui/bad.png", 100, 100);
  struct Case {
    const char* name;
    std::string list;
    bool goodSliced;
  };
  // goodSliced is false where the list as a whole is unusable, and true where only other entries
  // are bad. The binary case passes its length, 7, to keep the zero byte inside. In the "wider"
  // case each border fits the 100-pixel picture, but left and right together take 120.
  const Case cases[] = {
      {"not JSON", "{\"slices\": [", false},
      {"binary", std::string("\x89PNG\0\xff\xfe", 7), false},
      {"an array", "[1, 2]", false},
      {"slices not an object", R"({"slices": [1, 2, 3, 4]})", false},
      {"text in borders", R"({"slices": {"ui/good.png": [1, 1, 1, 1], "ui/bad.png": ["1", 1, 1, 1]}})", true},
      {"three numbers", R"({"slices": {"ui/good.png": [1, 1, 1, 1], "ui/bad.png": [1, 1, 1]}})", true},
      {"negative", R"({"slices": {"ui/good.png": [1, 1, 1, 1], "ui/bad.png": [1, -1, 1, 1]}})", true},
      {"huge", R"({"slices": {"ui/good.png": [1, 1, 1, 1], "ui/bad.png": [1, 1e300, 1, 1]}})", true},
      {"wider than the picture", R"({"slices": {"ui/good.png": [1, 1, 1, 1], "ui/bad.png": [60, 1, 60, 1]}})", true},
      {"nulls", R"({"slices": {"ui/good.png": [1, 1, 1, 1], "ui/bad.png": null}, "areas": null})", true},
      {"bad areas", R"({"slices": {"ui/good.png": [1, 1, 1, 1]}, "areas": {"ui/bad.png": {"a": [1, 2], "b": [[1, 2, 3, 4], "x"], "c": [0, 0, -5, 5]}, "ui/x.png": 7}})", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing makes the next load read this case's list instead of the previous one, and emptying
    // the reports ties the final count to this case.
    Pictures::Clear();
    reports.clear();
    WriteFile("ui/slices.json", c.list);
    auto good = Pictures::Load("ui/good");
    auto bad = Pictures::Load("ui/bad");
    ASSERT_NE(good, nullptr);
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(!good->Border().IsZero(), c.goodSliced);
    EXPECT_TRUE(bad->Border().IsZero());
    EXPECT_FALSE(Pictures::Area("ui/bad", "a"));
    // In the "bad areas" case one bad element drops the whole list, including its valid first
    // area. The other cases define no such areas, so these lookups are simply empty.
    EXPECT_TRUE(Pictures::Areas("ui/bad", "b").empty());
    EXPECT_FALSE(Pictures::Area("ui/bad", "c"));
    EXPECT_GE(reports.size(), 1u);
  }
}

}  // namespace
}  // namespace Platform
