// Loading a skin's pictures and colours into the session state.
#include "skins/skin_controller.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/save_data.h"
#include "data/session_data.h"
#include "engine/config/configurator.h"
#include "engine/gameplay/gameplay_art.h"
#include "platform/content/content_system.h"
#include "platform/core/application.h"
#include "platform/core/build_settings.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "skins/skins.h"

namespace Kovo {
namespace {

using Engine::Config::Configurator;
using Engine::Config::GameConfig;
using Platform::Color;

// Each test gets its own folder, an empty content set and a world with the configurator and the
// session, but no player record. A test adds one with MakeSave when it needs it, so the case
// without a save can be tested too.
class SkinControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = std::filesystem::path(KOVO_BINARY_DIR) / "test-data" / "skins" / info->name();
    // What an earlier run left behind, a save file or a picture, would change which skin or art is
    // loaded.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "content");
    Platform::Application::SetPersistentDataPath(dir.string());
    Platform::BuildSettings::Set(SaveData::kPassPhraseSetting, "QwErTyUiOpAsDfGhJkLzXcVbNm");
    auto settings = Platform::ContentSystem::DefaultSettings();
    settings.contentPath = (dir / "content").string();
    Platform::ContentSystem::Instance().Configure(settings);
    // The art cache outlives a test. Without clearing it, pictures made for another test's content
    // could be served here.
    GameplayArt::ClearCache();
    Platform::Log::SetEchoToStderr(false);
    world = std::make_unique<Platform::World>();
    tuning.skinDefault = 1;
    // The configurator gets a copy of the tuning made here, so the default skin must be set before
    // this line. The tests compare with the fixture's own copy, which holds the same colours.
    std::vector<Configurator::GameConfigInit> init = {{Configurator::EditionName(), std::make_shared<GameConfig>(tuning)}};
    Platform::GameObject::Create("Configurator").AddComponent<Configurator>(std::move(init));
    session = &Platform::GameObject::Create("SessionData").AddComponent<SessionData>();
  }
  void TearDown() override {
    // The world goes first, and with it the components that use the art; then the cache is emptied
    // and the shared content settings are put back for the next test.
    world.reset();
    GameplayArt::ClearCache();
    Platform::ContentSystem::Instance().Configure(Platform::ContentSystem::DefaultSettings());
    Platform::Log::SetEchoToStderr(true);
  }
  // Call this before MakeController, which reads the selected skin as soon as the component is
  // added. The record is written as plain text without a disk flush, and the world owns it.
  SaveData& MakeSave(int skin) {
    SaveData::Options options;
    options.directory = dir.string();
    options.encipher = false;
    options.flushToDisk = false;
    SaveData& save = Platform::GameObject::Create("SaveData").AddComponent<SaveData>(std::move(options));
    save.PlayerValues().skynSelected = skin;
    return save;
  }
  SkinController& MakeController() { return Platform::GameObject::Create("Skin").AddComponent<SkinController>(); }

  // The colour at the middle of a sprite's picture, as a share of each channel in the brightest one.
  static Color CentreHue(const Platform::Sprite& sprite) {
    SDL_Surface* s = sprite.GetTexture()->Surface();
    // Rows are pitch bytes apart and a pixel takes four bytes in the order red, green, blue,
    // alpha. For a 64 by 64 picture with a pitch of 256 the offset is 32 * 256 + 32 * 4 = 8320.
    const auto* px = static_cast<const Uint8*>(s->pixels) + (s->h / 2) * s->pitch + (s->w / 2) * 4;
    const float r = px[0], g = px[1], b = px[2];
    // Dividing by the brightest channel takes the brightness out: (100, 50, 0) becomes (1, 0.5,
    // 0). The floor of 1 keeps a black pixel from dividing by zero.
    const float top = std::max({r, g, b, 1.0f});
    return {r / top, g / top, b / top, px[3] / 255.0f};
  }
  // The same scaling for a configured colour, so both sides can be compared. There is no floor
  // here, so the colour must not be black.
  static Color Hue(Color c) {
    const float top = std::max({c.r, c.g, c.b});
    return {c.r / top, c.g / top, c.b / top, 1};
  }

  std::filesystem::path dir;
  GameConfig tuning;
  std::unique_ptr<Platform::World> world;
  SessionData* session = nullptr;
};

TEST_F(SkinControllerTest, EachSkinGivesItsStringAndSpecialColours) {
  struct Case {
    int skin;
    Color lanes[3];
    Color special;
  };
  const GameConfig& c = tuning;
  // Only skin 0 has a special colour that none of its strings uses. Skins 1 and 2 repeat their
  // third string's colour and skin 3 its second.
  const Case cases[] = {
      {0, {c.colorParticleRed, c.colorParticleGreen, c.colorParticleBlue}, c.colorParticlePurple},
      {1, {c.colorParticleYellow, c.colorParticleGreen, c.colorParticleLightBlue}, c.colorParticleLightBlue},
      {2, {c.colorParticleLightBlue, c.colorParticleGreen, c.colorParticleYellow}, c.colorParticleYellow},
      {3, {c.colorParticleRed, c.colorParticlePurple, c.colorParticleLightBlue}, c.colorParticlePurple},
  };
  for (const Case& test : cases) {
    Color lanes[3];
    Color special;
    ASSERT_TRUE(SkinController::SkinColors(test.skin, lanes, special));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(lanes[i], test.lanes[i]) << "skin " << test.skin << " string " << i;
    EXPECT_EQ(special, test.special) << "skin " << test.skin;
  }
  Color lanes[3];
  Color special;
  // 4 is the first number past the known skins; the function reports it by its result.
  EXPECT_FALSE(SkinController::SkinColors(4, lanes, special));
  EXPECT_EQ(Skins::Names[2], "gold");
}

