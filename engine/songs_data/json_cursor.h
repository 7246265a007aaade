#pragma once
// A strict, allocation-free pull reader over one JSON text, for chart files: a chart is read in one pass
// straight into notes, without building a document first. Strings are returned as the raw text between
// their quotes (escape sequences are checked but not interpreted), which is how chart texts are read.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Kovo::Engine::SongsData {

// The text is not well-formed JSON; the message gives the line and column.
class JsonSyntaxError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class JsonCursor {
 public:
  enum class Kind { Object, Array, String, Number, Boolean, Null };

  // A leading UTF-8 byte-order mark is skipped.
  explicit JsonCursor(std::string_view text);

  // The kind of the next value (throws when no value starts there).
  Kind Peek();
  static const char* KindName(Kind kind);

  // Objects: BeginObject(), then `bool first = true; while (NextMember(first, key)) { read or skip the
  // value }`. Arrays likewise with BeginArray() and NextElement(first).
  void BeginObject();
  bool NextMember(bool& first, std::string_view& key);
  void BeginArray();
  bool NextElement(bool& first);

  // Scalars; each throws when the next value is of another kind.
  std::string_view ReadString();
  // A JSON number as a double; throws when it is beyond the range of a double.
  double ReadNumber();
  bool ReadBoolean();
  // Skips one value of any kind, nested up to kMaxDepth levels.
  void SkipValue();
  // Throws unless only white space is left.
  void ExpectEnd();

  [[noreturn]] void Fail(const std::string& what) const;

  static constexpr int kMaxDepth = 256;

 private:
  void SkipBlanks();
  void Expect(char c, const char* what);
  void ExpectWord(std::string_view word);
  void SkipValue(int depth);

  std::string_view _text;
  size_t _at = 0;
};

}  // namespace Kovo::Engine::SongsData
