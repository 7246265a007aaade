/*
 * Tests the path from a text list of tab-separated keys and values to the JSON made from it. A
 * file line opens an entry and the lines after it fill in its fields. Manifest() gives the entries
 * as typed JSON, and Slices() combines their slice fields with areas passed in by the caller. A
 * list that breaks a rule yields no manifest, and the error text names the line at fault.
 */
#include "tools/art/content_manifest.h"

#include <gtest/gtest.h>

#include <string>

namespace Kovo::Tools::Art {
namespace {

using Json = nlohmann::ordered_json;

// Texts reach the manifest as they were written, whatever they hold, and the JSON reads back as the same
// values; fields keep their types and their order.
TEST(ContentManifest, WritesAnyTextAsAValidStringAndTypesTheFields) {
  // The value itself contains a tab, so only the first tab of a line may split key from value.
  // Quotes, the backslash, multi-byte UTF-8 and placeholder-like text must come through unchanged.
  const std::string purpose = "the \"quoted\" word, a back\\slash, a\ttab, caf\xC3\xA9 and \xD0\x9E\xD0\x9A; @VAR@ ${x} $<0:y>";
  // Holds three entries, with a blank line between the first two that the parser must skip.
  const std::string list = "file\tui/btn.png\nkind\timage\nwidth\t480\nheight\t160\npurpose\t" + purpose +
                           "\npadded\ttrue\ntile\tvertical\nslice\t56 40 56 0\n"
                           "\n"
                           "file\tsounds/menu.ogg\nkind\tsound\npurpose\tmenu music\nminSeconds\t30\nmaxSeconds\t0.05\nloop\ttrue\n"
                           "file\tart_manifest.json\nkind\tjson\n";
  std::string error;
  const auto manifest = ContentManifest::Parse(list, error);
  ASSERT_TRUE(manifest) << error;
  ASSERT_EQ(manifest->Size(), 3u);

  const Json written = manifest->Manifest();
  const Json read = Json::parse(written.dump(2));  // what a reader of the file gets
  EXPECT_EQ(read["format"], 1);
  const Json& picture = read["files"][0];
  EXPECT_EQ(picture["purpose"].get<std::string>(), purpose);
  EXPECT_EQ(picture["width"], 480);
  // The library treats 480 and 480.0 as equal, so the integer type needs a check of its own.
  EXPECT_TRUE(picture["width"].is_number_integer());
  EXPECT_EQ(picture["padded"], true);
  EXPECT_EQ(picture["slice"], Json::parse("[56, 40, 56, 0]"));
  std::vector<std::string> keys;
  // ordered_json keeps insertion order, so the keys come out as the list gave them instead of
  // sorted by name.
  for (const auto& [key, value] : picture.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"file", "kind", "width", "height", "purpose", "padded", "tile", "slice"}));
  const Json& sound = read["files"][1];
  EXPECT_EQ(sound["minSeconds"], 30);
  EXPECT_DOUBLE_EQ(sound["maxSeconds"].get<double>(), 0.05);
  EXPECT_EQ(sound["loop"], true);
  // An entry with nothing but a file and a kind gets no default fields.
  EXPECT_EQ(read["files"][2], Json::parse(R"({"file": "art_manifest.json", "kind": "json"})"));

  const Json slices = Json::parse(manifest->Slices(Json::parse(R"({"ui/btn.png": {"label": [1, 2, 3, 4]}})")).dump(2));
  // The sound and the JSON file have no slice, so they do not appear here.
  EXPECT_EQ(slices["slices"], Json::parse(R"({"ui/btn.png": [56, 40, 56, 0]})"));
  EXPECT_EQ(slices["areas"]["ui/btn.png"]["label"][3], 4);
  EXPECT_TRUE(slices["borders"].is_string());
}

// A list the build got wrong stops the build with the line and the reason, instead of a manifest that
// says something else or a JSON library error.
TEST(ContentManifest, RefusesAWrongListNamingTheLine) {
  struct Case {
    std::string list;
    std::string error;
  };
  const std::string head = "file\tui/a.png\nkind\timage\n";
  for (const Case& c : std::initializer_list<Case>{
           {"kind\timage\n", "line 1: a kind comes before any file"},
           {head + "colour\tred\n", "line 3: unknown key 'colour'"},
           {head + "width 12\n", "line 3: no tab between the key and the value"},
           {head + "width\t12px\n", "line 3: the width '12px' is not a whole number of pixels from 1 to 16384"},
           {head + "height\t0\n", "line 3: the height '0' is not a whole number of pixels from 1 to 16384"},
           {head + "height\t99999999999999999999\n", "line 3: the height '99999999999999999999' is not"},
           {head + "slice\t1 2 3\n", "line 3: the slice '1 2 3' is not four whole numbers"},
           {head + "slice\t1 2 3 4 5\n", "line 3: the slice '1 2 3 4 5' is not four whole numbers"},
           {head + "slice\t1  2 3 4\n", "line 3: the slice '1  2 3 4' is not four whole numbers"},
           {head + "minSeconds\tnan\n", "line 3: the minSeconds 'nan' is not a number of seconds"},
           {head + "maxSeconds\t-1\n", "line 3: the maxSeconds '-1' is not a number of seconds"},
           {head + "padded\tyes\n", "line 3: the padded flag is 'yes', not true"},
           {head + "purpose\tcaf\xE9\n", "line 3: the purpose is not UTF-8 text"},
           {head + "width\t4\nwidth\t4\n", "line 4: the width of ui/a.png is given twice"},
           {head + head, "line 3: the file ui/a.png is listed twice"},
           {head + "file\tui/b.png\nwidth\t4\nfile\tui/c.png\nkind\timage\n", "line 3: the entry of ui/b.png has no kind"},
           {head + "file\tui/b.png\n", "line 3: the entry of ui/b.png has no kind"},
           {"file\t\nkind\timage\n", "line 1: the file name is empty"},
       }) {
    std::string error;
    EXPECT_FALSE(ContentManifest::Parse(c.list, error)) << c.list;
    // rfind with position 0 tests whether the message starts with the expected text, so a case may
    // give only its beginning.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << "got: " << error;
  }
}

}  // namespace
}  // namespace Kovo::Tools::Art
