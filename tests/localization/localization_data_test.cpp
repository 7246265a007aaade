/*
 * Checks how LocalizationData::Read turns JSON text into a list of keys and values. Bad input has
 * two outcomes: a text that is no language file gives no result and a reason in the error string,
 * while a single bad entry is dropped and named in the skipped list and the other entries are
 * still returned. The case tables pair each input with a fragment of the expected message, so the
 * wording around that fragment may change.
 */
#include "localization/localization_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Kovo {
namespace {

// Read does not merge entries: "B" comes back twice, each in its place. An empty value is valid,
// fields may stand in either order, and an unknown field is ignored.
TEST(LocalizationData, EntriesKeepTheirFileOrderAndDuplicatesStand) {
  std::vector<std::string> skipped;
  const auto data = LocalizationData::Read(
      R"({"items": [{"key": "B", "value": "b"}, {"key": "A", "value": "a {0}\nnext line"}, {"key": "B", "value": "again"},
                    {"key": "Empty", "value": ""}, {"value": "v", "key": "Reordered", "extra": 1}]})",
      nullptr, &skipped);
  ASSERT_TRUE(data);
  EXPECT_TRUE(skipped.empty());
  std::vector<std::string> keys, values;
  for (const auto& item : data->items) {
    keys.push_back(item.key);
    values.push_back(item.value);
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"B", "A", "B", "Empty", "Reordered"}));
  EXPECT_EQ(values, (std::vector<std::string>{"b", "a {0}\nnext line", "again", "", "v"}));
}

TEST(LocalizationData, TextsThatAreNoLanguageFileAreRefusedWithTheReason) {
  // The last case is well-formed JSON, an empty array padded with spaces. The padding alone equals
  // the limit and the brackets push it over, so only the size can be the reason.
  const std::pair<std::string, const char*> cases[] = {
      {"", "not valid JSON"},
      {"{\"items\": [", "not valid JSON"},
      {"{\"items\": [{\"key\": \"A\", \"value\": \"\xff\"}]}", "not valid JSON"},  // not UTF-8
      {"[]", "\"items\" array"},
      {"{\"items\": {}}", "\"items\" array"},
      {"{\"Items\": []}", "\"items\" array"},
      {"\"items\"", "\"items\" array"},
      {"{\"items\": [" + std::string(LocalizationData::kMaxFileBytes, ' ') + "]}", "larger than"},
  };
  for (const auto& [text, reason] : cases) {
    std::string error;
    // The cut keeps a failure of the oversized case from printing the whole text.
    EXPECT_FALSE(LocalizationData::Read(text, &error)) << text.substr(0, 40);
    EXPECT_NE(error.find(reason), std::string::npos) << error;
  }
}

TEST(LocalizationData, EntriesThatCannotBeShownAreLeftOutAndNamed) {
  // One byte over the limit each, the smallest length that must be refused.
  const std::string longValue(LocalizationData::kMaxValueBytes + 1, 'x');
  const std::string longKey(LocalizationData::kMaxKeyBytes + 1, 'k');
  const std::pair<std::string, const char*> cases[] = {
      {R"("just a string")", "is not an object"},
      {R"({"value": "no key"})", "has no \"key\""},
      {R"({"key": 7, "value": "number key"})", "key that is not a string"},
      {R"({"key": "", "value": "empty key"})", "key that is empty"},
      {"{\"key\": \"" + longKey + "\", \"value\": \"v\"}", "key that is longer than"},
      {R"({"key": "A"})", "has no \"value\""},
      {R"({"key": "A", "value": null})", "value that is not a string"},
      {R"({"key": "A", "value": ["x"]})", "value that is not a string"},
      {"{\"key\": \"A\", \"value\": \"" + longValue + "\"}", "value that is longer than"},
      {R"({"key": "A", "value": "nul\u0000inside"})", "NUL"},
      {R"({"key": "nul\u0000key", "value": "v"})", "NUL"},
  };
  for (const auto& [entry, reason] : cases) {
    std::vector<std::string> skipped;
    // The good entry comes first, which puts the bad one at index 1. The message must therefore
    // say "entry 1", counting from zero.
    const auto data = LocalizationData::Read(R"({"items": [{"key": "Kept", "value": "yes"}, )" + entry + "]}", nullptr, &skipped);
    ASSERT_TRUE(data) << entry.substr(0, 60);
    ASSERT_EQ(data->items.size(), 1u) << entry.substr(0, 60);
    EXPECT_EQ(data->items[0].key, "Kept");
    ASSERT_EQ(skipped.size(), 1u) << entry.substr(0, 60);
    EXPECT_NE(skipped[0].find("entry 1"), std::string::npos) << skipped[0];
    EXPECT_NE(skipped[0].find(reason), std::string::npos) << skipped[0];
  }
  // The longest texts that are allowed are kept.
  const std::string atLimit(LocalizationData::kMaxValueBytes, 'x');
  // Exactly kMaxValueBytes long, so the limit itself is allowed. The call also shows that the
  // error and skipped arguments may be left out.
  const auto data = LocalizationData::Read("{\"items\": [{\"key\": \"A\", \"value\": \"" + atLimit + "\"}]}");
  ASSERT_TRUE(data);
  ASSERT_EQ(data->items.size(), 1u);
  EXPECT_EQ(data->items[0].value, atLimit);
}

}  // namespace
}  // namespace Kovo
