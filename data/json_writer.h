#pragma once
// Writes JSON text straight into a string, compact or indented by two spaces, without building a document
// first: a large player record is saved in a fraction of the time a document tree takes. Strings that are
// not valid UTF-8 are written with U+FFFD in place of the bad bytes, so writing never fails.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Kovo {

class JsonWriter {
 public:
  explicit JsonWriter(bool indented, std::size_t reserve = 0);

  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  // The next member's name; a value call must follow.
  void Key(std::string_view name);
  void String(std::string_view value);
  void Int(long long value);
  // The shortest text that reads back as the same float; non-finite values (which JSON lacks) as 0.
  void Float(float value);
  void Bool(bool value);

  // The text written so far.
  const std::string& Text() const { return _out; }
  std::string TakeText() { return std::move(_out); }

 private:
  // Comma and line break before a value or a key, as the enclosing container needs.
  void BeforeValue();
  void NewLine();
  void WriteEscaped(std::string_view value);
  void Close(char bracket);

  std::string _out;
  bool _indented;
  bool _afterKey = false;
  // Per open container: whether it has an element yet.
  std::vector<bool> _hasElements;
};

}  // namespace Kovo
