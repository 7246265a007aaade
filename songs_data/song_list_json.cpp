/*
 * Reads the song catalogue from JSON into typed records and looks them up by code. Parse checks
 * the outer shape, then passes each known key to the Read overload chosen by the field's type, and
 * the first bad value aborts the whole catalogue with an error. Lookups are linear scans that
 * return pointers into arrTracks, so adding or removing records can invalidate them.
 */
#include "songs_data/song_list_json.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

namespace Kovo::Engine::SongsData {
namespace {

using Json = nlohmann::json;

// The index counts from 0, so a number as the fourth record's code gives: Catalogue record #3:
// "code" must be a string, found number.
[[noreturn]] void Fail(size_t index, const char* key, const std::string& what) {
  throw CatalogueError("Catalogue record #" + std::to_string(index) + ": \"" + key + "\" " + what);
}

// As in the other overloads, an absent key leaves the field's default, but an explicit null is
// present with the wrong type and fails.
void Read(const Json& record, size_t index, const char* key, std::string& field) {
  auto it = record.find(key);
  if (it == record.end()) return;
  if (!it->is_string()) Fail(index, key, std::string("must be a string, found ") + it->type_name());
  field = it->get<std::string>();
}

void Read(const Json& record, size_t index, const char* key, float& field) {
  auto it = record.find(key);
  if (it == record.end()) return;
  // Whole numbers pass too, so 215 is as good as 215.0.
  if (!it->is_number()) Fail(index, key, std::string("must be a number, found ") + it->type_name());
  double value = it->get<double>();
  // The bound lies just under the largest float, so the narrowing below cannot overflow.
  if (!std::isfinite(value) || std::fabs(value) > 3.4e38) Fail(index, key, "is out of range");
  field = static_cast<float>(value);
}

void Read(const Json& record, size_t index, const char* key, int& field) {
  auto it = record.find(key);
  if (it == record.end()) return;
  // A number written with a fraction is refused even when whole: 3.0 fails, 3 passes.
  if (!it->is_number_integer()) Fail(index, key, std::string("must be an integer, found ") + it->type_name());
  // The parser stores non-negative integers as unsigned, and reading a huge one as signed could
  // make it look negative, so each kind has its own test. 2147483647 and -2147483648 pass;
  // 2147483648 fails.
  if (it->is_number_unsigned() ? it->get<unsigned long long>() > 2147483647ULL
                               : (it->get<long long>() > 2147483647LL || it->get<long long>() < -2147483648LL))
    Fail(index, key, "does not fit a 32-bit integer");
  field = it->get<int>();
}

void Read(const Json& record, size_t index, const char* key, bool& field) {
  auto it = record.find(key);
  if (it == record.end()) return;
  // 0 and 1 do not stand in for false and true.
  if (!it->is_boolean()) Fail(index, key, std::string("must be true or false, found ") + it->type_name());
  field = it->get<bool>();
}

}  // namespace

SongListJson SongListJson::Parse(std::string_view json) {
  Json document;
  try {
    document = Json::parse(json.begin(), json.end());
  } catch (const Json::exception& error) {
    // Not only syntax: a number beyond the range of a double is refused as out_of_range.
    throw CatalogueError(std::string("Catalogue is not valid JSON (") + error.what() + ")");
  }
  if (!document.is_object()) throw CatalogueError(std::string("Catalogue must be a JSON object, found ") + document.type_name());

  SongListJson list;
  auto tracks = document.find("arrTracks");
  // A catalogue without the key is valid and empty.
  if (tracks == document.end()) return list;
  if (!tracks->is_array()) throw CatalogueError(std::string("Catalogue \"arrTracks\" must be an array, found ") + tracks->type_name());
  list.arrTracks.reserve(tracks->size());
  for (size_t i = 0; i < tracks->size(); ++i) {
    const Json& record = (*tracks)[i];
    if (!record.is_object())
      throw CatalogueError("Catalogue record #" + std::to_string(i) + " must be an object, found " + record.type_name());
    SongListTrackJson& track = list.arrTracks.emplace_back();
    // Keys must match the catalogue text letter for letter, "jsonDowloaded" included: a key
    // spelled differently here would raise no error and just leave the default.
    Read(record, i, "code", track.code);
    Read(record, i, "name", track.name);
    Read(record, i, "song", track.song);
    Read(record, i, "duration", track.duration);
    Read(record, i, "durationString", track.durationString);
    Read(record, i, "mode", track.mode);
    Read(record, i, "style", track.style);
    Read(record, i, "deleted", track.deleted);
    Read(record, i, "dateCreated", track.dateCreated);
    Read(record, i, "dateUpdated", track.dateUpdated);
    Read(record, i, "price", track.price);
    Read(record, i, "toDownload", track.toDownload);
    Read(record, i, "jsonDowloaded", track.jsonDowloaded);
    Read(record, i, "isFromPhone", track.isFromPhone);
    Read(record, i, "isUri", track.isUri);
  }
  return list;
}

const SongListTrackJson* SongListJson::Find(std::string_view code) const {
  const SongListTrackJson* found = nullptr;
  for (const SongListTrackJson& track : arrTracks) {
    // The scan continues past a match to catch duplicates, so a found record still costs a full
    // pass.
    if (track.code != code) continue;
    if (found) throw CatalogueError("Two catalogue records have the code '" + std::string(code) + "'");
    found = &track;
  }
  return found;
}

SongListTrackJson* SongListJson::Find(std::string_view code) {
  // Casting const away is valid because this overload runs on a non-const list.
  return const_cast<SongListTrackJson*>(static_cast<const SongListJson&>(*this).Find(code));
}

void SongListJson::UpdateInfo(std::string_view code, const SongListTrackJson& info) {
  for (SongListTrackJson& track : arrTracks) {
    if (track.code == code) {
      // Overwrites in place, so pointers to this record stay valid and see the new values. The
      // code is copied as well, so an `info` with another code renames the record.
      track = info;
      return;
    }
  }
}

}  // namespace Kovo::Engine::SongsData
