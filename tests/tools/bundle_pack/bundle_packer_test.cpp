#include "tools/bundle_pack/bundle_packer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/content/content_catalog.h"
#include "platform/content/content_file.h"
#include "platform/content/content_system.h"
#include "platform/content/json_asset.h"
#include "platform/core/application.h"
#include "platform/core/build_settings.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/net/sha256.h"

namespace Kovo::Tools {
namespace {

namespace fs = std::filesystem;
using Platform::ContentCatalog;

void Write(const fs::path& path, const std::string& data) {
  fs::create_directories(path.parent_path());
  // The stream is a temporary, so it is flushed and closed at the end of this statement and the
  // file is complete for whatever reads it next.
  std::ofstream(path, std::ios::binary) << data;
}

std::string Read(const fs::path& path) {
  // A file that cannot be opened reads as an empty string, so comparing with expected text also
  // proves that the file exists.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool HasWarning(const BundlePacker::Report& report, const std::string& part) {
  for (const auto& w : report.warnings)
    if (w.find(part) != std::string::npos) return true;
  return false;
}

class BundlePackerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Platform::Log::SetEchoToStderr(false);
    // The process id and test name keep runs side by side from sharing a folder.
    root = fs::temp_directory_path() /
           ("kovo_pack_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run with the same process id may have left, since old output
    // would upset the counts of written and removed files.
    fs::remove_all(root);
    build = root / "content-build";
    out = root / "content";
    server = root / "content-server";
    sources = root / "sources";
    // Only the input folder is made here. The packer has to create its output folders itself, and
    // the sources folder appears once a test writes into it.
    fs::create_directories(build);
  }
  void TearDown() override { fs::remove_all(root); }

  // Three songs: a shipped one, a remote one and one whose audio the producer did not write.
  void ProduceSongs() {
    // The "song" value, not "code", names the chart and audio files. Bee is listed before Ant so
    // that list order can be told from alphabetical order. The text is kept because the packed
    // database must repeat it exactly.
    catalogueText = R"({"arrTracks":[
      {"code":"song_b","name":"Bee","song":"bee","style":"Rock","duration":61.5},
      {"code":"song_a","name":"Ant","song":"ant","style":"Pop","duration":90,"toDownload":true},
      {"code":"song_c","name":"Cat","song":"cat","style":"Jazz","duration":30}]})";
    Write(build / "songs/catalogue.json", catalogueText);
    Write(build / "songs/charts/bee.json", R"({"internalCode":"bee","arrDifficulties":[]})");
    Write(build / "songs/charts/ant.json", R"({"internalCode":"ant","arrDifficulties":[]})");
    Write(build / "songs/audio/bee.ogg", "OggS bee");
    Write(build / "songs/audio/ant.ogg", "OggS ant remote audio");
  }

  BundlePacker::Report Pack() {
    BundlePacker::Options options{build.string(), out.string(), server.string(), {}};
    // The extra resource folder is passed on only if the test has filled it, so the other tests
    // cover packing without one.
    if (fs::exists(sources)) options.resourceDirs.push_back(sources.string());
    BundlePacker::Report report;
    std::string error;
    // This expectation does not stop the test, so after a failure the caller still gets the report
    // as far as it was filled.
    EXPECT_TRUE(BundlePacker(options).Pack(report, error)) << error;
    return report;
  }

  ContentCatalog Catalog() {
    std::string error;
    auto catalog = ContentCatalog::Parse(Read(out / "catalog.json"), &error);
    EXPECT_TRUE(catalog) << error;
    // After a failed parse an empty catalogue is returned, so the caller never dereferences an
    // empty optional.
    return catalog ? *catalog : ContentCatalog();
  }

  fs::path root, build, out, server, sources;
  std::string catalogueText;
};

