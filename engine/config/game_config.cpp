/*
 * Converts the tuning record to JSON text and back, and refuses values outside its limits. One
 * field list drives both directions: it hands each key and member to a visitor, and the member's
 * type selects the Read or Write overload. Parsing fills a fresh record that starts from the
 * built-in values, then checks it as a whole, and throws at the first fault, so no half-read
 * record gets out. Loading from a file turns such a fault into a log entry and the built-in
 * record.
 */
#include "engine/config/game_config.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/application.h"
#include "platform/core/file_util.h"
#include "platform/core/log.h"

namespace Kovo::Engine::Config {
namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Every field with its file key, in declaration order; the one list both reading and writing use.
template <typename Config, typename Visit>
void ForEachField(Config& c, Visit&& visit) {
  // A member missing from this list would be neither read nor written, and its key in a file would
  // be reported as unknown. Config deduces to a const type when ToJson calls, so the same list
  // serves a read-only record.
  visit("MenuMusic", c.MenuMusic);
  visit("TimesToShowRatePopup", c.TimesToShowRatePopup);
  visit("songPitch", c.songPitch);
  visit("musicGameVolume", c.musicGameVolume);
  visit("SecondsInTheFutureToSpawnNotes", c.SecondsInTheFutureToSpawnNotes);
  visit("SecondsToDestroynote", c.SecondsToDestroynote);
  visit("SecondsToStartPlay", c.SecondsToStartPlay);
  visit("LineLargeWidth", c.LineLargeWidth);
  visit("NoteMissManiaLoss", c.NoteMissManiaLoss);
  visit("NoteHitManiaIncrement", c.NoteHitManiaIncrement);
  visit("ScoresNormalNote", c.ScoresNormalNote);
  visit("ScoreLargeNote", c.ScoreLargeNote);
  visit("ScoreConnectedNote", c.ScoreConnectedNote);
  visit("ScorePerSecond", c.ScorePerSecond);
  visit("ComboHitDistanceValue", c.ComboHitDistanceValue);
  visit("SpecialModeScoreToMultiplyPerHit", c.SpecialModeScoreToMultiplyPerHit);
  visit("ScoreToEarnOneCoin", c.ScoreToEarnOneCoin);
  visit("CurveSpeed", c.CurveSpeed);
  visit("TimeToScaleNoteUpInButtonEffect", c.TimeToScaleNoteUpInButtonEffect);
  visit("TimeToScaleNoteDownInButtonEffect", c.TimeToScaleNoteDownInButtonEffect);
  visit("HitRateToEarnStars", c.HitRateToEarnStars);
  visit("CoinsToBuyContinue", c.CoinsToBuyContinue);
  visit("CoinsEarneadPerVideoWatched", c.CoinsEarneadPerVideoWatched);
  visit("VibrateMsOnNoteHit", c.VibrateMsOnNoteHit);
  visit("VibrateAmplitudeOnNoteHit", c.VibrateAmplitudeOnNoteHit);
  visit("colorParticleRed", c.colorParticleRed);
  visit("colorParticleGreen", c.colorParticleGreen);
  visit("colorParticleYellow", c.colorParticleYellow);
  visit("colorParticleBlue", c.colorParticleBlue);
  visit("colorParticleLightBlue", c.colorParticleLightBlue);
  visit("colorParticlePurple", c.colorParticlePurple);
  visit("ButtonDisableColor", c.ButtonDisableColor);
  visit("SpecialModeDuration", c.SpecialModeDuration);
  visit("PercentOfHitsToReachSpecialMode", c.PercentOfHitsToReachSpecialMode);
  visit("noteNormalTemplate", c.noteNormalTemplate);
  visit("noteLargeTemplate", c.noteLargeTemplate);
  visit("noteConnectedTemplate", c.noteConnectedTemplate);
  visit("fretTemplate", c.fretTemplate);
  visit("skinDefault", c.skinDefault);
  visit("speedDefault", c.speedDefault);
  visit("difficultyDefault", c.difficultyDefault);
}

// The key leads the message in quotes, and array readers pass it with an index, so a bad element
// reads: "HitRateToEarnStars[1]" must be an integer, found string.
[[noreturn]] void Fail(std::string_view key, const std::string& what) {
  throw GameConfigError("\"" + std::string(key) + "\" " + what);
}

// Readers, one per field type; each throws naming the key when the JSON value does not fit.
float ReadFloat(std::string_view key, const Json& value) {
  if (!value.is_number()) Fail(key, std::string("must be a number, found ") + value.type_name());
  double d = value.get<double>();
  // The bound lies just below the largest float, so the narrowing cast below cannot overflow.
  if (!std::isfinite(d) || std::fabs(d) > 3.4e38) Fail(key, "is out of range");
  return static_cast<float>(d);
}

template <typename Int>
Int ReadInt(std::string_view key, const Json& value) {
  // A number written as 3.0 counts as floating point in nlohmann and is refused here, even though
  // its value is whole.
  if (!value.is_number_integer()) Fail(key, std::string("must be an integer, found ") + value.type_name());
  // The parser stores non-negative integers as unsigned and negative ones as signed, so each kind
  // is compared in its own type. For an int field, 3000000000 fails in this branch instead of
  // wrapping to a negative number.
  if (value.is_number_unsigned()) {
    if (value.get<unsigned long long>() > static_cast<unsigned long long>(std::numeric_limits<Int>::max()))
      Fail(key, "is out of range");
  } else {
    long long v = value.get<long long>();
    if (v < std::numeric_limits<Int>::min() || v > std::numeric_limits<Int>::max()) Fail(key, "is out of range");
  }
  return value.get<Int>();
}

void Read(std::string_view key, const Json& value, float& field) { field = ReadFloat(key, value); }
void Read(std::string_view key, const Json& value, int& field) { field = ReadInt<int>(key, value); }
void Read(std::string_view key, const Json& value, std::int64_t& field) { field = ReadInt<std::int64_t>(key, value); }

void Read(std::string_view key, const Json& value, std::string& field) {
  if (!value.is_string()) Fail(key, std::string("must be a string, found ") + value.type_name());
  field = value.get<std::string>();
}

// The file's array replaces the built-in one whole, with no merging by element. Its length is not
// tested here; Check does that once all fields are read.
void Read(std::string_view key, const Json& value, std::vector<int>& field) {
  if (!value.is_array()) Fail(key, std::string("must be an array of integers, found ") + value.type_name());
  std::vector<int> out;
  for (size_t i = 0; i < value.size(); ++i) out.push_back(ReadInt<int>(std::string(key) + "[" + std::to_string(i) + "]", value[i]));
  field = std::move(out);
}

void Read(std::string_view key, const Json& value, std::vector<float>& field) {
  if (!value.is_array()) Fail(key, std::string("must be an array of numbers, found ") + value.type_name());
  std::vector<float> out;
  for (size_t i = 0; i < value.size(); ++i) out.push_back(ReadFloat(std::string(key) + "[" + std::to_string(i) + "]", value[i]));
  field = std::move(out);
}

void Read(std::string_view key, const Json& value, Platform::Color& field) {
  // The type test has to come first: get_ref throws nlohmann's own exception on a value that is
  // not a string, and Load catches only GameConfigError.
  if (!value.is_string() || !Platform::Color::FromHex(value.get_ref<const std::string&>().c_str(), field))
    Fail(key, "must be a colour text \"#RRGGBB\" or \"#RRGGBBAA\"");
}

void Read(std::string_view key, const Json& value, Curve& field) {
  if (!value.is_array()) Fail(key, std::string("must be an array of {\"time\", \"value\"} keys, found ") + value.type_name());
  std::vector<Curve::Key> keys;
  for (size_t i = 0; i < value.size(); ++i) {
    const Json& entry = value[i];
    std::string at = std::string(key) + "[" + std::to_string(i) + "]";
    // Both members must be known to exist before they are indexed, because operator[] on a const
    // JSON object has undefined behaviour for a missing key. Other members of the entry are
    // ignored.
    if (!entry.is_object() || !entry.contains("time") || !entry.contains("value"))
      Fail(at, "must be an object {\"time\": number, \"value\": number}");
    keys.push_back({ReadFloat(at + ".time", entry["time"]), ReadFloat(at + ".value", entry["value"])});
  }
  // The Curve constructor checks the order of the keys. Its std::invalid_argument is not a
  // GameConfigError, so it is rethrown as one here, with the field's key added; otherwise it would
  // pass through Load.
  try {
    field = Curve(std::move(keys));
  } catch (const std::invalid_argument& error) {
    Fail(key, error.what());
  }
}

// Writers for the file form.
// Floats are written in their shortest exact form (0.8, not 0.800000011920929).
double Tidy(float value) {
  // Room for the shortest form of a float plus the terminator, which to_chars does not write and
  // strtod needs.
  char text[32];
  auto result = std::to_chars(text, text + sizeof text, value);
  *result.ptr = '\0';
  // Reading the short text as a double gives a value that also prints short; a direct cast would
  // carry the float's rounding error into the file.
  return std::strtod(text, nullptr);
}
OrderedJson Write(const Platform::Color& color) {
  // Rounding rather than truncating brings a channel back to the byte it was read from: 0xB4 is
  // stored as 180/255 and returns as 180. The clamp keeps each channel to two hex digits, so the
  // text fits its 10 bytes with the terminator.
  auto channel = [](float v) { return static_cast<int>(std::lround(Platform::Clamp01(v) * 255.0f)); };
  char text[10];
  std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", channel(color.r), channel(color.g), channel(color.b),
                channel(color.a));
  return text;
}
OrderedJson Write(const Curve& curve) {
  OrderedJson keys = OrderedJson::array();
  // nlohmann turns a list of pairs that each begin with a string into an object, so a key comes
  // out as {"time": 0.5, "value": 8.0}, the shape the curve reader expects.
  for (const Curve::Key& key : curve.Keys()) keys.push_back({{"time", Tidy(key.time)}, {"value", Tidy(key.value)}});
  return keys;
}
OrderedJson Write(float value) { return Tidy(value); }
OrderedJson Write(const std::vector<float>& values) {
  OrderedJson out = OrderedJson::array();
  for (float v : values) out.push_back(Tidy(v));
  return out;
}
// Takes the types without an overload of their own: integers, strings and integer arrays. On an
// equal match a plain function wins over a template, so floats still go through Tidy.
template <typename T> OrderedJson Write(const T& value) { return value; }

