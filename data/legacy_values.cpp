/*
 * An older edition's JSON text becomes a set of optional values, where an unusable member stays
 * unset instead of ending the read. FromJsonText parses the text, reads the top-level members
 * through one LegacyReader and makes a further one per song object, and they share one list of
 * dropped members. Range and name checks sit in LegacyReader, on top of the JSON reader it wraps.
 * ApplyTo lays a song's given slots over a SongInfo.
 */
#include "data/legacy_values.h"

#include <algorithm>
#include <limits>

#include "platform/core/log.h"

namespace Kovo {
namespace {

using JsonFields::DroppedMembers;
using JsonFields::Json;
using JsonFields::Reader;

// The per-difficulty member names of a song object, slot by slot (the older editions called Medium "Normal").
struct SlotNames {
  std::array<const char*, SongInfo::kSlots> score, stars, hitrate;
};
constexpr SlotNames kSongSlots = {{"scoreEasy", "scoreNormal", "scoreHard"},
                                  {"starsEasy", "starsNormal", "starsHard"},
                                  {"hitRateEasy", "hitRateNormal", "hitRateHard"}};
// Local songs use other member names. The names in each row must keep the order of the SongInfo
// slots, since Slots pairs them by index.
constexpr SlotNames kLocalSongSlots = {{"scoreModeEasy", "scoreModeMedium", "scoreModeHard"},
                                       {"starsModeEasy", "starsModeMedium", "starsModeHard"},
                                       {"hitsModeEasy", "hitsModeMedium", "hitsModeHard"}};

class LegacyReader {
 public:
  // The object is held by reference, so the parsed document must outlive this reader. _reader is
  // declared before _path and is therefore given the path before it is moved from; swapping the
  // two members would break that.
  LegacyReader(const Json& object, DroppedMembers* dropped, std::string path)
      : _object(object), _reader(object, dropped, path), _dropped(dropped), _path(std::move(path)) {}

  std::optional<bool> Bool(std::string_view key) {
    bool value = false;
    if (!_reader.ReadBool(key, value)) return std::nullopt;
    return value;
  }
  std::optional<std::string> String(std::string_view key) {
    std::string value;
    if (!_reader.ReadString(key, value)) return std::nullopt;
    return value;
  }
  // A 32-bit integer from 0 to `maximum`.
  std::optional<int> Count(std::string_view key, int maximum = std::numeric_limits<int>::max()) {
    int value = 0;
    if (!_reader.ReadInt(key, value)) return std::nullopt;
    if (value < 0 || value > maximum) {
      Drop(key, "is " + std::to_string(value) + ", out of 0 to " + std::to_string(maximum));
      return std::nullopt;
    }
    return value;
  }
  std::optional<float> Percent(std::string_view key) {
    float value = 0;
    if (!_reader.ReadFloat(key, value)) return std::nullopt;
    // The range test is negated so that NaN, for which both comparisons are false, is refused as
    // well.
    if (!(value >= 0 && value <= LegacyValues::kMaximumHitrate)) {
      Drop(key, "is " + std::to_string(value) + ", out of 0 to 100 percent");
      return std::nullopt;
    }
    return value;
  }
  LegacySlots Slots(const SlotNames& names) {
    LegacySlots slots;
    // Values are judged one by one: 4 stars leave that slot's stars unset, while its score and hit
    // rate are still taken.
    for (int i = 0; i < SongInfo::kSlots; ++i) {
      slots.score[i] = Count(names.score[i]);
      slots.stars[i] = Count(names.stars[i], LegacyValues::kMaximumStars);
      slots.hitrate[i] = Percent(names.hitrate[i]);
    }
    return slots;
  }
  // A song object must name its song: without a code (or path) there is nothing to attach its results to.
  std::optional<std::string> Name(std::string_view key) {
    std::optional<std::string> name = String(key);
    if (name && name->empty()) {
      Drop(key, "is empty");
      return std::nullopt;
    }
    if (!name && !_object.contains(key)) Drop(key, "is absent");
    return name;
  }
  // Notes the whole object as dropped.
  void DropObject(std::string_view why) { Note(_path, why); }

