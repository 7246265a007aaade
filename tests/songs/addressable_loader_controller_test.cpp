/*
 * Tests how a scene's list of content paths becomes loaded objects. A path is turned into a final
 * key, with prefix and language, when a load is called; the results are filed under the scene's
 * name, and one callback tells that the whole call is over. The tests then follow those objects to
 * the components that show them and through unloading, where the content system's reference counts
 * must fall back to zero. The last group covers the song database, which the loader fetches by
 * itself once frames run and announces by an event, with an error text when it fails. Loads finish
 * only while the world's frames run, so each test starts one, runs frames and then looks.
 */
#include "songs/addressable_loader_controller.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "songs_data/song_data_base.h"
#include "platform/content/template_asset.h"
#include "platform/content/text_asset.h"
#include "platform/core/game_object.h"
#include "platform/core/templates.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "songs/addressable_go_creator.h"
#include "songs/addressable_localized_sprite.h"
#include "tests/localization/language_sandbox.h"
#include "tests/platform/content/content_fixture.h"

namespace Kovo {
namespace {

using Platform::GameObject;
using Platform::TextAsset;
using Platform::World;
using Entry = AddresableSceneDependences::Entry;

// Provides a small content set with two plain texts, one title in two languages and a template,
// and a counter that the loader's callback raises.
class ContentLoaderTest : public KovoTest::ContentFixture {
 protected:
  void SetUp() override {
    ContentFixture::SetUp();
    AddLocal("menu", "a.txt", "A", "Kovo_2/Menu/a.txt", "text");
    AddLocal("menu", "b.txt", "B", "Kovo_2/Menu/b.txt", "text");
    AddLocal("menu", "title_en.txt", "English title", "Kovo_2/Menu/title_en.txt", "text");
    AddLocal("menu", "title_fr.txt", "Titre", "Kovo_2/Menu/title_fr.txt", "text");
    // The template is registered in code instead of being added as a content file, yet a scene
    // lists it by its key like the others.
    Platform::Templates::Register("Kovo_2/Menu/Logo.prefab", [](Platform::Transform* parent) -> GameObject& {
      return GameObject::Create("Logo", parent);
    });
    // The content system is started after the entries are added; a test that adds more of them
    // calls Start again.
    Start();
  }

  AddressableLoaderController& MakeLoader(std::vector<Entry> scenes) {
    // Components made inside the scope begin their work when it ends, so the loader already has
    // its scene list and callback by then. Returning from this method closes the scope.
    World::ConstructionScope scope(world);
    auto& loader = GameObject::Create("ContentLoader").AddComponent<AddressableLoaderController>();
    loader.m_SceneDependences.m_scenes = std::move(scenes);
    loader.onDependenciesLoaded = [this] { ++callbacks; };
    return loader;
  }
  // Waits until at least the expected number of callbacks has come. The extra frames can push the
  // counter past it, so callers compare the exact count afterwards.
  bool WaitForCallback(int expected) {
    bool reached = KovoTest::RunFramesUntil(world, [&] { return callbacks >= expected; });
    for (int i = 0; i < 3; ++i) world.RunFrame(1.0 / 60);  // a second call would show up here
    return reached;
  }
  // The language file has no texts, because the loader needs just the language code for its keys.
  static void SpeakEnglish() { Testing::SpeakFrom("en", {{"lang/en", R"({"items": []})"}}); }

