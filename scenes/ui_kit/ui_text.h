#pragma once
// A text the interface kit shows: the language table's text of a key (GameTexts), shown in the language of
// the run, or a text as it stands for what the table cannot hold (a number, a song's name). Screens give
// their words as keys, so that every language is drawn by the same builder.
#include <string>
#include <string_view>

namespace Kovo {

class UiText {
 public:
  // A text as it stands.
  UiText(std::string_view text) : _text(text) {}
  UiText(const char* text) : _text(text) {}
  UiText(const std::string& text) : _text(text) {}
  // The text of a language-table key.
  static UiText Key(std::string_view key) {
    UiText text(key);
    text._isKey = true;
    return text;
  }

  // The key, or the text as it stands; valid while what it was made from is.
  std::string_view Value() const { return _text; }
  bool IsKey() const { return _isKey; }
  bool Empty() const { return _text.empty(); }

 private:
  std::string_view _text;
  bool _isKey = false;
};

}  // namespace Kovo
