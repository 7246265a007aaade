#pragma once
// The scene "Menu", the main menu: the title, the coin balance, the play button, a row of round buttons
// for the settings, scores, free coins and the coin store, a row for the social page, rating and exit, and
// the scores, exit and offline-earnings popups. Buttons whose service is missing in this run are left out, and the rest of
// their row closes up.
#include <string>
#include <vector>

#include "scenes/offline_earnings_popup.h"

namespace Platform {
class Button;
}  // namespace Platform

namespace Kovo {

class MenuUIControllerKovo2;
class PopupController;

struct MenuScene {
  static constexpr const char* kName = "Menu";

  MenuUIControllerKovo2* controller = nullptr;
  Platform::Button* btnPlay = nullptr;
  // Every round button shown, in focus order.
  std::vector<Platform::Button*> buttons;
  PopupController* exitPopup = nullptr;
  Platform::Button* btnExitYes = nullptr;
  Platform::Button* btnExitNo = nullptr;
  PopupController* scoresPopup = nullptr;
  OfflineEarningsPopup offlineEarnings;

  // The shown button named `name` ("BtnSettings"), or null.
  Platform::Button* Find(const std::string& name) const;
};

MenuScene BuildMenuScene();
void RegisterMenuScene();

}  // namespace Kovo