// Values the game cannot play with: they would index past the hit types or stars, divide by a zero
// speed, or put the meter and shares outside their ranges.
void Check(const GameConfig& c) {
  if (c.ScoresNormalNote.size() != 3) Fail("ScoresNormalNote", "must hold 3 scores (perfect, good, bad)");
  if (c.ComboHitDistanceValue.size() != 3) Fail("ComboHitDistanceValue", "must hold 3 bounds (perfect, good, bad)");
  // The size test above makes these three indexes valid. Neighbouring bounds may be equal; only a
  // falling one is refused.
  for (size_t i = 0; i < 3; ++i) {
    if (c.ComboHitDistanceValue[i] < 0 || (i > 0 && c.ComboHitDistanceValue[i] < c.ComboHitDistanceValue[i - 1]))
      Fail("ComboHitDistanceValue", "must hold bounds of 0 or more in increasing order");
  }
  // The size test stands first so that the indexing after it is valid. Lower limit, order and
  // upper limit together hold both values within 0..100.
  if (c.HitRateToEarnStars.size() != 2 || c.HitRateToEarnStars[0] > c.HitRateToEarnStars[1] ||
      c.HitRateToEarnStars[0] < 0 || c.HitRateToEarnStars[1] > 100)
    Fail("HitRateToEarnStars", "must hold 2 percentages (2 stars, 3 stars) in increasing order");
  // A curve without keys evaluates to 0, which would be a scroll speed of zero.
  if (c.CurveSpeed.Keys().empty()) Fail("CurveSpeed", "needs at least one key");
  // Testing the keys covers every slider value: the lines between positive values stay positive,
  // and the ends are flat.
  for (const Curve::Key& key : c.CurveSpeed.Keys())
    if (!(key.value > 0)) Fail("CurveSpeed", "values (units per second) must be above 0");
  if (c.musicGameVolume < 0 || c.musicGameVolume > 1) Fail("musicGameVolume", "must be within 0..1");
  if (c.PercentOfHitsToReachSpecialMode < 0 || c.PercentOfHitsToReachSpecialMode > 1)
    Fail("PercentOfHitsToReachSpecialMode", "must be within 0..1");
  if (c.NoteMissManiaLoss < 0 || c.NoteMissManiaLoss > 100) Fail("NoteMissManiaLoss", "must be within 0..100");
  if (c.NoteHitManiaIncrement < 0 || c.NoteHitManiaIncrement > 100) Fail("NoteHitManiaIncrement", "must be within 0..100");
  if (c.ScoreToEarnOneCoin <= 0) Fail("ScoreToEarnOneCoin", "must be above 0");
  if (c.TimeToScaleNoteUpInButtonEffect < 0) Fail("TimeToScaleNoteUpInButtonEffect", "must be 0 or more");
  if (c.TimeToScaleNoteDownInButtonEffect < 0) Fail("TimeToScaleNoteDownInButtonEffect", "must be 0 or more");
  if (!(c.SecondsInTheFutureToSpawnNotes > 0)) Fail("SecondsInTheFutureToSpawnNotes", "must be above 0");
  if (c.SpecialModeDuration < 0) Fail("SpecialModeDuration", "must be 0 or more");
  if (c.skinDefault < 0 || c.skinDefault > 3) Fail("skinDefault", "must be a skin number 0..3");
  if (c.difficultyDefault < 0 || c.difficultyDefault > 3) Fail("difficultyDefault", "must be a difficulty index 0..3");
}

}  // namespace

