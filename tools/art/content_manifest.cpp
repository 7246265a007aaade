/*
 * Turns a list of tab-separated fields into an ordered JSON array of entries and builds two
 * documents from that array. Parse goes through the text line by line, looks each key up in the
 * field table, converts the value by the type found there and stores it in the newest entry, which
 * a file line opened. The first line that breaks a rule ends the parse with a line number in the
 * error, so a manifest that is handed out holds complete entries. Manifest and Slices rely on that
 * and check nothing again.
 */
#include "tools/art/content_manifest.h"

#include <charconv>
#include <cmath>
#include <set>
#include <vector>

namespace Kovo::Tools::Art {
namespace {

using Json = nlohmann::ordered_json;

constexpr long long kMaxPixels = 16384;
constexpr double kMaxSeconds = 3600;

enum class FieldType { Text, Pixels, Seconds, Slice, Flag };

struct Field {
  std::string_view key;
  FieldType type;
};

// A row here makes Parse accept the key and picks the check its value goes through, so a new key
// of an existing type needs no other code. Keys match exactly, including case and spaces.
constexpr Field kFields[] = {
    {"file", FieldType::Text},         {"kind", FieldType::Text},         {"purpose", FieldType::Text},
    {"tile", FieldType::Text},         {"width", FieldType::Pixels},      {"height", FieldType::Pixels},
    {"minSeconds", FieldType::Seconds}, {"maxSeconds", FieldType::Seconds}, {"slice", FieldType::Slice},
    {"padded", FieldType::Flag},       {"loop", FieldType::Flag},
};

const Field* FindField(std::string_view key) {
  for (const Field& field : kFields)
    if (field.key == key) return &field;
  return nullptr;
}

// from_chars skips no spaces and takes no plus sign, and the test against the end refuses trailing
// text, so "12px" and an empty value both fail. A number out of range is still written to out:
// callers may use it only when the result is true.
bool WholeNumber(std::string_view text, long long low, long long high, long long& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && out >= low && out <= high;
}

// The value of one field as JSON, or why it is not one.
std::optional<Json> ValueOf(const Field& field, std::string_view value, std::string& why) {
  switch (field.type) {
    case FieldType::Text:
      // The JSON library refuses to write text that is not UTF-8; asking it now names the line.
      try {
        Json text = std::string(value);
        (void)text.dump();
        return text;
      } catch (const nlohmann::json::exception&) {
        why = "the " + std::string(field.key) + " is not UTF-8 text";
        return std::nullopt;
      }
    case FieldType::Pixels: {
      long long pixels = 0;
      if (WholeNumber(value, 1, kMaxPixels, pixels)) return Json(pixels);
      why = "the " + std::string(field.key) + " '" + std::string(value) + "' is not a whole number of pixels from 1 to " +
            std::to_string(kMaxPixels);
      return std::nullopt;
    }
    case FieldType::Seconds: {
      double seconds = 0;
      const char* end = value.data() + value.size();
      auto [ptr, ec] = std::from_chars(value.data(), end, seconds);
      // from_chars also reads "inf" and "nan", which the finite test turns away before the range
      // is looked at.
      if (ec == std::errc() && ptr == end && std::isfinite(seconds) && seconds >= 0 && seconds <= kMaxSeconds) {
        // Whole seconds stay whole numbers in the manifest, as a person would write them.
        if (seconds == std::floor(seconds)) return Json(static_cast<long long>(seconds));
        return Json(seconds);
      }
      why = "the " + std::string(field.key) + " '" + std::string(value) + "' is not a number of seconds from 0 to 3600";
      return std::nullopt;
    }
    case FieldType::Slice: {
      Json borders = Json::array();
      size_t start = 0;
      // The bound includes the size itself so that a trailing space leads to one more, empty part,
      // which WholeNumber refuses. Two spaces in a row fail the same way.
      while (start <= value.size()) {
        const size_t space = value.find(' ', start);
        const std::string_view part = value.substr(start, space == std::string_view::npos ? std::string_view::npos : space - start);
        long long pixels = 0;
        if (!WholeNumber(part, 0, kMaxPixels, pixels)) break;
        borders.push_back(pixels);
        // The count matters only once no space is left: "4 4 8 8" returns four borders, while
        // three or five numbers go to the error below.
        if (space == std::string_view::npos) {
          if (borders.size() == 4) return borders;
          break;
        }
        start = space + 1;
      }
      why = "the slice '" + std::string(value) + "' is not four whole numbers of pixels (left top right bottom)";
      return std::nullopt;
    }
    case FieldType::Flag:
      // A flag that is off is expressed by leaving its line out; "false" is an error.
      if (value == "true") return Json(true);
      why = "the " + std::string(field.key) + " flag is '" + std::string(value) + "', not true";
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

std::optional<ContentManifest> ContentManifest::Parse(std::string_view list, std::string& error) {
  ContentManifest manifest;
  std::set<std::string> files;
  size_t entryLine = 0;
  // Returns the empty optional so that a caller can report and leave in one statement. The line is
  // a parameter because a missing kind is reported at the file line of its entry, not at the line
  // being read.
  auto fail = [&](size_t line, const std::string& why) {
    error = "line " + std::to_string(line) + ": " + why;
    return std::nullopt;
  };
  // True while there are no entries, which lets the first file line through and makes an empty
  // list a valid manifest of no files.
  auto entryComplete = [&]() { return manifest._files.empty() || manifest._files.back().contains("kind"); };

  size_t lineNumber = 0;
  size_t start = 0;
  while (start < list.size()) {
    size_t end = list.find('\n', start);
    if (end == std::string_view::npos) end = list.size();
    std::string_view line = list.substr(start, end - start);
    start = end + 1;
    // Counted before blank lines are skipped, so that the number in an error matches the list as
    // an editor shows it.
    ++lineNumber;
    if (line.empty()) continue;
    const size_t tab = line.find('\t');
    if (tab == std::string_view::npos) return fail(lineNumber, "no tab between the key and the value");
    const std::string_view key = line.substr(0, tab);
    const std::string_view value = line.substr(tab + 1);
    const Field* field = FindField(key);
    if (!field) return fail(lineNumber, "unknown key '" + std::string(key) + "'");
    std::string why;
    std::optional<Json> json = ValueOf(*field, value, why);
    if (!json) return fail(lineNumber, why);
    if (key == "file") {
      // This must run before the new entry is added, while the last entry is still the one being
      // closed.
      if (!entryComplete()) return fail(entryLine, "the entry of " + manifest._files.back()["file"].get<std::string>() + " has no kind");
      if (value.empty()) return fail(lineNumber, "the file name is empty");
      if (!files.insert(std::string(value)).second) return fail(lineNumber, "the file " + std::string(value) + " is listed twice");
      // The new entry starts empty, and the shared code below stores the file name as its first
      // field. Later messages can therefore read the name from any entry.
      manifest._files.push_back(Json::object());
      entryLine = lineNumber;
    } else if (manifest._files.empty()) {
      return fail(lineNumber, "a " + std::string(key) + " comes before any file");
    }
    Json& entry = manifest._files.back();
    if (entry.contains(key)) return fail(lineNumber, "the " + std::string(key) + " of " + entry["file"].get<std::string>() + " is given twice");
    entry[std::string(key)] = std::move(*json);
  }
  // No file line follows the last entry, so its kind is checked here.
  if (!entryComplete()) return fail(entryLine, "the entry of " + manifest._files.back()["file"].get<std::string>() + " has no kind");
  return manifest;
}

nlohmann::ordered_json ContentManifest::Manifest() const {
  Json manifest = Json::object();
  manifest["format"] = 1;
  manifest["root"] = "the content build folder";
  manifest["files"] = _files;
  return manifest;
}

nlohmann::ordered_json ContentManifest::Slices(const nlohmann::ordered_json& areas) const {
  Json slices = Json::object();
  slices["borders"] = "left, top, right, bottom in pixels of the picture: corners stay, edges stretch one way, the middle both ways";
  // An ordered JSON object keeps its members in a vector, so adding a key can move the others. The
  // table reference is used up before the areas are added for that reason.
  Json& table = slices["slices"] = Json::object();
  for (const Json& entry : _files)
    if (entry.contains("slice")) table[entry["file"].get<std::string>()] = entry["slice"];
  slices["areas"] = areas;
  return slices;
}

}  // namespace Kovo::Tools::Art