  int callbacks = 0;
};

TEST_F(ContentLoaderTest, FinalKeysGetThePrefixOnceAndTheLanguage) {
  EXPECT_EQ(AddressableLoaderController::GetPathFinal("Menu/a.txt"), "Kovo_2/Menu/a.txt");
  EXPECT_EQ(AddressableLoaderController::GetPathFinal("Kovo_2/Menu/a.txt"), "Kovo_2/Menu/a.txt");
  // Before a language is set the placeholder stays in the key; once English is spoken, each place
  // that has it is filled, as the last line shows with two.
  EXPECT_EQ(AddressableLoaderController::GetPathFinal("Menu/title_{lang}.txt"), "Kovo_2/Menu/title_{lang}.txt");
  SpeakEnglish();
  EXPECT_EQ(AddressableLoaderController::GetPathFinal("Menu/title_{lang}.txt"), "Kovo_2/Menu/title_en.txt");
  EXPECT_EQ(AddressableLoaderController::GetPathFinal("Kovo_2/{lang}/{lang}.png"), "Kovo_2/en/en.png");
}

TEST_F(ContentLoaderTest, ScenesWithoutDependenciesAreReadyAtOnce) {
  auto& loader = MakeLoader({{"Menu", {}}, {"Settings", {"Menu/a.txt"}}});
  // The counter is checked before any frame runs, so the callback must come from inside the call,
  // both for an unknown scene and for an empty list.
  loader.LoadAddressables("GameScene");  // no entry
  EXPECT_EQ(callbacks, 1);
  loader.LoadAddressables("Menu");  // an empty list
  EXPECT_EQ(callbacks, 2);
  EXPECT_TRUE(loader.Operations().empty());
  // The count is already 2, so this returns after its three extra frames, which would reveal a
  // late callback.
  EXPECT_TRUE(WaitForCallback(2));
  EXPECT_EQ(callbacks, 2);
}

TEST_F(ContentLoaderTest, OneCallbackAfterTheLastLoadOfTheCallEvenWhenALoadFails) {
  SpeakEnglish();
  // One path of each kind: short, already prefixed, with a language, without content, and a
  // template. The missing one is in the middle so that a failure that ended the call early would
  // lose the template after it.
  auto& loader = MakeLoader({{"Menu", {"Menu/a.txt", "Kovo_2/Menu/b.txt", "Menu/title_{lang}.txt", "Menu/none.txt",
                                       "Menu/Logo.prefab"}}});
  loader.LoadAddressables("Menu");
  EXPECT_EQ(callbacks, 0);
  // The failing path gets an operation too, and the callback waits for all five.
  EXPECT_EQ(loader.Operations().size(), 5u);
  ASSERT_TRUE(WaitForCallback(1));
  EXPECT_EQ(callbacks, 1);
  EXPECT_TRUE(loader.DependenciesLoaded());
  for (const auto& op : loader.Operations()) EXPECT_TRUE(op->IsDone());

  EXPECT_EQ(loader.GetAddressable<TextAsset>("Menu/a.txt")->text(), "A");
  // Lookups turn their path into the final key as well, so the short and the full form find the
  // same object.
  EXPECT_EQ(loader.GetAddressable<TextAsset>("Kovo_2/Menu/a.txt")->text(), "A");
  EXPECT_EQ(loader.GetAddressable<TextAsset>("Menu/b.txt")->text(), "B");
  EXPECT_EQ(loader.GetAddressable<TextAsset>("Menu/title_{lang}.txt")->text(), "English title");
  EXPECT_NE(loader.GetAddressable<Platform::TemplateAsset>("Menu/Logo.prefab"), nullptr);
  // The failed load is recorded without an object; the wrong type gives none.
  const auto* map = loader.SceneAddressables("Menu");
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->size(), 5u);
  // at() would throw for a key that is not there, so this proves that the failure was filed, with
  // an empty object.
  EXPECT_FALSE(map->at("Kovo_2/Menu/none.txt"));
  EXPECT_EQ(loader.GetAddressable<TextAsset>("Menu/none.txt"), nullptr);
  EXPECT_EQ(loader.GetAddressable<Platform::TemplateAsset>("Menu/a.txt"), nullptr);
  EXPECT_EQ(loader.GetAddressable<TextAsset>("Menu/never-loaded.txt"), nullptr);
}

TEST_F(ContentLoaderTest, SceneNamesMatchIgnoringCaseButMapsKeepTheWrittenName) {
  auto& loader = MakeLoader({{"Menu", {"Menu/a.txt"}}});
  // The scene is found in the list although its case differs, so one load starts and the callback
  // comes.
  loader.LoadAddressables("MENU");
  EXPECT_EQ(loader.Operations().size(), 1u);
  ASSERT_TRUE(WaitForCallback(1));
  EXPECT_EQ(callbacks, 1);
  // Results are looked up by the exact name. The list says "Menu" and the call said "MENU", so
  // neither name gives access to the loaded text: the first map stays empty and the second does
  // not exist.
  EXPECT_EQ(loader.SceneAddressables("MENU"), nullptr);
  ASSERT_NE(loader.SceneAddressables("Menu"), nullptr);
  EXPECT_TRUE(loader.SceneAddressables("Menu")->empty());
  EXPECT_EQ(loader.GetAddressable<TextAsset>("Menu/a.txt"), nullptr);
  // Nothing holds the load's object, so its reference was given back.
  EXPECT_EQ(Content().ReferenceCount("Kovo_2/Menu/a.txt"), 0);
}

TEST_F(ContentLoaderTest, TwoPathsToOneKeyKeepOneObjectAndGiveBothReferencesBackAtUnload) {
  // Both Menu paths lead to the same final key. Each starts its own load and takes its own
  // reference, but the map can hold one entry per key: two references, one object.
  auto& loader = MakeLoader({{"Menu", {"Menu/a.txt", "Kovo_2/Menu/a.txt"}}, {"Settings", {"Menu/b.txt"}}});
  loader.LoadAddressables("Menu");
  ASSERT_TRUE(WaitForCallback(1));
  EXPECT_EQ(loader.SceneAddressables("Menu")->size(), 1u);
  // The result is fetched now because the next LoadAddressables replaces the list of operations.
  auto first = loader.Operations()[0]->Result();
  EXPECT_EQ(loader.SceneAddressables("Menu")->at("Kovo_2/Menu/a.txt"), first);
  EXPECT_EQ(Content().ReferenceCount("Kovo_2/Menu/a.txt"), 2);

  loader.LoadAddressables("Settings");
  ASSERT_TRUE(WaitForCallback(2));
  // An empty scene name unloads nothing: the text of Settings still has its reference at the end.
  loader.UnloadAddressables("");
  loader.UnloadAddressables("Menu");
  EXPECT_EQ(Content().ReferenceCount("Kovo_2/Menu/a.txt"), 2);  // not before 0.01 seconds
  // Three frames are 0.05 seconds, well past the delay after which the references are given back.
  // The scene's map stays, but empty.
  for (int i = 0; i < 3; ++i) world.RunFrame(1.0 / 60);
  EXPECT_EQ(Content().ReferenceCount("Kovo_2/Menu/a.txt"), 0);
  EXPECT_TRUE(loader.SceneAddressables("Menu")->empty());
  EXPECT_EQ(Content().ReferenceCount("Kovo_2/Menu/b.txt"), 1);
  EXPECT_EQ(loader.GetAddressable<TextAsset>("Menu/b.txt")->text(), "B");
}

TEST_F(ContentLoaderTest, ANewCallReplacesTheOperationsSceneAndCallback) {
  auto& loader = MakeLoader({{"Menu", {"Menu/a.txt"}}, {"Settings", {"Menu/b.txt"}}});
  int menuCallbacks = 0;
  loader.onDependenciesLoaded = [&] { ++menuCallbacks; };
  loader.LoadAddressables("Menu");
  loader.onDependenciesLoaded = [this] { ++callbacks; };
  // No frame has run since the Menu call, so its load is still open. The new call takes over the
  // operations and the callback, and the first receiver must stay silent even when its load ends.
  loader.LoadAddressables("Settings");
  EXPECT_EQ(loader.SceneToLoadAddressable(), "Settings");
  EXPECT_EQ(loader.Operations().size(), 1u);
  ASSERT_TRUE(WaitForCallback(1));
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(menuCallbacks, 0);
}

TEST_F(ContentLoaderTest, ALaterDuplicateDestroysItsOwnObject) {
  auto& first = MakeLoader({});
  EXPECT_EQ(AddressableLoaderController::Instance(), &first);
  auto& second = MakeLoader({});
  // The mark is set as soon as the loader is made. The reference is read before the next frame and
  // not used after it, when the object may be gone.
  EXPECT_TRUE(second.gameObject().IsDestroyed());
  EXPECT_FALSE(first.gameObject().IsDestroyed());
  world.RunFrame(1.0 / 60);
  EXPECT_EQ(AddressableLoaderController::Instance(), &first);
}

TEST_F(ContentLoaderTest, TemplateCreatorsPlaceTheLoadedTemplateUnderThemselves) {
  auto& loader = MakeLoader({{"Menu", {"Menu/Logo.prefab"}}});
  loader.LoadAddressables("Menu");
  ASSERT_TRUE(WaitForCallback(1));
  // The pointers are declared outside the block because the creators do their work when the scope
  // closes, and their results are read after that.
  AddressableGoCreator* creator;
  AddressableGoCreator* missing;
  {
    World::ConstructionScope scope(world);
    auto& holder = GameObject::Create("LogoHolder");
    creator = &holder.AddComponent<AddressableGoCreator>();
    // The path has no extension, yet it finds the object loaded as "Menu/Logo.prefab".
    creator->m_Path = "Menu/Logo";
    missing = &GameObject::Create("Other").AddComponent<AddressableGoCreator>();
    // Nothing was loaded under this path, so the creator must end without an object instead of
    // failing.
    missing->m_Path = "Menu/Nothing";
  }
  ASSERT_NE(creator->Created(), nullptr);
  EXPECT_EQ(creator->Created()->Name(), "Logo");
  EXPECT_EQ(creator->Created()->transform().Parent(), &creator->transform());
  EXPECT_EQ(missing->Created(), nullptr);
}

TEST_F(ContentLoaderTest, PicturesOfASceneLoadAsTexturesInTheCurrentLanguage) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(surface, nullptr);
  const auto png = (root / "logo_en.png").string();
  ASSERT_EQ(IMG_SavePNG(surface, png.c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(surface);
  AddLocal("menu", "logo_en.png", KovoTest::ReadBytes(png), "Kovo_2/Menu/logo_en.png", "texture");
  // Started again so that the picture added after SetUp belongs to the content set.
  Start();
  // The language has to be set before the load, which fills the placeholder when it builds the
  // key.
  SpeakEnglish();
  auto& loader = MakeLoader({{"Menu", {"Menu/logo_{lang}.png"}}});
  loader.LoadAddressables("Menu");
  ASSERT_TRUE(WaitForCallback(1));
  auto texture = loader.GetAddressable<Platform::Texture>("Menu/logo_{lang}.png");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->Width(), 4);
  EXPECT_EQ(texture->Height(), 2);
}

TEST_F(ContentLoaderTest, ALocalizedPictureShowsTheSceneTextureOfTheLanguageWholeAroundItsCentre) {
  for (const char* code : {"en", "fr"}) {
    // The English picture is 4 pixels wide and the French one 6, so the width alone tells which
    // one is shown.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, code[0] == 'e' ? 4 : 6, 2, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    const std::string file = std::string("words_") + code + ".png";
    const auto png = (root / file).string();
    ASSERT_EQ(IMG_SavePNG(surface, png.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
    AddLocal("menu", file, KovoTest::ReadBytes(png), "Kovo_2/Menu/" + file, "texture");
  }
  Start();
  Testing::SpeakFrom("fr", {{"lang/fr", R"({"items": []})"}});
  auto& loader = MakeLoader({{"Menu", {"Menu/words_{lang}.png"}}});
  loader.LoadAddressables("Menu");
  ASSERT_TRUE(WaitForCallback(1));

  // One picture the scene loaded, one it did not.
  std::vector<Platform::Image*> images;
  {
    World::ConstructionScope scope(world);
    for (const char* path : {"Menu/words_{lang}.png", "Menu/other_{lang}.png"}) {
      GameObject& object = GameObject::Create("Words");
      object.AddComponent<Platform::RectTransform>();
      auto& image = object.AddComponent<Platform::Image>();
      auto& localized = object.AddComponent<AddressableLocalizedSprite>();
      // The path and the target image are set inside the scope, before the component looks for its
      // texture. No frame runs before the sprite is checked below.
      localized.m_Path = path;
      localized.m_Image = &image;
      images.push_back(&image);
    }
  }
  const auto sprite = images[0]->GetSprite();
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->GetTexture()->Width(), 6) << "the French picture";
  EXPECT_EQ(sprite->Rect().w, 6);
  EXPECT_EQ(sprite->Rect().h, 2);
  EXPECT_EQ(sprite->Pivot(), (Platform::Vector2{0.5f, 0.5f}));
  // The sprite carries the final key as its name, with prefix and language filled in.
  EXPECT_EQ(sprite->Name(), "Kovo_2/Menu/words_fr.png");
  // A path the scene did not load leaves the image without a sprite; the component does not load
  // it by itself.
  EXPECT_EQ(images[1]->GetSprite(), nullptr);
}

// These tests start with no entries of their own and call Start themselves, after adding the
// database or leaving it out.
class SongDataBaseStartTest : public KovoTest::ContentFixture {};

TEST_F(SongDataBaseStartTest, TheLoaderPublishesTheSongDatabaseWhenItStarts) {
  using Engine::SongsData::SongDataBase;
  SongDataBase stored(R"({"arrTracks":[{"code":"c1","name":"One","song":"one"}]})", {{"one", "{}"}});
  AddLocal("songdatabase", "SongDataBase.json", stored.ToStoredJson(), "Kovo_2/Songs/SongDataBase", "SongDataBase");
  Start();
  AddressableLoaderController* created;
  {
    World::ConstructionScope scope(world);
    created = &GameObject::Create("ContentLoader").AddComponent<AddressableLoaderController>();
  }
  auto& loader = *created;
  std::vector<std::pair<bool, std::string>> events;
  // Subscribing after the loader was made is early enough: the database is published only once
  // frames run, as the next check confirms.
  auto sub = loader.OnSongDataBaseLoaded.Subscribe([&](bool ok, const std::string& error) { events.emplace_back(ok, error); });
  EXPECT_EQ(SongDataBase::Instance(), nullptr);
  ASSERT_TRUE(KovoTest::RunFramesUntil(world, [&] { return !events.empty(); }));
  ASSERT_EQ(events.size(), 1u);
  EXPECT_TRUE(events[0].first) << events[0].second;
  ASSERT_NE(SongDataBase::Instance(), nullptr);
  EXPECT_EQ(SongDataBase::Instance()->GetSongListTrackJson("c1")->name, "One");
  // Leaving the game takes the database with the loader.
  GameObject::Destroy(&loader.gameObject());
  world.RunFrame(1.0 / 60);
  EXPECT_EQ(SongDataBase::Instance(), nullptr);
}

TEST_F(SongDataBaseStartTest, AMissingSongDatabaseIsReportedAndNothingIsPublished) {
  Start();
  AddressableLoaderController* created;
  {
    World::ConstructionScope scope(world);
    created = &GameObject::Create("ContentLoader").AddComponent<AddressableLoaderController>();
  }
  auto& loader = *created;
  std::vector<std::string> errors;
  auto sub = loader.OnSongDataBaseLoaded.Subscribe([&](bool ok, const std::string& error) {
    EXPECT_FALSE(ok);
    errors.push_back(error);
  });
  ASSERT_TRUE(KovoTest::RunFramesUntil(world, [&] { return !errors.empty(); }));
  // The text names the full key, and the event is the way the failure reaches the game: the loader
  // itself goes on.
  EXPECT_EQ(errors[0], "No content under the key 'Kovo_2/Songs/SongDataBase'");
  EXPECT_EQ(Engine::SongsData::SongDataBase::Instance(), nullptr);
}

TEST_F(SongDataBaseStartTest, ASongDatabaseFiledAsAPictureIsReportedAndLeavesNothingBehind) {
  // The picture decoder fails on the catalogue's text through SDL, which keeps its error text per thread;
  // the leak checker of the sanitizer build sees it if the loading thread does not give it back.
  using Engine::SongsData::SongDataBase;
  SongDataBase stored(R"({"arrTracks":[{"code":"c1","name":"One","song":"one"}]})", {{"one", "{}"}});
  // The bytes are a valid database, but the entry's type says texture, so the picture decoder gets
  // them.
  AddLocal("songdatabase", "SongDataBase.json", stored.ToStoredJson(), "Kovo_2/Songs/SongDataBase", "texture");
  Start();
  AddressableLoaderController* created;
  {
    World::ConstructionScope scope(world);
    created = &GameObject::Create("ContentLoader").AddComponent<AddressableLoaderController>();
  }
  std::vector<std::string> errors;
  auto sub = created->OnSongDataBaseLoaded.Subscribe([&](bool ok, const std::string& error) {
    EXPECT_FALSE(ok);
    errors.push_back(error);
  });
  ASSERT_TRUE(KovoTest::RunFramesUntil(world, [&] { return !errors.empty(); }));
  // The decoder's own message must come through to the subscriber. Only a part is compared, since
  // the rest of the text is not fixed here.
  EXPECT_NE(errors[0].find("Unsupported image format"), std::string::npos) << errors[0];
  EXPECT_EQ(SongDataBase::Instance(), nullptr);
}

}  // namespace
}  // namespace Kovo