GameConfig GameConfig::Parse(std::string_view json, std::vector<std::string>* warnings) {
  // The last argument turns exceptions off, so bad syntax comes back as a discarded value and can
  // be reported as a GameConfigError.
  Json document = Json::parse(json.begin(), json.end(), nullptr, false);
  if (document.is_discarded()) throw GameConfigError("the text is not valid JSON");
  if (!document.is_object()) throw GameConfigError(std::string("the tuning must be a JSON object, found ") + document.type_name());

  GameConfig config;
  size_t known = 0;
  ForEachField(config, [&](std::string_view key, auto& field) {
    auto it = document.find(key);
    // Only an absent key keeps the built-in value. A key that holds null is present, and its
    // reader refuses it.
    if (it == document.end()) return;
    ++known;
    Read(key, *it, field);
  });
  // Object keys are unique, so a count of recognised keys below the document's size proves that
  // some key is unknown. With three keys, one of them misspelt, known is 2 and the slower search
  // for the name runs.
  if (warnings && known < document.size()) {
    // The field list needs a record to visit; the values of this one are not used.
    GameConfig probe;
    for (const auto& item : document.items()) {
      bool isField = false;
      ForEachField(probe, [&](std::string_view key, auto&) { isField = isField || key == item.key(); });
      if (!isField) warnings->push_back("unknown key \"" + item.key() + "\" ignored");
    }
  }
  // Runs after all fields are in, so it judges the final mix of file values and built-in values.
  Check(config);
  return config;
}

