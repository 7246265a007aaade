#pragma once
// Game-wide constants. Here: the collision layers of the game scene and the masks gameplay filters
// contacts with, computed from layer names at compile time (an unknown name does not compile).
//
// Layer registry: the game's layers by number, as GameObject::layer holds them. The game scene puts note
// views on "Notes", hold lines on "NoteLargeIndicator", chain connectors on "NoteConnector", hold-end
// indicators on "EndLargeNoteIndicator", the miss line on "NoteMissTrigger", the pressdown buttons on
// "Pressdown" and the destroy line on "NoteDestroyTrigger". To add a layer, give it a free number below 32
// in kLayerNames.
#include <array>
#include <initializer_list>
#include <stdexcept>
#include <string_view>

namespace Kovo {

namespace ConstsDetail {

inline constexpr std::array<std::string_view, 32> kLayerNames = {
    "Default", "UI", "", "", "", "", "", "",
    "Notes", "NoteLargeIndicator", "NoteConnector", "EndLargeNoteIndicator",
    "NoteMissTrigger", "Pressdown", "NoteDestroyTrigger"};

constexpr int NameToLayer(std::string_view name) {
  if (name.empty()) return -1;
  for (size_t i = 0; i < kLayerNames.size(); ++i)
    if (kLayerNames[i] == name) return static_cast<int>(i);
  return -1;
}

constexpr int GetMask(std::initializer_list<std::string_view> names) {
  unsigned mask = 0;
  for (std::string_view name : names) {
    int layer = NameToLayer(name);
    if (layer < 0) throw std::invalid_argument("unknown layer name");
    mask |= 1u << layer;
  }
  return static_cast<int>(mask);
}

}  // namespace ConstsDetail

class Consts {
 public:
  // The layer number of a name, or -1 for a name that is not a layer.
  static constexpr int NameToLayer(std::string_view name) { return ConstsDetail::NameToLayer(name); }
  // The name of a layer number; empty for a number without a layer.
  static constexpr std::string_view LayerToName(int layer) {
    return layer >= 0 && layer < 32 ? ConstsDetail::kLayerNames[static_cast<size_t>(layer)] : std::string_view();
  }
  // The mask with the bit of each named layer; throws std::invalid_argument for an unknown name.
  static constexpr int GetMask(std::initializer_list<std::string_view> names) { return ConstsDetail::GetMask(names); }
  // True when the layer's bit is in the mask.
  static constexpr bool InMask(int mask, int layer) {
    return layer >= 0 && layer < 32 && (static_cast<unsigned>(mask) >> layer & 1u) != 0;
  }

  // Every object the input judge follows: note views, hold lines, chain connectors, hold ends.
  static constexpr int LayerNotesToProcess =
      ConstsDetail::GetMask({"Notes", "NoteLargeIndicator", "NoteConnector", "EndLargeNoteIndicator"});
  static constexpr int LayerNotes = ConstsDetail::GetMask({"Notes", "NoteLargeIndicator"});
  static constexpr int LayerLargesConnectors = ConstsDetail::GetMask({"NoteLargeIndicator", "NoteConnector"});
  static constexpr int LayerEndLargeIndicator = ConstsDetail::GetMask({"EndLargeNoteIndicator"});
  static constexpr int LayerConnector = ConstsDetail::GetMask({"NoteConnector"});
  static constexpr int LayerMissTriggerEnter = ConstsDetail::GetMask({"NoteMissTrigger"});
  static constexpr int LayerTouch = ConstsDetail::GetMask({"Pressdown"});
  static constexpr int LayerDestroyTriggerEnter = ConstsDetail::GetMask({"NoteDestroyTrigger"});
};

}  // namespace Kovo
