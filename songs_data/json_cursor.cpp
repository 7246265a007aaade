#include "songs_data/json_cursor.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/core/utf8.h"

namespace Kovo::Engine::SongsData {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The first byte from `p` on that is '"', '\\' or below 0x20, or `end`; eight bytes at a time, since chart
// texts run for thousands of bytes between escapes.
const char* FindSpecial(const char* p, const char* end) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL, kHigh = 0x8080808080808080ULL;
  while (end - p >= 8) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    const std::uint64_t quote = w ^ (kOnes * '"'), slash = w ^ (kOnes * '\\');
    // A byte's high bit is set where it is zero (quote, slash) or below 0x20 (w); exact up to the first hit.
    const std::uint64_t hits = (((quote - kOnes) & ~quote) | ((slash - kOnes) & ~slash) | ((w - kOnes * 0x20) & ~w)) & kHigh;
    if (hits) return p + (__builtin_ctzll(hits) >> 3);
    p += 8;
  }
  while (p < end && *p != '"' && *p != '\\' && static_cast<unsigned char>(*p) >= 0x20) ++p;
  return p;
}

}  // namespace

JsonCursor::JsonCursor(std::string_view text, int maxDepth) : _text(text), _maxDepth(maxDepth) {
  if (_text.substr(0, 3) == "\xEF\xBB\xBF") _at = 3;
}