TEST_F(BundlePackerTest, PacksSongsIntoTheDatabaseShippedAndRemoteBundles) {
  ProduceSongs();
  auto report = Pack();
  // The count follows the catalogue: cat is included although it has neither chart nor audio, and
  // those gaps appear as warnings.
  EXPECT_EQ(report.songs, 3);
  EXPECT_EQ(report.remoteSongs, 1);
  EXPECT_TRUE(HasWarning(report, "song 'cat' has no chart"));
  EXPECT_TRUE(HasWarning(report, "song 'cat' has no audio"));

  // The database carries the catalogue text as it stands and the charts by song name, in list order.
  auto database = nlohmann::json::parse(Read(out / "bundles/songdatabase/SongDataBase.json"));
  EXPECT_EQ(database["m_JsonListSongs"], catalogueText);
  // Only bee and ant have a chart, so cat has no entry here although it stays in the catalogue
  // text.
  ASSERT_EQ(database["m_JsonSongs"].size(), 2u);
  EXPECT_EQ(database["m_JsonSongs"][0]["name"], "bee");
  // The chart is stored as a string inside the JSON, not as a nested object, so its text comes
  // back unchanged.
  EXPECT_EQ(database["m_JsonSongs"][0]["text"], R"({"internalCode":"bee","arrDifficulties":[]})");
  EXPECT_EQ(database["m_JsonSongs"][1]["name"], "ant");

  ContentCatalog catalog = Catalog();
  const auto* db = catalog.Find("Kovo_2/Songs/SongDataBase");
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(db->type, "SongDataBase");
  const auto* bee = catalog.Find("Kovo_2/Songs/bee.ogg");
  ASSERT_NE(bee, nullptr);
  EXPECT_FALSE(catalog.Bundle(bee->bundle)->remote);
  // A file is found in three parts: the content folder, the bundle's local folder and the entry's
  // path inside that bundle.
  EXPECT_EQ(Read(out / catalog.Bundle(bee->bundle)->localFolder / bee->path), "OggS bee");
  const auto* ant = catalog.Find("Kovo_2/Songs/ant.ogg");
  ASSERT_NE(ant, nullptr);
  const auto* remote = catalog.Bundle(ant->bundle);
  ASSERT_TRUE(remote->remote);
  EXPECT_EQ(remote->sha256, Platform::Sha256::Of("OggS ant remote audio"));
  // "OggS ant remote audio" is 21 bytes long. Size and hash describe the audio file itself as it
  // lies on the server.
  EXPECT_EQ(remote->size, 21);
  EXPECT_EQ(Read(server / remote->remotePath), "OggS ant remote audio");
  // Remote audio must not be shipped as well, or the download would save no space.
  EXPECT_FALSE(fs::exists(out / "bundles/songs/ant.ogg"));
  EXPECT_EQ(catalog.Find("Kovo_2/Songs/cat.ogg"), nullptr);
}

TEST_F(BundlePackerTest, ProducedFoldersBecomeBuiltInResourcesAndKeys) {
  Write(build / "skins/gold/note_1.png", "PNG gold");
  Write(build / "ui/logo.png", "PNG logo");
  Write(build / "ui/slices.json", "{}");
  Write(build / "sounds/click.ogg", "OggS click");
  Write(build / "fonts/Main.ttf", "TTF");
  Write(build / "art_manifest.json", "{}");
  Write(sources / "SceneDependences.json", R"({"m_scenes":[]})");
  auto report = Pack();
  // Five produced files and one from the sources folder make six; the art manifest is not counted
  // because it is not packed.
  EXPECT_EQ(report.resources, 6);
  // Skins lose the "skins" level of their path, so skins/gold becomes gold, while ui, sounds and
  // fonts keep their folder name.
  EXPECT_EQ(Read(out / "resources/gold/note_1.png"), "PNG gold");
  EXPECT_EQ(Read(out / "resources/ui/logo.png"), "PNG logo");
  EXPECT_EQ(Read(out / "resources/SceneDependences.json"), R"({"m_scenes":[]})");
  EXPECT_FALSE(fs::exists(out / "resources/art_manifest.json"));
  ContentCatalog catalog = Catalog();
  struct Expect {
    const char* key;
    const char* type;
  };
  // The key is the resource path behind a fixed prefix, and the expected type goes with the file
  // extension.
  for (auto [key, type] : {Expect{"Kovo_2/gold/note_1.png", "texture"}, Expect{"Kovo_2/ui/slices.json", "json"},
                           Expect{"Kovo_2/sounds/click.ogg", "audio"}, Expect{"Kovo_2/fonts/Main.ttf", "font"}}) {
    const auto* entry = catalog.Find(key);
    ASSERT_NE(entry, nullptr) << key;
    EXPECT_EQ(entry->type, type) << key;
    EXPECT_TRUE(fs::exists(out / catalog.Bundle(entry->bundle)->localFolder / entry->path)) << key;
  }
  // No producer of songs yet: the database is there, empty.
  EXPECT_TRUE(HasWarning(report, "no song catalogue"));
  auto database = nlohmann::json::parse(Read(out / "bundles/songdatabase/SongDataBase.json"));
  // The song list is JSON text held in a JSON string, so it has to be parsed a second time.
  EXPECT_EQ(nlohmann::json::parse(database["m_JsonListSongs"].get<std::string>())["arrTracks"].size(), 0u);
}

