#pragma once
// The built-in pictures the gameplay stage asks for, by resource path. The stage and the note templates load
// them from here, and the content check of the art tool verifies that the content set carries each one, so a
// picture the game asks for cannot go missing (and be replaced by a drawn stand-in) unnoticed.
#include <array>
#include <string_view>

namespace Kovo::GameplayPictures {

inline constexpr std::string_view kNoteHead = "ui/note_head";
inline constexpr std::string_view kChainNode = "ui/chain_node";
inline constexpr std::string_view kHoldLine = "ui/hold_line";
inline constexpr std::string_view kHoldGlow = "ui/hold_glow";
inline constexpr std::string_view kHoldEnd = "ui/hold_end";
inline constexpr std::string_view kChainConnector = "ui/chain_connector";
inline constexpr std::string_view kFretLine = "ui/fret_line";
inline constexpr std::string_view kFretboard = "ui/fretboard";
inline constexpr std::string_view kStringLine = "ui/string_line";
inline constexpr std::string_view kHitLine = "ui/hit_line";
inline constexpr std::string_view kParticleDot = "ui/particle_dot";
// The pressdown buttons the stage is built with, before the skin's own replace them.
inline constexpr std::array<std::string_view, 3> kButtons = {"classic/button_0", "classic/button_1", "classic/button_2"};

inline constexpr std::array<std::string_view, 14> kAll = {
    kNoteHead, kChainNode, kHoldLine,   kHoldGlow,   kHoldEnd,    kChainConnector, kFretLine,
    kFretboard, kStringLine, kHitLine, kParticleDot, kButtons[0], kButtons[1],     kButtons[2]};

}  // namespace Kovo::GameplayPictures
