#include "songs/song_data_base_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/utf8.h"

namespace Kovo {
namespace {

using Engine::SongsData::CatalogueError;
using Engine::SongsData::SongDataBase;

class Scanner {
 public:
  explicit Scanner(std::string_view text) : _p(text.data()), _begin(text.data()), _end(text.data() + text.size()) {}

  [[noreturn]] void Fail(const std::string& what) const {
    throw CatalogueError("Song database is not valid: " + what + " at byte " + std::to_string(_p - _begin));
  }
  void SkipSpace() {
    while (_p < _end && (*_p == ' ' || *_p == '\n' || *_p == '\r' || *_p == '\t')) ++_p;
  }
  bool AtEnd() {
    SkipSpace();
    return _p == _end;
  }
  char Peek() {
    SkipSpace();
    if (_p == _end) Fail("unexpected end");
    return *_p;
  }
  void Expect(char c) {
    if (Peek() != c) Fail(std::string("expected '") + c + "'");
    ++_p;
  }
  // After a value inside an object or array: true when another member follows, false at the closing mark.
  bool Next(char close) {
    char c = Peek();
    ++_p;
    // After a comma the caller's loop must read another member, so a trailing comma as in [1,]
    // fails on the closing mark.
    if (c == ',') return true;
    if (c != close) Fail(std::string("expected ',' or '") + close + "'");
    return false;
  }
  // Consumes the closing mark only when it is there. Callers test this before their do-while
  // loops, which read at least one member.
  bool Empty(char close) {
    if (Peek() != close) return false;
    ++_p;
    return true;
  }

  std::string String() {
    Expect('"');
    // Written through a raw cursor into a buffer that doubles when full: an escape costs a store, not a call.
    std::string out(64, '\0');
    char* o = out.data();
    char* limit = o + out.size();
    // Ensures n free bytes. Resizing can move the buffer, so the write cursor and limit are
    // rebuilt from the used length: with 64 bytes and a first run of 100, 104 are needed and the
    // buffer becomes 128.
    auto room = [&](size_t n) {
      if (static_cast<size_t>(limit - o) >= n) return;
      size_t used = static_cast<size_t>(o - out.data());
      out.resize(std::max(out.size() * 2, used + n));
      o = out.data() + used;
      limit = out.data() + out.size();
    };
    const char* p = _p;
    const char* const end = _end;
    for (;;) {
      // Plain text runs are copied whole; a run ends at a quote, a backslash or a control character.
      const char* special = FindSpecial(p, end);
      size_t run = static_cast<size_t>(special - p);
      // The 4 spare bytes cover the escape that may follow the run, so the stores below need no
      // check.
      room(run + 4);
      std::memcpy(o, p, run);
      o += run;
      p = special;
      if (p == end) Fail("unterminated string");
      char c = *p++;
      if (c == '"') break;
      if (c != '\\') {
        _p = p - 1;
        Fail("control character in a string");
      }
      if (p == end) Fail("unterminated string");
      switch (char e = *p++) {
        case '"': *o++ = '"'; break;
        case '\\': *o++ = '\\'; break;
        case '/': *o++ = '/'; break;
        case 'b': *o++ = '\b'; break;
        case 'f': *o++ = '\f'; break;
        case 'n': *o++ = '\n'; break;
        case 'r': *o++ = '\r'; break;
        case 't': *o++ = '\t'; break;
        case 'u':
          // CodePoint reads through the member cursor, so the local one is handed over and then
          // taken back.
          _p = p;
          o = AppendUtf8(o, CodePoint());  // at most 4 bytes, which `room` keeps free
          p = _p;
          break;
        default:
          _p = p - 2;
          Fail(std::string("bad escape '\\") + e + "'");
      }
    }
    _p = p;
    out.resize(static_cast<size_t>(o - out.data()));
    return out;
  }

