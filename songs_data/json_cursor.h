#pragma once
// A strict pull reader over one JSON text, for the song data: a chart is read in one pass straight into
// notes, and the stored song database (megabytes of chart texts inside strings) into its texts, without
// building a document first. Strings come as the raw text between their quotes (escapes checked, not
// interpreted), which is how chart texts are read, or decoded. It accepts and refuses what nlohmann's
// reader does, bytes outside strings and the UTF-8 inside them aside (checked by the caller where needed).
//
// Written here rather than over nlohmann's SAX reader because the song database must load at start-up in
// well under a frame's budget: the SAX reader builds every string byte by byte (5.5 ms for the shipped
// 0.86 MB database, as slow as building the whole document), while this one copies the runs between
// escapes whole (about 1 ms; bench/content measures it); charts read without any allocation.
#include <climits>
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

  static constexpr int kMaxDepth = 256;
  // For texts whose skipped values may nest as deep as the general reader allows (the song database).
  static constexpr int kNoDepthLimit = INT_MAX;

  // A leading UTF-8 byte-order mark is skipped. Values skipped by SkipValue may nest `maxDepth` levels.
  explicit JsonCursor(std::string_view text, int maxDepth = kMaxDepth);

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
  // The string with its escapes turned into the characters they stand for.
  std::string ReadDecodedString();
  // A JSON number as a double; throws when it is beyond the range of a double (one too small for it reads
  // as 0, as in the general reader).
  double ReadNumber();
  bool ReadBoolean();
  // Skips one value of any kind, nested up to the cursor's depth.
  void SkipValue();
  // Throws unless only white space is left.
  void ExpectEnd();

  [[noreturn]] void Fail(const std::string& what) const;

 private:
  void SkipBlanks();
  void Expect(char c, const char* what);
  void ExpectWord(std::string_view word);
  // Checks the string that starts at the cursor's quote, handing its text to `sink`, and returns the offset
  // of its closing quote; escapes are checked as the general reader checks them (\u pairs of surrogates
  // included).
  template <typename Sink> size_t ScanString(Sink& sink);
  // One \u escape (and its pair) at `at`, just after the backslash; returns the code point and moves `at`
  // past it.
  char32_t CodePointAt(size_t& at);

  std::string_view _text;
  size_t _at = 0;
  int _maxDepth;
};

}  // namespace Kovo::Engine::SongsData
