#include "songs_data/song_data_base_reader.h"

#include <string>
#include <utility>
#include <vector>

#include "songs_data/json_cursor.h"
#include "platform/core/utf8.h"

namespace Kovo {
namespace {

using Engine::SongsData::CatalogueError;
using Engine::SongsData::JsonCursor;
using Engine::SongsData::SongDataBase;
using Kind = JsonCursor::Kind;

constexpr const char* kNeedsList = "Song database needs the catalogue text \"m_JsonListSongs\" (a string)";
constexpr const char* kNeedsSongs = "Song database needs the chart texts \"m_JsonSongs\" (an array)";

// What the stored form says. A key given twice takes its last value, as in the general reader, so a value
// of the wrong type only fails the read once no later one replaces it.
struct Stored {
  std::string list;
  bool listIsText = false;
  bool haveSongs = false;
  std::string songsError;
  std::vector<SongDataBase::NamedText> texts;
};

void ReadChart(JsonCursor& in, size_t index, Stored& out) {
  const std::string bad = "Song database chart #" + std::to_string(index) + " must be {\"name\": string, \"text\": string}";
  if (in.Peek() != Kind::Object) {
    if (out.songsError.empty()) out.songsError = bad;
    in.SkipValue();
    return;
  }
  in.BeginObject();
  SongDataBase::NamedText text;
  bool nameIsText = false, textIsText = false;
  bool first = true;
  std::string_view member;
  while (in.NextMember(first, member)) {
    const bool isName = member == "name", isText = member == "text";
    const bool isString = in.Peek() == Kind::String;
    if (isName) nameIsText = isString;
    if (isText) textIsText = isString;
    if (isName && isString) text.name = in.ReadDecodedString();
    else if (isText && isString) text.text = in.ReadDecodedString();
    else in.SkipValue();
  }
  if ((!nameIsText || !textIsText) && out.songsError.empty()) out.songsError = bad;
  out.texts.push_back(std::move(text));
}

void ReadCharts(JsonCursor& in, Stored& out) {
  out.haveSongs = true;
  out.texts.clear();
  out.songsError.clear();
  if (in.Peek() != Kind::Array) {
    out.songsError = kNeedsSongs;
    in.SkipValue();
    return;
  }
  in.BeginArray();
  bool first = true;
  for (size_t index = 0; in.NextElement(first); ++index) ReadChart(in, index, out);
}

Stored ReadStored(std::string_view text) {
  // Skipped values may nest as deep as in the general reader, which sets no limit.
  JsonCursor in(text, JsonCursor::kNoDepthLimit);
  if (in.Peek() != Kind::Object) throw CatalogueError("Song database must be a JSON object");
  Stored out;
  in.BeginObject();
  bool first = true;
  std::string_view key;
  while (in.NextMember(first, key)) {
    if (key == "m_JsonListSongs") {
      out.listIsText = in.Peek() == Kind::String;
      if (out.listIsText) out.list = in.ReadDecodedString();
      else in.SkipValue();
    } else if (key == "m_JsonSongs") {
      ReadCharts(in, out);
    } else {
      in.SkipValue();
    }
  }
  in.ExpectEnd();
  return out;
}

}  // namespace

std::shared_ptr<SongDataBase> SongDataBaseReader::Read(std::string_view stored) {
  // Read as the general reader reads: the text ends at its first NUL byte (one inside a string leaves that
  // string unterminated, an error either way), and strings must be UTF-8; outside them any byte above 0x7F
  // is a syntax error for both readers anyway.
  stored = stored.substr(0, stored.find('\0'));
  if (!Platform::Utf8::IsValid(stored)) throw CatalogueError("Song database is not valid: its text is not UTF-8");
  Stored read;
  try {
    read = ReadStored(stored);
  } catch (const Engine::SongsData::JsonSyntaxError& error) {
    throw CatalogueError(std::string("Song database is not valid JSON: ") + error.what());
  }
  if (!read.listIsText) throw CatalogueError(kNeedsList);
  if (!read.haveSongs) throw CatalogueError(kNeedsSongs);
  if (!read.songsError.empty()) throw CatalogueError(read.songsError);
  // A catalogue that cannot be read would fail every later use; refuse the database now instead.
  Engine::SongsData::SongListJson::Parse(read.list);
  return std::make_shared<SongDataBase>(std::move(read.list), std::move(read.texts));
}

}  // namespace Kovo
