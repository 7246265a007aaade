/*
 * Checks a content catalog from both sides: one built in code must survive being written to JSON
 * and parsed again, and broken documents must be refused with a message that names the problem.
 * Entries map a key to a bundle, and the bundle says whether its data is local or remote, so the
 * lookups go from key to entry to bundle. Both tests share one digest, since a remote bundle
 * without a valid one is refused.
 */
#include "platform/content/content_catalog.h"

#include <gtest/gtest.h>

#include "platform/net/sha256.h"

namespace Platform {
namespace {

const std::string kDigest = Sha256::Of("x");

TEST(ContentCatalog, ReadsWhatItWrites) {
  ContentCatalog catalog;
  std::string error;
  ASSERT_TRUE(catalog.AddBundle({"songs", false, "bundles/songs", "", 0, ""}, &error)) << error;
  ASSERT_TRUE(catalog.AddBundle({"song_abc", true, "", "songs/abc.ogg", 1234, kDigest}, &error)) << error;
  ASSERT_TRUE(catalog.AddEntry({"Kovo_2/Songs/SongDataBase", "songs", "SongDataBase.json", "SongDataBase"}, &error));
  ASSERT_TRUE(catalog.AddEntry({"Kovo_2/Songs/abc.ogg", "song_abc", "", "audio"}, &error));
  ASSERT_TRUE(catalog.AddEntry({"Kovo_2/Menu/Logo.prefab", "", "", "template"}, &error));

  auto read = ContentCatalog::Parse(catalog.ToJson().dump(), &error);
  ASSERT_TRUE(read) << error;
  // Comparing the whole JSON also covers the fields and entries that aren't looked at one by one
  // below.
  EXPECT_EQ(read->ToJson(), catalog.ToJson());
  const ContentEntry* song = read->Find("Kovo_2/Songs/abc.ogg");
  ASSERT_NE(song, nullptr);
  EXPECT_EQ(song->type, "audio");
  // An entry holds only its bundle's name, so finding the remote file takes this second lookup.
  const ContentBundleInfo* remote = read->Bundle(song->bundle);
  ASSERT_NE(remote, nullptr);
  EXPECT_TRUE(remote->remote);
  EXPECT_EQ(remote->remotePath, "songs/abc.ogg");
  EXPECT_EQ(remote->size, 1234);
  EXPECT_EQ(remote->sha256, kDigest);
  EXPECT_EQ(read->Find("Kovo_2/Songs/SongDataBase")->path, "SongDataBase.json");
  EXPECT_EQ(read->Find("kovo_2/songs/abc.ogg"), nullptr);  // keys are exact
}

TEST(ContentCatalog, RefusesDocumentsThatCouldReachOutsideOrAreIncomplete) {
  struct Case {
    const char* what;
    std::string json;
    const char* errorPart;
  };
  // Wraps the members of both maps in an otherwise valid document, so that each case breaks a
  // single rule.
  auto doc = [](const std::string& bundles, const std::string& entries) {
    return R"({"format":1,"bundles":{)" + bundles + R"(},"entries":{)" + entries + "}}";
  };
  // A valid digest, quoted for JSON. Without it, the remote cases would fail for lacking a digest
  // instead of for their own reason.
  const std::string sha = "\"" + kDigest + "\"";
  const Case cases[] = {
      {"not JSON", "{nope", "not a JSON object"},
      {"other format", R"({"format":2})", "format 2"},
      {"bundle name with a path", doc(R"("../x":{"local":"a"})", ""), "invalid bundle name"},
      {"local folder going up", doc(R"("a":{"local":"../../etc"})", ""), "unsafe folder"},
      {"absolute remote path", doc(R"("a":{"remote":"/etc/passwd","size":1,"sha256":)" + sha + "}", ""), "unsafe remote path"},
      {"remote without digest", doc(R"("a":{"remote":"a.ogg","size":1})", ""), "no valid SHA-256"},
      {"entry path going up", doc(R"("a":{"local":"a"})", R"("k":{"bundle":"a","path":"x/../../y","type":"text"})"), "unsafe path"},
      {"unknown bundle", doc("", R"("k":{"bundle":"b","path":"x","type":"text"})"), "unknown bundle"},
      {"path in a remote bundle", doc(R"("a":{"remote":"a.ogg","size":1,"sha256":)" + sha + "}", R"("k":{"bundle":"a","path":"x","type":"audio"})"), "cannot have a path"},
      {"no type", doc(R"("a":{"local":"a"})", R"("k":{"bundle":"a","path":"x"})"), "has no type"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_FALSE(ContentCatalog::Parse(c.json, &error));
    // Checks the reason as well as the refusal: a document turned down by a different rule fails
    // the test.
    EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace Platform