  // The first byte from `p` on that is '"', '\\' or below 0x20, or `end`; eight bytes at a time.
  static const char* FindSpecial(const char* p, const char* end) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL, kHigh = 0x8080808080808080ULL;
    while (end - p >= 8) {
      std::uint64_t w;
      std::memcpy(&w, p, 8);
      std::uint64_t quote = w ^ (kOnes * '"'), slash = w ^ (kOnes * '\\');
      // A byte's high bit is set where it is zero (quote, slash) or below 0x20 (w); exact up to the first hit.
      std::uint64_t hits = (((quote - kOnes) & ~quote) | ((slash - kOnes) & ~slash) | ((w - kOnes * 0x20) & ~w)) & kHigh;
      // The lowest set bit marks the earliest byte in little-endian order: a quote in byte 2 sets
      // bit 23, and 23 >> 3 is 2.
      if (hits) return p + (__builtin_ctzll(hits) >> 3);
      p += 8;
    }
    while (p < end && *p != '"' && *p != '\\' && static_cast<unsigned char>(*p) >= 0x20) ++p;
    return p;
  }

  // Skips any value, checking its form. Iterative, so that nesting has no limit, as in the general reader.
  void SkipValue() {
    std::string closers;  // the closing marks of the open objects and arrays, innermost last
    for (;;) {
      char c = Peek();
      if (c == '"') {
        String();
      } else if (c == '{') {
        ++_p;
        if (!Empty('}')) {
          closers.push_back('}');
          String();
          Expect(':');
          continue;
        }
      } else if (c == '[') {
        ++_p;
        if (!Empty(']')) {
          closers.push_back(']');
          continue;
        }
      } else if (Literal("true") || Literal("false") || Literal("null")) {
      } else if (c == '-' || (c >= '0' && c <= '9')) {
        Number();
      } else {
        Fail("unexpected character");
      }
      // A value is complete: close what it completes, or go on with the next member or element.
      while (!closers.empty()) {
        const char close = closers.back();
        if (Next(close)) {
          if (close == '}') {
            String();
            Expect(':');
          }
          break;
        }
        closers.pop_back();
      }
      if (closers.empty()) return;
    }
  }

