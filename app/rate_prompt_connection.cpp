// The rating prompt of the scene being shown behind the results screen's rate prompt hook.
#include "app/service_connections.h"
#include "monetization/rate_popup_controller.h"
#include "screens/results/rate_prompt_connection.h"

namespace Kovo::App {
namespace {

struct ScenesRatePrompt final : RatePromptConnection {
  void Show() override {
    if (RatePopupController* prompt = RatePopupController::Instance()) prompt->Show();
  }
  void Hide() override {
    if (RatePopupController* prompt = RatePopupController::Instance()) prompt->Hide();
  }
  bool IsActive() const override {
    const RatePopupController* prompt = RatePopupController::Instance();
    return prompt && prompt->IsActive();
  }
};

}  // namespace

void ConnectRatePrompt(InstalledConnections& installed) {
  installed.Install<RatePromptConnection>(std::make_shared<ScenesRatePrompt>());
}

}  // namespace Kovo::App
