// The remote configuration's document and cache texts: what a document gives is cached in a form that
// reads back the same, even when writing every value as a quoted text makes the cache larger than the
// largest document.
#include "platform/vessa/records/remote_config_document.h"

#include <gtest/gtest.h>

#include <string>

namespace Platform {
namespace {

namespace Document = RemoteConfigDocument;

TEST(RemoteConfigDocument, TheCacheOfADocumentNearItsLimitReadsBackTheSameValues) {
  // Numbers become quoted texts on their own indented lines: "k0":1, is cached as   "k0": "1",
  std::string text = "{";
  for (int i = 0; text.size() + 32 < Document::kMaximumDocument; ++i) text += "\"k" + std::to_string(i) + "\":1,";
  text += "\"last\":true}";
  ASSERT_LE(text.size(), Document::kMaximumDocument);
  std::string why;
  const auto values = Document::Read(text, why);
  ASSERT_TRUE(values.has_value()) << why;
  EXPECT_EQ(values->at("k0"), "1");
  EXPECT_EQ(values->at("last"), "true");
  const std::string cache = Document::CacheText(*values);
  EXPECT_GT(cache.size(), Document::kMaximumDocument);
  const auto again = Document::ReadCache(cache, why);
  ASSERT_TRUE(again.has_value()) << why;
  EXPECT_EQ(*again, *values);
}

TEST(RemoteConfigDocument, RefusesWhatIsNoObjectOfPlainValuesAndSaysWhy) {
  const std::string tooLong(Document::kMaximumKey + 1, 'k');
  const char* documents[] = {"", "[1]", "{\"a\": null}", "{\"a\": [1]}", "{\"a\": {}}", "{\"\": \"x\"}", "{\"a\": 1e400}"};
  for (const char* text : documents) {
    std::string why;
    EXPECT_FALSE(Document::Read(text, why).has_value()) << text;
    EXPECT_FALSE(why.empty()) << text;
  }
  std::string why;
  EXPECT_FALSE(Document::Read("{\"" + tooLong + "\": 1}", why).has_value());
  EXPECT_FALSE(Document::Read(std::string(Document::kMaximumDocument + 1, ' '), why).has_value());
  EXPECT_FALSE(Document::ReadCache("{\"a\": \"1\"}", why).has_value()) << "the values belong in \"values\"";
  EXPECT_FALSE(Document::ReadCache(std::string(Document::kMaximumCache + 1, ' '), why).has_value());
}

}  // namespace
}  // namespace Platform
