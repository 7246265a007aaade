/*
 * JSON text is appended to one string in call order, with a stack of flags, one per open
 * container, that tells whether a comma is due. Values and keys pass through BeforeValue first;
 * Key then raises _afterKey, so that the value after it follows on the same line without a comma.
 * Each Begin needs its matching End, because Close pops the flag that the Begin pushed.
 */
#include "data/json_writer.h"

#include <array>
#include <charconv>
#include <cmath>

#include "platform/core/utf8.h"

namespace Kovo {
namespace {

// Printable ASCII other than the quote and the backslash goes out as it is; a table makes the scan of long
// paths one lookup per byte.
constexpr std::array<bool, 256> MakePlainTable() {
  std::array<bool, 256> table{};
  // Bytes from 0x80 up stay false, so the copying loop in WriteEscaped stops at them and their
  // UTF-8 gets checked.
  for (int c = 0x20; c < 0x80; ++c) table[c] = c != '"' && c != '\\';
  return table;
}
constexpr std::array<bool, 256> kPlain = MakePlainTable();
inline bool IsPlain(unsigned char c) { return kPlain[c]; }

}  // namespace

JsonWriter::JsonWriter(bool indented, std::size_t reserve) : _indented(indented) {
  _out.reserve(reserve);
  _hasElements.reserve(8);
}

void JsonWriter::NewLine() {
  _out.push_back('\n');
  _out.append(2 * _hasElements.size(), ' ');
}

void JsonWriter::BeforeValue() {
  // A value after a key takes neither comma nor line break, since the key already had them.
  // Elsewhere the first element sets the container's flag and later ones get a comma: Int(1) then
  // Int(2) in a compact array gives "1,2".
  if (_afterKey) {
    _afterKey = false;
    return;
  }
  if (_hasElements.empty()) return;
  if (_hasElements.back()) _out.push_back(',');
  _hasElements.back() = true;
  if (_indented) NewLine();
}

void JsonWriter::BeginObject() {
  BeforeValue();
  _out.push_back('{');
  _hasElements.push_back(false);
}

void JsonWriter::BeginArray() {
  BeforeValue();
  _out.push_back('[');
  _hasElements.push_back(false);
}

void JsonWriter::Close(char bracket) {
  const bool hadElements = _hasElements.back();
  // The pop comes before NewLine, which indents by the depth that is left: an array closing inside
  // one object is indented by 2, level with its key. An empty container stays on one line.
  _hasElements.pop_back();
  if (_indented && hadElements) NewLine();
  _out.push_back(bracket);
}

void JsonWriter::EndObject() { Close('}'); }
void JsonWriter::EndArray() { Close(']'); }

void JsonWriter::Key(std::string_view name) {
  BeforeValue();
  WriteEscaped(name);
  _out.push_back(':');
  if (_indented) _out.push_back(' ');
  _afterKey = true;
}

void JsonWriter::String(std::string_view value) {
  BeforeValue();
  WriteEscaped(value);
}

void JsonWriter::WriteEscaped(std::string_view value) {
  static constexpr char kHex[] = "0123456789abcdef";
  _out.push_back('"');
  std::size_t i = 0;
  while (i < value.size()) {
    // Most text needs nothing: copy each run of plain ASCII in one go.
    const std::size_t runStart = i;
    while (i < value.size() && IsPlain(static_cast<unsigned char>(value[i]))) ++i;
    if (i > runStart) _out.append(value.data() + runStart, i - runStart);
    if (i == value.size()) break;
    const unsigned char c = static_cast<unsigned char>(value[i]);
    switch (c) {
      case '"': _out.append("\\\""); ++i; continue;
      case '\\': _out.append("\\\\"); ++i; continue;
      case '\n': _out.append("\\n"); ++i; continue;
      case '\r': _out.append("\\r"); ++i; continue;
      case '\t': _out.append("\\t"); ++i; continue;
      case '\b': _out.append("\\b"); ++i; continue;
      case '\f': _out.append("\\f"); ++i; continue;
      default: break;
    }
    if (c < 0x20) {
      const char escape[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
      _out.append(escape, sizeof(escape));
      ++i;
      continue;
    }
    const std::size_t length = Platform::Utf8::SequenceLength(value, i);
    if (length == 0) {
      _out.append("\xEF\xBF\xBD");  // U+FFFD for one bad byte
      ++i;
    } else {
      _out.append(value.data() + i, length);
      i += length;
    }
  }
  _out.push_back('"');
}

void JsonWriter::Int(long long value) {
  BeforeValue();
  // The longest value, -9223372036854775808, takes 20 characters, so the conversion fits.
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  _out.append(buffer, result.ptr);
}

void JsonWriter::Float(float value) {
  BeforeValue();
  if (!std::isfinite(value)) {
    _out.push_back('0');
    return;
  }
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  _out.append(buffer, result.ptr);
}

void JsonWriter::Bool(bool value) {
  BeforeValue();
  _out.append(value ? "true" : "false");
}

}  // namespace Kovo