GameConfig GameConfig::Load(const std::string& path) {
  auto text = Platform::ReadFile(path);
  if (!text) {
    Platform::Log::Error("Tuning file ", path, " cannot be read; using the built-in tuning");
    return GameConfig();
  }
  try {
    std::vector<std::string> warnings;
    GameConfig config = Parse(*text, &warnings);
    // Reached only when parsing succeeds; after a failure the error alone is logged.
    for (const std::string& warning : warnings) Platform::Log::Warning("Tuning file ", path, ": ", warning);
    return config;
  } catch (const GameConfigError& error) {
    Platform::Log::Error("Tuning file ", path, ": ", error.what(), "; using the built-in tuning");
    // One bad key costs the whole file: valid values beside it are dropped as well.
    return GameConfig();
  }
}

std::string GameConfig::ContentFilePath() {
  return (std::filesystem::path(Platform::Application::ContentPath()) / "config" / "GameConfig.json").string();
}

std::string GameConfig::ToJson() const {
  // The ordered type keeps insertion order, which is the field order; plain nlohmann::json would
  // sort the keys by name.
  OrderedJson document = OrderedJson::object();
  ForEachField(*this, [&](std::string_view key, const auto& field) { document[std::string(key)] = Write(field); });
  return document.dump(2);
}

}  // namespace Kovo::Engine::Config