TEST_F(SkinControllerTest, TheChosenSkinsPicturesAndColoursGoToTheSession) {
  MakeSave(3);
  SkinController& skin = MakeController();
  EXPECT_TRUE(skin.Loaded());
  EXPECT_EQ(skin.SkinName(), "powerful");
  EXPECT_EQ(skin.GetPath(Skins::note_1), "powerful/note_1");
  EXPECT_EQ(session->lastSkinLoaded, 3);
  ASSERT_EQ(session->sprNotes.size(), 3u);
  ASSERT_EQ(session->sprBtnStrings.size(), 3u);
  for (const auto& sprite : {session->sprNoteSpecial, session->sprNoteStar, session->sprBtnStringSpecial,
                             session->sprGameHud, session->sprManiaBar, session->sprSpecialModeBarPick})
    EXPECT_NE(sprite, nullptr);
  EXPECT_EQ(session->colorParticlesInButtons[1], tuning.colorParticlePurple);
  EXPECT_EQ(session->colorParticleSpecialNote, tuning.colorParticlePurple);
  // Without the content set's pictures, the stand-ins are drawn in the skin's colours.
  const Color expected[3] = {tuning.colorParticleRed, tuning.colorParticlePurple, tuning.colorParticleLightBlue};
  // Hues are compared rather than colours, so the drawing may be darker or lighter than the
  // configured colour, but a swapped string would show.
  for (int lane = 0; lane < 3; ++lane) {
    const Color hue = CentreHue(*session->sprNotes[static_cast<size_t>(lane)]), want = Hue(expected[lane]);
    EXPECT_NEAR(hue.r, want.r, 0.03f) << lane;
    EXPECT_NEAR(hue.g, want.g, 0.03f) << lane;
    EXPECT_NEAR(hue.b, want.b, 0.03f) << lane;
    EXPECT_EQ(hue.a, 1.0f);
  }
  EXPECT_EQ(session->sprNotes[0]->Name(), "powerful/note_0");
}

TEST_F(SkinControllerTest, ASkinIsLoadedAgainOnlyAfterItWasChanged) {
  SaveData& save = MakeSave(0);
  MakeController();
  // A copy, so that later loads into the session leave the first load's sprites here to compare
  // with.
  const auto notes = session->sprNotes;
  // The session already holds skin 0, so the second controller loads nothing, yet it still knows
  // the skin's name.
  SkinController& again = MakeController();
  EXPECT_FALSE(again.Loaded());
  EXPECT_EQ(again.SkinName(), "classic");
  EXPECT_EQ(session->sprNotes, notes);
  // The change takes effect with the next controller, which finds 2 selected while the session's
  // last loaded skin is 0.
  save.PlayerValues().skynSelected = 2;
  SkinController& changed = MakeController();
  EXPECT_TRUE(changed.Loaded());
  EXPECT_EQ(session->lastSkinLoaded, 2);
  EXPECT_NE(session->sprNotes[0], notes[0]);
  EXPECT_EQ(session->sprNotes[0]->Name(), "gold/note_0");
  EXPECT_EQ(session->colorParticlesInButtons[0], tuning.colorParticleLightBlue);
}

TEST_F(SkinControllerTest, PicturesOfTheContentSetAreUsedWhereTheyExist) {
  std::filesystem::create_directories(dir / "content" / "resources" / "gold");
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 10, 200, 30, 255));
  // The picture must lie under resources, in the skin's own folder and under the note's name,
  // before the controller is created.
  ASSERT_EQ(IMG_SavePNG(surface, (dir / "content" / "resources" / "gold" / "note_1.png").c_str()), 0);
  SDL_FreeSurface(surface);
  MakeSave(2);
  MakeController();
  const auto& picture = *session->sprNotes[1];
  EXPECT_EQ(picture.GetTexture()->Width(), 64);
  // Shown at the stand-in's size in the world whatever the picture's pixel size.
  EXPECT_NEAR(picture.WorldSize().x, 1.2f, 1e-4);
  EXPECT_EQ(session->sprNotes[0]->GetTexture()->Width(), 128);  // no picture: the stand-in
}

TEST_F(SkinControllerTest, WithoutASaveFileTheNewPlayersSkinIsLoaded) {
  // With no player record the skin comes from the tuning's default, which SetUp made 1; its first
  // string is yellow.
  SkinController& skin = MakeController();
  EXPECT_EQ(skin.SkinName(), "evolution");
  EXPECT_EQ(session->colorParticlesInButtons[0], tuning.colorParticleYellow);
}

}  // namespace
}  // namespace Kovo