  // The array member `key`: its objects, each with its path. A member that is not an array is dropped.
  std::vector<std::pair<const Json*, std::string>> Objects(std::string_view key) {
    // The pointers lead into the parsed document and need it to stay alive and unchanged. The
    // second entry of "arrValues" gets the path "arrValues[1]", so a bad star count in it is noted
    // as "arrValues[1].starsHard".
    std::vector<std::pair<const Json*, std::string>> list;
    const auto found = _object.find(key);
    if (found == _object.end() || found->is_null()) return list;
    if (!found->is_array()) {
      Drop(key, "is not an array");
      return list;
    }
    for (std::size_t i = 0; i < found->size(); ++i) {
      std::string element = std::string(key) + "[" + std::to_string(i) + "]";
      if ((*found)[i].is_object())
        list.emplace_back(&(*found)[i], std::move(element));
      else
        Note(element, "is not an object");
    }
    return list;
  }

 private:
  void Drop(std::string_view key, std::string_view why) {
    Note(_path.empty() ? std::string(key) : _path + "." + std::string(key), why);
  }
  void Note(std::string path, std::string_view why) {
    // Logging has to come first, because the path is moved into the list afterwards.
    Platform::Log::Warning("Legacy data: member \"", path, "\" ", why, "; it is not taken over");
    if (_dropped) _dropped->push_back({std::move(path), std::string(why)});
  }

  const Json& _object;
  Reader _reader;
  DroppedMembers* _dropped;
  std::string _path;
};

}  // namespace

void LegacySlots::ApplyTo(SongInfo& info) const {
  for (int i = 0; i < SongInfo::kSlots; ++i) {
    // A given 0 counts as a value: scores 100, unset and 0 laid over 5, 7 and 9 give 100, 7 and 0.
    if (score[i]) info.score[i] = *score[i];
    if (stars[i]) info.stars[i] = *stars[i];
    if (hitrate[i]) info.hitrate[i] = *hitrate[i];
  }
}

std::string LegacyLocalSong::Code() const {
  std::string code = path;
  // This must stay the same rule as LocalSongSaveData::CodeFromPath, or the results would go to a
  // code that the local song does not have. Both turn "My Song.mp3" into "My_Song.mp3".
  std::replace(code.begin(), code.end(), ' ', '_');
  return code;
}

std::optional<LegacyValues> LegacyValues::FromJsonText(std::string_view text, LegacyEdition edition,
                                                       DroppedMembers* dropped, std::string* error) {
  const std::optional<Json> document = JsonFields::ParseObject(text, dropped, error);
  if (!document) return std::nullopt;
  LegacyReader top(*document, dropped, {});
  LegacyValues values;
  values.noData = top.Bool("NoData").value_or(false);
  values.totalScore = top.Count("TotalScore");
  values.coins = top.Count("Coins");
  values.highGraphics = top.Bool("HighGraphics");
  values.vibrate = top.Bool("Vibrate");
  values.skin = top.String("Skin");

  for (const auto& [object, path] : top.Objects("arrValues")) {
    LegacyReader song(*object, dropped, path);
    std::optional<std::string> code = song.Name("code");
    if (!code) {
      // An absent code leaves two notes, one for the member and one for the whole song; the loop
      // then goes on with the next song.
      song.DropObject("names no song");
      continue;
    }
    LegacySong read{std::move(*code), song.Slots(kSongSlots), std::nullopt};
    if (edition == LegacyEdition::Kovo2) read.isUnlocked = song.Bool("isUnlocked");
    values.songs.push_back(std::move(read));
  }
  // An "arrExternalSongs" in the first edition's text is passed over without a note.
  if (edition == LegacyEdition::Kovo1) return values;

  for (const auto& [object, path] : top.Objects("arrExternalSongs")) {
    LegacyReader song(*object, dropped, path);
    std::optional<std::string> songPath = song.Name("path");
    if (!songPath) {
      song.DropObject("names no file");
      continue;
    }
    values.localSongs.push_back({std::move(*songPath), song.Slots(kLocalSongSlots)});
  }
  return values;
}

}  // namespace Kovo