 private:
  bool Literal(const char* word) {
    size_t n = std::strlen(word);
    if (static_cast<size_t>(_end - _p) < n || std::memcmp(_p, word, n) != 0) return false;
    _p += n;
    return true;
  }
  void Number() {
    const char* start = _p;
    if (*_p == '-') ++_p;
    auto digits = [&] {
      const char* from = _p;
      while (_p < _end && *_p >= '0' && *_p <= '9') ++_p;
      if (_p == from) Fail("bad number");
    };
    const char* integer = _p;
    digits();
    if (*integer == '0' && _p - integer > 1) Fail("bad number (leading zero)");
    if (_p < _end && *_p == '.') {
      ++_p;
      digits();
    }
    if (_p < _end && (*_p == 'e' || *_p == 'E')) {
      ++_p;
      if (_p < _end && (*_p == '+' || *_p == '-')) ++_p;
      digits();
    }
    if (_p == start) Fail("bad number");
    // The general reader refuses a number beyond the range of a double; numbers are rare here (only in
    // keys that are skipped), so converting each costs nothing worth saving.
    if (!std::isfinite(std::strtod(std::string(start, _p).c_str(), nullptr))) Fail("number out of range");
  }
  unsigned Hex4() {
    if (_end - _p < 4) Fail("short \\u escape");
    unsigned v = 0;
    for (int i = 0; i < 4; ++i) {
      char c = *_p++;
      v <<= 4;
      if (c >= '0' && c <= '9') v |= static_cast<unsigned>(c - '0');
      else if (c >= 'a' && c <= 'f') v |= static_cast<unsigned>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') v |= static_cast<unsigned>(c - 'A' + 10);
      else Fail("bad \\u escape");
    }
    return v;
  }
  unsigned CodePoint() {
    unsigned v = Hex4();
    if (v >= 0xD800 && v <= 0xDBFF) {
      if (_end - _p < 2 || _p[0] != '\\' || _p[1] != 'u') Fail("lone surrogate");
      _p += 2;
      unsigned low = Hex4();
      if (low < 0xDC00 || low > 0xDFFF) Fail("lone surrogate");
      return 0x10000 + ((v - 0xD800) << 10) + (low - 0xDC00);
    }
    if (v >= 0xDC00 && v <= 0xDFFF) Fail("lone surrogate");
    return v;
  }
  static char* AppendUtf8(char* o, unsigned cp) {
    if (cp < 0x80) {
      *o++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
      *o++ = static_cast<char>(0xC0 | (cp >> 6));
      *o++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      *o++ = static_cast<char>(0xE0 | (cp >> 12));
      *o++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      *o++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      *o++ = static_cast<char>(0xF0 | (cp >> 18));
      *o++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      *o++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      *o++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return o;
  }

  const char* _p;
  const char* _begin;
  const char* _end;
};

}  // namespace

std::shared_ptr<SongDataBase> SongDataBaseReader::Read(std::string_view stored) {
  // Read as the general reader reads: a leading byte-order mark is skipped, the text ends at its first NUL
  // byte (one inside a string leaves that string unterminated, an error either way), and strings must be
  // UTF-8.
  if (stored.substr(0, 3) == "\xEF\xBB\xBF") stored.remove_prefix(3);
  stored = stored.substr(0, stored.find('\0'));
  if (!Platform::IsValidUtf8(stored)) throw CatalogueError("Song database is not valid: its text is not UTF-8");
  Scanner in(stored);
  const char* const needsList = "Song database needs the catalogue text \"m_JsonListSongs\" (a string)";
  const char* const needsSongs = "Song database needs the chart texts \"m_JsonSongs\" (an array)";
  // A key given twice takes its last value, as in the general reader, so a value of the wrong type only
  // fails the read once no later one replaces it.
  std::string list;
  bool listIsText = false;
  bool haveSongs = false;
  std::string songsError;
  std::vector<SongDataBase::NamedText> texts;
  if (in.Peek() != '{') throw CatalogueError("Song database must be a JSON object");
  in.Expect('{');
  if (!in.Empty('}')) {
    do {
      std::string key = in.String();
      in.Expect(':');
      if (key == "m_JsonListSongs") {
        listIsText = in.Peek() == '"';
        if (listIsText) list = in.String();
        else in.SkipValue();
      } else if (key == "m_JsonSongs") {
        haveSongs = true;
        texts.clear();
        songsError.clear();
        if (in.Peek() != '[') {
          songsError = needsSongs;
          in.SkipValue();
          continue;
        }
        in.Expect('[');
        size_t index = 0;
        if (!in.Empty(']')) {
          do {
            auto bad = [&] {
              if (songsError.empty())
                songsError = "Song database chart #" + std::to_string(index) + " must be {\"name\": string, \"text\": string}";
            };
            if (in.Peek() != '{') {
              bad();
              in.SkipValue();
              ++index;
              continue;
            }
            in.Expect('{');
            SongDataBase::NamedText text;
            bool nameIsText = false, textIsText = false;
            if (!in.Empty('}')) {
              do {
                std::string member = in.String();
                in.Expect(':');
                const bool isName = member == "name", isText = member == "text";
                const bool isString = in.Peek() == '"';
                if (isName) nameIsText = isString;
                if (isText) textIsText = isString;
                if (isName && isString) text.name = in.String();
                else if (isText && isString) text.text = in.String();
                else in.SkipValue();
              } while (in.Next('}'));
            }
            if (!nameIsText || !textIsText) bad();
            texts.push_back(std::move(text));
            ++index;
          } while (in.Next(']'));
        }
      } else {
        in.SkipValue();
      }
    } while (in.Next('}'));
  }
  if (!in.AtEnd()) in.Fail("text after the database");
  if (!listIsText) throw CatalogueError(needsList);
  if (!haveSongs) throw CatalogueError(needsSongs);
  if (!songsError.empty()) throw CatalogueError(songsError);
  // A catalogue that cannot be read would fail every later use; refuse the database now instead.
  Engine::SongsData::SongListJson::Parse(list);
  return std::make_shared<SongDataBase>(std::move(list), std::move(texts));
}

}  // namespace Kovo