TEST_F(BundlePackerTest, RewritesOnlyWhatChangedAndRemovesWhatWentAway) {
  ProduceSongs();
  Write(build / "ui/logo.png", "PNG logo");
  auto first = Pack();
  EXPECT_GT(first.filesWritten, 0);
  auto second = Pack();
  // With the same input the second run must leave all files alone.
  EXPECT_EQ(second.filesWritten, 0);
  EXPECT_EQ(second.filesRemoved, 0);

  // The remote song's audio changes and the shipped song goes.
  Write(build / "songs/audio/ant.ogg", "OggS ant, second take");
  // Bee's chart and audio are still in the build folder; only its catalogue entry is gone, and
  // that alone must remove the packed copy.
  Write(build / "songs/catalogue.json",
        R"({"arrTracks":[{"code":"song_a","name":"Ant","song":"ant","toDownload":true}]})");
  fs::remove(build / "ui/logo.png");
  auto third = Pack();
  // At least bee.ogg and the logo have to go.
  EXPECT_GE(third.filesRemoved, 2);
  EXPECT_FALSE(fs::exists(out / "bundles/songs/bee.ogg"));
  // The folder itself must disappear too once its last file is removed.
  EXPECT_FALSE(fs::exists(out / "resources/ui"));
  ContentCatalog catalog = Catalog();
  EXPECT_EQ(catalog.Find("Kovo_2/Songs/bee.ogg"), nullptr);
  // The new hash must reach the catalogue together with the new file, because the two have to
  // agree for a download to be verified.
  EXPECT_EQ(catalog.Bundle(catalog.Find("Kovo_2/Songs/ant.ogg")->bundle)->sha256,
            Platform::Sha256::Of("OggS ant, second take"));
  EXPECT_EQ(Read(server / "songs/ant.ogg"), "OggS ant, second take");
}

TEST_F(BundlePackerTest, RefusesACatalogueThatIsNotOne) {
  // The file is valid JSON but has no "arrTracks", so the refusal concerns its content and not its
  // syntax.
  Write(build / "songs/catalogue.json", R"({"tracks":[]})");
  BundlePacker::Report report;
  std::string error;
  EXPECT_FALSE(BundlePacker({build.string(), out.string(), server.string(), {}}).Pack(report, error));
  EXPECT_NE(error.find("is not a song catalogue"), std::string::npos) << error;
  // A failed run must not leave a catalogue behind that looks like a finished pack.
  EXPECT_FALSE(fs::exists(out / "catalog.json"));
}

TEST_F(BundlePackerTest, ThePackedContentLoadsAndDownloadsWithTheBuildsDefaultSettings) {
  ProduceSongs();
  Pack();
  Platform::World world;
  // The paths are set before Configure so that the content system works on this test's folders.
  Platform::Application::SetContentPath(out.string());
  Platform::Application::SetPersistentDataPath((root / "persistent").string());
  // The settings file named here is not created, so the build's defaults apply.
  Platform::BuildSettings::LoadFrom((root / "no-settings.json").string());
  auto& content = Platform::ContentSystem::Instance();
  content.Configure(Platform::ContentSystem::DefaultSettings());
  // The canonical form resolves symbolic links, which matters where the temporary folder is itself
  // reached through one.
  EXPECT_EQ(content.GetSettings().serverUrl, "file://" + fs::weakly_canonical(server).string());

  auto database = content.LoadAssetAsync<Platform::ContentFile>("Kovo_2/Songs/SongDataBase");
  auto size = content.GetDownloadSizeAsync("Kovo_2/Songs/ant.ogg");
  auto download = content.DownloadDependenciesAsync("Kovo_2/Songs/ant.ogg");
  // The three operations are started together and finish while frames run. The loop stops after
  // 600 frames, 10 s of game time, so a stuck operation fails the test instead of hanging it; the
  // short sleep leaves time for work outside the frame.
  for (int i = 0; i < 600 && !(database->IsDone() && size->IsDone() && download->IsDone()); ++i) {
    world.RunFrame(1.0 / 60);
    usleep(1000);
  }
  ASSERT_TRUE(database->Succeeded()) << database->Error();
  EXPECT_EQ(database->ResultAs<Platform::ContentFile>()->path, (out / "bundles/songdatabase/SongDataBase.json").string());
  EXPECT_EQ(size->Size(), 21);
  ASSERT_TRUE(download->Succeeded()) << download->Error();
  // The downloaded file lies in the cache under the name of its bundle.
  EXPECT_EQ(Read(root / "persistent/ContentCache" / content.Catalog()->Find("Kovo_2/Songs/ant.ogg")->bundle / "ant.ogg"),
            "OggS ant remote audio");
}

}  // namespace
}  // namespace Kovo::Tools
