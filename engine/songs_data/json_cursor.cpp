/*
 * Walks a JSON text with a single forward position, which the reading methods advance past what
 * they accept. Peek looks at the first character of the next value without consuming it, and the
 * typed readers call it to check the kind before they scan. Containers are driven by the caller,
 * who must read or skip exactly one value between two NextMember or NextElement calls. Failures go
 * through Fail, which throws, so a cursor is not meant to be resumed after an error.
 */
#include "engine/songs_data/json_cursor.h"

#include <charconv>

namespace Kovo::Engine::SongsData {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHex(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

}  // namespace

JsonCursor::JsonCursor(std::string_view text) : _text(text) {
  // substr cuts its length to what is left, so a text shorter than three bytes simply compares
  // unequal.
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
  // Only the word's own length is compared, so "trueX" passes here and the X is left for the next
  // call to reject.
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
    // The first letter alone decides the kind; ExpectWord checks the rest when the value is read.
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
  // The comma is consumed before the name is looked for, so a trailing comma as in {"a":1,} fails
  // on the closing brace with "expected a member name".
  if (!first) Expect(',', "',' or '}'");
  first = false;
  SkipBlanks();
  if (_at >= _text.size() || _text[_at] != '"') Fail("expected a member name");
  // The key is a view into the text with its escapes left raw, so it is valid only while the
  // text's storage lives.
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
  // After a comma this returns true without looking further; in [1,] it is the caller's next read
  // that fails on the bracket.
  if (!first) Expect(',', "',' or ']'");
  first = false;
  return true;
}

std::string_view JsonCursor::ReadString() {
  if (Peek() != Kind::String) Fail("expected a string");
  size_t start = ++_at;
  while (_at < _text.size()) {
    char c = _text[_at];
    // The view excludes both quotes while the position moves past the closing one. For "ab" at
    // offset 0, start is 1, the quote is found at 3, the result is two characters long and _at
    // becomes 4.
    if (c == '"') return _text.substr(start, _at++ - start);
    if (static_cast<unsigned char>(c) < 0x20) Fail("control character in a string");
    if (c == '\\') {
      // Stepping onto the escaped character here keeps an escaped quote from ending the string.
      if (++_at >= _text.size()) break;
      char e = _text[_at];
      if (e == 'u') {
        for (int i = 1; i <= 4; ++i)
          if (_at + static_cast<size_t>(i) >= _text.size() || !IsHex(_text[_at + static_cast<size_t>(i)]))
            Fail("bad \\u escape in a string");
        _at += 4;
      } else if (e != '"' && e != '\\' && e != '/' && e != 'b' && e != 'f' && e != 'n' && e != 'r' && e != 't') {
        Fail("bad escape in a string");
      }
    }
    ++_at;
  }
  Fail("unterminated string");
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
  // A leading zero must stand alone. For 012 the number read is 0, and the remaining 12 is
  // rejected by whatever is expected next.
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
  // _at has not moved yet, so this error points at the start of the number, while the grammar
  // errors above point at the offending character.
  if (error == std::errc::result_out_of_range) Fail("number out of range");
  if (error != std::errc() || end != _text.data() + at) Fail("bad number");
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

void JsonCursor::SkipValue() { SkipValue(0); }

void JsonCursor::SkipValue(int depth) {
  // Bounds the recursion so that deep nesting cannot exhaust the stack. The outermost value has
  // depth 0 and a scalar counts as a level too: a number inside 255 arrays is accepted, inside 256
  // it is refused.
  if (depth >= kMaxDepth) Fail("values nested too deeply");
  switch (Peek()) {
    case Kind::Object: {
      BeginObject();
      bool first = true;
      std::string_view key;
      while (NextMember(first, key)) SkipValue(depth + 1);
      return;
    }
    case Kind::Array: {
      BeginArray();
      bool first = true;
      while (NextElement(first)) SkipValue(depth + 1);
      return;
    }
    case Kind::String: ReadString(); return;
    case Kind::Number: ReadNumber(); return;
    case Kind::Boolean: ReadBoolean(); return;
    case Kind::Null: ExpectWord("null"); return;
  }
}

void JsonCursor::ExpectEnd() {
  SkipBlanks();
  if (_at != _text.size()) Fail("unexpected text after the end");
}

}  // namespace Kovo::Engine::SongsData
