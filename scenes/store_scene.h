#pragma once
// The scene "Store", the coins screen: the title, the coin balance, the offer of free coins for a rewarded
// video with its button, a line that tells how the last video went (or that no video can be shown), and the
// back button to the screen that opened it.
namespace Platform {
class Button;
class RichLabel;
}  // namespace Platform

namespace Kovo {

class StoreController;

// What the builder made; the pointers stay valid while the scene lives.
struct StoreScene {
  static constexpr const char* kName = "Store";

  StoreController* controller = nullptr;
  Platform::Button* btnWatchVideo = nullptr;
  Platform::Button* btnBack = nullptr;
  Platform::RichLabel* txtMessage = nullptr;
  Platform::RichLabel* txtStatus = nullptr;
};

// Builds the scene's objects in the scene being built (or the active one).
StoreScene BuildStoreScene();
// Registers the scene with the scene manager.
void RegisterStoreScene();

}  // namespace Kovo
