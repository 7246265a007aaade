/*
 * Runs the content system on local bundles. A test fills the fixture's catalogue, calls Start to
 * write it and configure the system, begins loads, then pumps frames with Finish until they are
 * done and reads results or errors. The content system is a single shared instance, so loaded
 * objects and reference counts stay until they are released or Configure is called again, which
 * the fixture also does on teardown.
 */
#include "platform/content/content_system.h"

#include <gtest/gtest.h>

#include "platform/content/content_file.h"
#include "platform/content/content_loaders.h"
#include "platform/content/json_asset.h"
#include "platform/content/template_asset.h"
#include "platform/content/text_asset.h"
#include "platform/core/game_object.h"
#include "platform/core/templates.h"
#include "tests/platform/content/content_fixture.h"

namespace Platform {
namespace {

using KovoTest::ContentFixture;
using KovoTest::ReadBytes;
namespace fs = std::filesystem;

// Adds nothing to the fixture except a suite name, which becomes part of the temporary folder's
// name and keeps these tests' files apart from other suites'.
class LocalContent : public ContentFixture {};

TEST_F(LocalContent, InitialisationCompletesInALaterFrame) {
  AddLocal("ui", "a.txt", "A", "Kovo_2/UI/a.txt", "text");
  Start();
  auto init = Content().InitializeAsync();
  EXPECT_FALSE(init->IsDone());
  // Asking again while initialisation is pending gives the same operation, so callers share one
  // run.
  EXPECT_EQ(Content().InitializeAsync(), init);
  ASSERT_TRUE(Finish(init));
  EXPECT_TRUE(init->Succeeded());
  ASSERT_NE(Content().Catalog(), nullptr);
  EXPECT_NE(Content().Catalog()->Find("Kovo_2/UI/a.txt"), nullptr);
}

// Configure is called without Start, so no catalogue file exists. Only the load is pumped: by the
// time it fails, initialisation must have failed too, which shows that a load waits for it.
TEST_F(LocalContent, AMissingCatalogueFailsInitialisationAndEveryLoad) {
  Content().Configure(Settings());
  auto init = Content().InitializeAsync();
  auto load = Content().LoadAssetAsync("Kovo_2/anything");
  ASSERT_TRUE(Finish(load));
  EXPECT_EQ(init->GetStatus(), ContentOperation::Status::Failed);
  EXPECT_NE(init->Error().find("Couldn't read the content catalogue"), std::string::npos) << init->Error();
  EXPECT_FALSE(load->Succeeded());
  EXPECT_NE(load->Error().find("catalogue is unavailable"), std::string::npos) << load->Error();
}

TEST_F(LocalContent, LoadsTextJsonAndBytesAndChecksTypes) {
  AddLocal("data", "notes.txt", "hello", "Kovo_2/notes.txt", "text");
  AddLocal("data", "list.json", R"({"b":1,"a":[2]})", "Kovo_2/list.json", "json");
  // The explicit length keeps the leading zero byte. Built from the literal alone, the string
  // would end there and be empty.
  AddLocal("data", "raw.bin", std::string("\0\1\2", 3), "Kovo_2/raw.bin", "bytes");
  Start();
  // No InitializeAsync comes first: a load brings initialisation about by itself.
  auto text = Content().LoadAssetAsync<TextAsset>("Kovo_2/notes.txt");
  auto json = Content().LoadAssetAsync<JsonAsset>("Kovo_2/list.json");
  auto bytes = Content().LoadAssetAsync("Kovo_2/raw.bin");
  // The catalogue entry's type decides what is made, here a TextAsset, so asking for a JsonAsset
  // under the same key must fail rather than convert.
  auto wrongType = Content().LoadAssetAsync<JsonAsset>("Kovo_2/notes.txt");
  auto unknown = Content().LoadAssetAsync("Kovo_2/none.txt");
  EXPECT_FALSE(text->IsDone());
  ASSERT_TRUE(Finish(text) && Finish(json) && Finish(bytes) && Finish(wrongType) && Finish(unknown));

  ASSERT_TRUE(text->Succeeded()) << text->Error();
  EXPECT_EQ(text->ResultAs<TextAsset>()->text(), "hello");
  EXPECT_EQ(text->ResultAs<TextAsset>()->name(), "Kovo_2/notes.txt");
  ASSERT_TRUE(json->Succeeded()) << json->Error();
  // The object's members come back in the file's order, b before a, not sorted.
  EXPECT_EQ(json->ResultAs<JsonAsset>()->value().dump(), R"({"b":1,"a":[2]})");
  ASSERT_TRUE(bytes->Succeeded());
  // The "bytes" type also yields a TextAsset, with all three bytes kept. ResultAs gives null for a
  // type the result doesn't have, even though the load succeeded.
  EXPECT_EQ(bytes->ResultAs<TextAsset>()->bytes().size(), 3u);
  EXPECT_EQ(bytes->ResultAs<JsonAsset>(), nullptr);

  EXPECT_FALSE(wrongType->Succeeded());
  EXPECT_NE(wrongType->Error().find("is a Platform::TextAsset, not a Platform::JsonAsset"), std::string::npos)
      << wrongType->Error();
  EXPECT_FALSE(unknown->Succeeded());
  EXPECT_EQ(unknown->Error(), "No content under the key 'Kovo_2/none.txt'");
  // The failed typed load took no reference.
  EXPECT_EQ(Content().ReferenceCount("Kovo_2/notes.txt"), 1);
}

TEST_F(LocalContent, FailuresOfFilesAndLoadersAreReported) {
  AddLocal("data", "gone.txt", "x", "Kovo_2/gone.txt", "text");
  AddLocal("data", "bad.json", "{not json", "Kovo_2/bad.json", "json");
  Start();
  // Removed after the catalogue was written, so the key is still known and the failure comes from
  // reading the file, not from the lookup.
  fs::remove(contentDir / "bundles/data/gone.txt");
  auto gone = Content().LoadAssetAsync("Kovo_2/gone.txt");
  auto bad = Content().LoadAssetAsync("Kovo_2/bad.json");
  ASSERT_TRUE(Finish(gone) && Finish(bad));
  EXPECT_NE(gone->Error().find("is missing"), std::string::npos) << gone->Error();
  EXPECT_NE(bad->Error().find("is not valid JSON"), std::string::npos) << bad->Error();
  // Failed loads must leave nothing behind that counts as loaded.
  EXPECT_EQ(Content().LoadedCount(), 0u);
}

TEST_F(LocalContent, LoadsShareOneObjectCountedUntilReleased) {
  AddLocal("data", "a.txt", "A", "Kovo_2/a.txt", "text");
  Start();
  auto first = Content().LoadAssetAsync("Kovo_2/a.txt");
  // Started before the first load is done, so both must end up with one object, and each still
  // counts as a reference of its own.
  auto second = Content().LoadAssetAsync("Kovo_2/a.txt");
  ASSERT_TRUE(Finish(first) && Finish(second));
  EXPECT_EQ(first->Result(), second->Result());
  EXPECT_EQ(Content().ReferenceCount("Kovo_2/a.txt"), 2);

  // This load begins when the object is already in memory. It must reuse it and raise the count
  // from 2 to 3.
  auto third = Content().LoadAssetAsync("Kovo_2/a.txt");
  ASSERT_TRUE(Finish(third));
  EXPECT_EQ(third->Result(), first->Result());
  EXPECT_EQ(Content().ReferenceCount("Kovo_2/a.txt"), 3);

  Content().Release(first);
  Content().Release(first);  // a second release of the same operation changes nothing
  EXPECT_EQ(Content().ReferenceCount("Kovo_2/a.txt"), 2);
  // Releasing by object instead of by operation also drops one reference, from 2 to 1, and tells
  // whether the object was held. The third operation's release then takes the count to 0 and the
  // object is forgotten.
  EXPECT_TRUE(Content().Release(second->Result()));
  Content().Release(third);
  EXPECT_EQ(Content().ReferenceCount("Kovo_2/a.txt"), 0);
  EXPECT_EQ(Content().LoadedCount(), 0u);
  // Nothing is held for this object any more, so the release is refused instead of taking the
  // count below zero.
  EXPECT_FALSE(Content().Release(second->Result()));

  // Once forgotten, the key is loaded anew.
  auto again = Content().LoadAssetAsync("Kovo_2/a.txt");
  ASSERT_TRUE(Finish(again));
  EXPECT_FALSE(again->Result() == first->Result());
}

// Covers loaders with and without a requested thread, a loader that throws, and a type that no
// loader handles.
TEST_F(LocalContent, RegisteredLoadersMakeTheirTypesAndUnknownTypesGiveTheFile) {
  struct Note {
    // The file's contents from one loader and the entry's key from the other, so the text shows
    // which loader made the object.
    std::string text;
    bool onMainThread;
  };
  ContentLoaders::Register("note-worker", [](const ContentFile& f) {
    return LoadedObject::Of(std::make_shared<Note>(Note{KovoTest::ReadBytes(f.path), false}));
  });
  ContentLoaders::Register("note-main", [](const ContentFile& f) {
    return LoadedObject::Of(std::make_shared<Note>(Note{f.key, World::HasCurrent()}));
  }, ContentLoaders::Thread::Main);
  // The return type has to be spelled out: a body that only throws would be deduced as returning
  // void and wouldn't fit the loader's signature. The exception's message becomes the operation's
  // error.
  ContentLoaders::Register("broken", [](const ContentFile&) -> LoadedObject { throw std::runtime_error("bad data"); });
  // Three keys may name the same file, here each with its own type. Only the first call creates
  // the bundle; the later ones write the same bytes again.
  AddLocal("data", "n.txt", "worker note", "Kovo_2/n1", "note-worker");
  AddLocal("data", "n.txt", "worker note", "Kovo_2/n2", "note-main");
  AddLocal("data", "n.txt", "worker note", "Kovo_2/n3", "broken");
  AddLocal("data", "pic.png", "PNG", "Kovo_2/pic.png", "texture-unregistered");
  Start();
  auto worker = Content().LoadAssetAsync<Note>("Kovo_2/n1");
  auto main = Content().LoadAssetAsync<Note>("Kovo_2/n2");
  auto broken = Content().LoadAssetAsync("Kovo_2/n3");
  auto file = Content().LoadAssetAsync<ContentFile>("Kovo_2/pic.png");
  ASSERT_TRUE(Finish(worker) && Finish(main) && Finish(broken) && Finish(file));
  EXPECT_EQ(worker->ResultAs<Note>()->text, "worker note");
  EXPECT_EQ(main->ResultAs<Note>()->text, "Kovo_2/n2");
  EXPECT_EQ(broken->Error(), "bad data");
  ASSERT_TRUE(file->Succeeded()) << file->Error();
  // Without a loader the result describes the file, with its full path and catalogue type, and
  // leaves reading it to the caller.
  EXPECT_EQ(file->ResultAs<ContentFile>()->path, (contentDir / "bundles/data/pic.png").string());
  EXPECT_EQ(file->ResultAs<ContentFile>()->type, "texture-unregistered");
}

// Three cases: a template both listed and registered, one registered but not listed, and one
// listed but never registered.
TEST_F(LocalContent, TemplatesLoadByKeyWithOrWithoutAnEntry) {
  Templates::Register("Kovo_2/Menu/Logo.prefab", [](Transform* parent) -> GameObject& {
    return GameObject::Create("Logo", parent);
  });
  Templates::Register("Kovo_2/Banner", [](Transform* parent) -> GameObject& { return GameObject::Create("Banner", parent); });
  std::string error;
  // AddEntry is used directly because AddLocal would also create a bundle and a file, while a
  // template is built by registered code and has neither.
  ASSERT_TRUE(catalog.AddEntry({"Kovo_2/Menu/Logo.prefab", "", "", "template"}, &error));
  ASSERT_TRUE(catalog.AddEntry({"Kovo_2/Missing.prefab", "", "", "template"}, &error));
  Start();
  auto listed = Content().LoadAssetAsync<TemplateAsset>("Kovo_2/Menu/Logo.prefab");
  auto unlisted = Content().LoadAssetAsync<TemplateAsset>("Kovo_2/Banner");
  auto missing = Content().LoadAssetAsync("Kovo_2/Missing.prefab");
  ASSERT_TRUE(Finish(listed) && Finish(unlisted) && Finish(missing));
  ASSERT_TRUE(listed->Succeeded()) << listed->Error();
  GameObject& parent = GameObject::Create("Parent");
  GameObject* logo = listed->ResultAs<TemplateAsset>()->Instantiate(&parent.transform());
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(logo->Name(), "Logo");
  EXPECT_EQ(logo->transform().Parent(), &parent.transform());
  ASSERT_TRUE(unlisted->Succeeded()) << unlisted->Error();
  // A catalogue entry alone isn't enough; the load fails when no builder is registered under its
  // key.
  EXPECT_EQ(missing->Error(), "No template registered under 'Kovo_2/Missing.prefab'");
}

TEST_F(LocalContent, ConfigureFailsWhatWasRunningAndForgetsWhatWasLoaded) {
  AddLocal("data", "a.txt", "A", "Kovo_2/a.txt", "text");
  Start();
  auto loaded = Content().LoadAssetAsync("Kovo_2/a.txt");
  ASSERT_TRUE(Finish(loaded));
  // The object is already loaded, but this operation is still pending when Configure runs, so it
  // has to fail rather than hand out an object from before the restart.
  auto inFlight = Content().LoadAssetAsync("Kovo_2/a.txt");
  auto size = Content().GetDownloadSizeAsync("Kovo_2/a.txt");
  Content().Configure(Settings());
  ASSERT_TRUE(Finish(inFlight) && Finish(size));
  EXPECT_EQ(inFlight->Error(), "Content system restarted");
  EXPECT_EQ(size->Error(), "Content system restarted");
  EXPECT_EQ(Content().LoadedCount(), 0u);
  // The catalogue file is still on disk, so the restarted system can read it again and load the
  // same key.
  auto after = Content().LoadAssetAsync("Kovo_2/a.txt");
  ASSERT_TRUE(Finish(after));
  EXPECT_TRUE(after->Succeeded()) << after->Error();
}

}  // namespace
}  // namespace Platform
