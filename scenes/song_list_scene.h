#pragma once
// The scene "ClassicMusicSelection", the song list of both game types: the title, the back button, the
// coins button (where the coins screen exists), the difficulty tabs, the speed slider, the scrolling rows and the play button.
#include <array>

namespace Platform {
class Button;
class ScrollView;
class Slider;
}  // namespace Platform

namespace Kovo {

class ButtonToggle;
class SongFolderRows;
class PopupInterRewardedController;
class SongListControllerKovo2;

// What the builder made; the pointers stay valid while the scene lives.
struct SongListScene {
  static constexpr const char* kName = "ClassicMusicSelection";

  SongListControllerKovo2* controller = nullptr;
  Platform::Button* btnBack = nullptr;
  // Null when there is no coins screen.
  Platform::Button* btnStore = nullptr;
  Platform::Button* btnPlay = nullptr;
  // The local list's refresh and "+" buttons.
  Platform::Button* btnRefresh = nullptr;
  Platform::Button* btnAdd = nullptr;
  Platform::Slider* sliderSpeed = nullptr;
  Platform::ScrollView* scroll = nullptr;
  std::array<ButtonToggle*, 3> difficulties{};
  SongFolderRows* folderRows = nullptr;
  // The pre-game video offer and its close button.
  PopupInterRewardedController* videoPopup = nullptr;
  Platform::Button* btnCloseVideo = nullptr;
};

// Builds the scene's objects in the scene being built (or the active one).
SongListScene BuildSongListScene();
// Registers the scene with the scene manager.
void RegisterSongListScene();

}  // namespace Kovo
