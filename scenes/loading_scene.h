#pragma once
// The scene "Loading": the game's title, the load progress bar, the "Loading ..." message and, in
// development builds, the version and build labels. Its controller asks for the scene the change was going to.
namespace Platform {
class Slider;
}  // namespace Platform

namespace Kovo {

class LoadingControllerKovo2;

struct LoadingScene {
  static constexpr const char* kName = "Loading";

  LoadingControllerKovo2* controller = nullptr;
  Platform::Slider* progress = nullptr;
};

LoadingScene BuildLoadingScene();
void RegisterLoadingScene();

}  // namespace Kovo