void JsonCursor::Fail(const std::string& what) const {
  size_t line = 1, column = 1;
  for (size_t i = 0; i < _at && i < _text.size(); ++i) {
    if (_text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  throw JsonSyntaxError("line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what);
}

void JsonCursor::SkipBlanks() {
  while (_at < _text.size()) {
    char c = _text[_at];
    if (c != ' ' && c != '\n' && c != '\r' && c != '\t') return;
    ++_at;
  }
}

void JsonCursor::Expect(char c, const char* what) {
  SkipBlanks();
  if (_at >= _text.size() || _text[_at] != c) Fail(std::string("expected ") + what);
  ++_at;
}

void JsonCursor::ExpectWord(std::string_view word) {
  if (_text.substr(_at, word.size()) != word) Fail("expected a value");
  _at += word.size();
}

JsonCursor::Kind JsonCursor::Peek() {
  SkipBlanks();
  if (_at >= _text.size()) Fail("unexpected end of text");
  switch (_text[_at]) {
    case '{': return Kind::Object;
    case '[': return Kind::Array;
    case '"': return Kind::String;
    case 't':
    case 'f': return Kind::Boolean;
    case 'n': return Kind::Null;
    default:
      if (_text[_at] == '-' || IsDigit(_text[_at])) return Kind::Number;
      Fail("expected a value");
  }
}

const char* JsonCursor::KindName(Kind kind) {
  switch (kind) {
    case Kind::Object: return "object";
    case Kind::Array: return "array";
    case Kind::String: return "string";
    case Kind::Number: return "number";
    case Kind::Boolean: return "boolean";
    case Kind::Null: return "null";
  }
  return "value";
}

void JsonCursor::BeginObject() { Expect('{', "'{'"); }
void JsonCursor::BeginArray() { Expect('[', "'['"); }

bool JsonCursor::NextMember(bool& first, std::string_view& key) {
  SkipBlanks();
  if (_at < _text.size() && _text[_at] == '}') {
    ++_at;
    return false;
  }
  if (!first) Expect(',', "',' or '}'");
  first = false;
  SkipBlanks();
  if (_at >= _text.size() || _text[_at] != '"') Fail("expected a member name");
  key = ReadString();
  Expect(':', "':'");
  return true;
}

bool JsonCursor::NextElement(bool& first) {
  SkipBlanks();
  if (_at < _text.size() && _text[_at] == ']') {
    ++_at;
    return false;
  }
  if (!first) Expect(',', "',' or ']'");
  first = false;
  return true;
}

char32_t JsonCursor::CodePointAt(size_t& at) {
  // `at` is at the 'u'.
  auto hex4 = [this](size_t from) -> long {
    if (_text.size() - from < 4) return -1;
    long v = 0;
    for (size_t i = 0; i < 4; ++i) {
      const int digit = HexValue(_text[from + i]);
      if (digit < 0) return -1;
      v = v * 16 + digit;
    }
    return v;
  };
  const long high = hex4(at + 1);
  if (high < 0) {
    _at = at;
    Fail("bad \\u escape in a string");
  }
  at += 5;
  if (high >= 0xDC00 && high <= 0xDFFF) {
    _at = at;
    Fail("lone surrogate in a string");
  }
  if (high < 0xD800 || high > 0xDBFF) return static_cast<char32_t>(high);
  // A high surrogate must be followed by its low half, as the general reader demands.
  const long low = at + 1 < _text.size() && _text[at] == '\\' && _text[at + 1] == 'u' ? hex4(at + 2) : -1;
  if (low < 0xDC00 || low > 0xDFFF) {
    _at = at;
    Fail("lone surrogate in a string");
  }
  at += 6;
  return static_cast<char32_t>(0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00));
}

// Walks the string at the cursor's opening quote to its closing quote, checking it as the general reader
// does, and hands `sink` the runs of plain text (Run) and the characters the escapes stand for (Char for
// one byte, CodePoint for a \u escape). Returns the offset of the closing quote.
template <typename Sink>
size_t JsonCursor::ScanString(Sink& sink) {
  if (Peek() != Kind::String) Fail("expected a string");
  const char* const begin = _text.data();
  const char* const end = begin + _text.size();
  const char* p = begin + _at + 1;
  auto fail = [&](const char* where, const char* what) {
    _at = static_cast<size_t>(where - begin);
    Fail(what);
  };
  for (;;) {
    const char* special = FindSpecial(p, end);
    sink.Run(p, static_cast<size_t>(special - p));
    p = special;
    if (p == end) fail(p, "unterminated string");
    if (*p == '"') return static_cast<size_t>(p - begin);
    if (*p != '\\') fail(p, "control character in a string");
    if (++p == end) fail(p, "unterminated string");
    switch (*p) {
      case '"': case '\\': case '/': sink.Char(*p++); break;
      case 'b': sink.Char('\b'); ++p; break;
      case 'f': sink.Char('\f'); ++p; break;
      case 'n': sink.Char('\n'); ++p; break;
      case 'r': sink.Char('\r'); ++p; break;
      case 't': sink.Char('\t'); ++p; break;
      case 'u': {
        size_t at = static_cast<size_t>(p - begin);
        sink.CodePoint(CodePointAt(at));
        p = begin + at;
        break;
      }
      default: fail(p, "bad escape in a string");
    }
  }
}

namespace {

// Keeps nothing: the raw text is a view of the input.
struct CheckOnly {
  void Run(const char*, size_t) {}
  void Char(char) {}
  void CodePoint(char32_t) {}
};

// Writes the decoded text through a raw cursor into a buffer that doubles when full: a chart text inside the
// song database has an escaped quote every few bytes, so an escape must cost a store, not a call.
class Decoder {
 public:
  Decoder() : _out(64, '\0'), _o(_out.data()), _limit(_o + _out.size()) {}
  void Run(const char* p, size_t n) {
    Room(n + 4);
    std::memcpy(_o, p, n);
    _o += n;
  }
  void Char(char c) { *_o++ = c; }  // Run left four bytes free
  void CodePoint(char32_t c) { _o = Platform::Utf8::Write(_o, c); }
  std::string Take() {
    _out.resize(static_cast<size_t>(_o - _out.data()));
    return std::move(_out);
  }

 private:
  void Room(size_t n) {
    if (static_cast<size_t>(_limit - _o) >= n) return;
    const size_t used = static_cast<size_t>(_o - _out.data());
    _out.resize(std::max(_out.size() * 2, used + n));
    _o = _out.data() + used;
    _limit = _out.data() + _out.size();
  }
  std::string _out;
  char* _o;
  char* _limit;
};

}  // namespace

std::string_view JsonCursor::ReadString() {
  CheckOnly check;
  const size_t close = ScanString(check);
  const size_t start = _at + 1;
  _at = close + 1;
  return _text.substr(start, close - start);
}

std::string JsonCursor::ReadDecodedString() {
  Decoder decoder;
  _at = ScanString(decoder) + 1;
  return decoder.Take();
}

double JsonCursor::ReadNumber() {
  if (Peek() != Kind::Number) Fail("expected a number");
  // The JSON grammar: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
  size_t start = _at;
  size_t at = _at;
  auto digits = [&] {
    size_t from = at;
    while (at < _text.size() && IsDigit(_text[at])) ++at;
    return at - from;
  };
  if (_text[at] == '-') ++at;
  if (at < _text.size() && _text[at] == '0') {
    ++at;
  } else if (digits() == 0) {
    _at = at;
    Fail("bad number");
  }
  if (at < _text.size() && _text[at] == '.') {
    ++at;
    if (digits() == 0) {
      _at = at;
      Fail("bad number");
    }
  }
  if (at < _text.size() && (_text[at] == 'e' || _text[at] == 'E')) {
    ++at;
    if (at < _text.size() && (_text[at] == '+' || _text[at] == '-')) ++at;
    if (digits() == 0) {
      _at = at;
      Fail("bad number");
    }
  }
  double value = 0;
  auto [end, error] = std::from_chars(_text.data() + start, _text.data() + at, value);
  if (error == std::errc::result_out_of_range) {
    // Too large, or too small to be told from 0: the general reader refuses the one and reads the other as
    // the nearest double, as strtod does.
    value = std::strtod(std::string(_text.substr(start, at - start)).c_str(), nullptr);
    if (!std::isfinite(value)) Fail("number out of range");
  } else if (error != std::errc() || end != _text.data() + at) {
    Fail("bad number");
  }
  _at = at;
  return value;
}

bool JsonCursor::ReadBoolean() {
  if (Peek() != Kind::Boolean) Fail("expected true or false");
  if (_text[_at] == 't') {
    ExpectWord("true");
    return true;
  }
  ExpectWord("false");
  return false;
}

void JsonCursor::SkipValue() {
  // Iterative, so that a text may nest as deep as the cursor allows without deepening the stack: the
  // closing marks of the open objects and arrays, innermost last.
  std::string open;
  for (;;) {
    const Kind kind = Peek();
    if (kind == Kind::Object || kind == Kind::Array) {
      if (static_cast<int>(open.size()) >= _maxDepth) Fail("values nested too deeply");
      ++_at;
      open.push_back(kind == Kind::Object ? '}' : ']');
      bool first = true;
      std::string_view key;
      // An empty container is complete at once; otherwise its first value comes next.
      if (kind == Kind::Object ? NextMember(first, key) : NextElement(first)) continue;
      open.pop_back();
    } else if (kind == Kind::String) {
      ReadString();
    } else if (kind == Kind::Number) {
      ReadNumber();
    } else if (kind == Kind::Boolean) {
      ReadBoolean();
    } else {
      ExpectWord("null");
    }
    // A value is complete: close what it completes, or go on with the next member or element.
    while (!open.empty()) {
      bool first = false;
      std::string_view key;
      if (open.back() == '}' ? NextMember(first, key) : NextElement(first)) break;
      open.pop_back();
    }
    if (open.empty()) return;
  }
}

void JsonCursor::ExpectEnd() {
  SkipBlanks();
  if (_at != _text.size()) Fail("unexpected text after the end");
}

}  // namespace Kovo::Engine::SongsData
