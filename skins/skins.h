#pragma once
// The four instrument skins: their names (a skin's number is its index, as the player record stores it)
// and the names of the pictures every skin folder holds.
#include <array>
#include <string_view>

namespace Kovo {

class Skins {
 public:
  static constexpr std::array<std::string_view, 4> Names = {"classic", "evolution", "gold", "powerful"};
  // Pressdown picture in special mode.
  static constexpr std::string_view btnSpecialMode = "btnSpecialMode";
  // Pressdown pictures of strings 0, 1, 2.
  static constexpr std::string_view button_0 = "button_0";
  static constexpr std::string_view button_1 = "button_1";
  static constexpr std::string_view button_2 = "button_2";
  // HUD frame.
  static constexpr std::string_view gameHud = "gameHud";
  // Mania bar.
  static constexpr std::string_view maniaBarRed = "maniaBarRed";
  // Note pictures of strings 0, 1, 2.
  static constexpr std::string_view note_0 = "note_0";
  static constexpr std::string_view note_1 = "note_1";
  static constexpr std::string_view note_2 = "note_2";
  // Note picture in special mode.
  static constexpr std::string_view noteSpecialMode = "noteSpecialMode";
  // Star note picture.
  static constexpr std::string_view noteStar = "noteStar";
  // Segment picture of the special-mode bar.
  static constexpr std::string_view specialModePick = "specialModePick";
};

}  // namespace Kovo
