#pragma once
// Keyboard keys the game and the interface read, independent of SDL so headless code and scripts can name them.
#include <optional>
#include <string_view>

namespace Platform {

enum class KeyCode : unsigned char {
  None,
  Escape, Backspace, Return, Space, Tab, Delete, Home, End,
  Left, Right, Up, Down,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Count  // number of codes, not a key
};

inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);

// The key's name as written in settings and scripts ("Escape", "A", "Left", "Alpha1").
std::string_view KeyCodeName(KeyCode key);
// Parses a name written by KeyCodeName, ignoring case; nothing when the name is unknown.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);

}  // namespace Platform
