/*
 * Takes the house banner's address and list position from the remote settings and creates the
 * banner when a list reaches that position. Awake subscribes and forces an update,
 * HandleRemoteSettings stores the values and opens the gate, and CreateBanner checks that gate on
 * each call. Until the first completion, calls from the lists create nothing.
 */
#include "monetization/mediation_controller.h"

#include "monetization/banner_behavior.h"
#include "platform/content/resources.h"
#include "platform/content/template_asset.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/utf8.h"

namespace Kovo {
namespace {

// The address comes from the remote settings: the log keeps a printable start of it.
constexpr std::size_t kLoggedAddressBytes = 300;

}  // namespace


// The switch is tested inside, so arguments are evaluated even with logging off; keep costly or
// state-changing expressions out of the calls.
template <typename... Args> void MediationController::LogLine(const Args&... args) const {
  if (ShowLogMessages) Platform::Log::Info("GetCountry: ", args...);
}

void MediationController::Awake() {
  if (instance && instance != this) {
    Platform::GameObject::Destroy(&gameObject());
    return;
  }
  LogLine("Awake");
  instance = this;
  RemoteSettings& settings = RemoteSettings::Instance();
  // Subscribed before ForceUpdate so that a completion raised during that call is not missed. The
  // handler captures a bare this, which is why OnDestroy must reset the subscription.
  _completed = settings.Completed.Subscribe([this](const RemoteSettings::Outcome& outcome) { HandleRemoteSettings(outcome); });
  settings.ForceUpdate();
  Platform::GameObject::DontDestroyOnLoad(&gameObject());
  _connection = ListBannerConnection::Install(*this);
}

void MediationController::OnDestroy() {
  if (instance != this) return;
  _connection.Reset();
  _completed.Reset();
  instance = nullptr;
}

void MediationController::HandleRemoteSettings(const RemoteSettings::Outcome& outcome) {
  LogLine("HandleRemoteSettings wasUpdatedFromServer: ", outcome.wasUpdatedFromServer ? "True" : "False");
  LogLine("HandleRemoteSettings RemsettingsChangedote: ", outcome.settingsChanged ? "True" : "False");
  LogLine("HandleRemoteSettings serverResponse: ", outcome.serverResponse);
  const RemoteSettings& settings = RemoteSettings::Instance();
  // The outcome's flags are only logged; the values are read either way. The fallback "none" is no
  // web address, so BannerBehavior would refuse to open it.
  BannerURL = settings.GetString(kBannerUrlKey, "none");
  LogLine("BannerURL Remote: ", Platform::Utf8::Printable(BannerURL, kLoggedAddressBytes));
  // Entries count from 1, so the fallback 0 matches none of them and no banner appears.
  BannerOrderInList = settings.GetInt(kBannerOrderKey, 0);
  LogLine("BannerOrderInList Remote: ", BannerOrderInList);
  EnableBannerInList = true;
}

void MediationController::CreateBanner(int order, Platform::Transform& parent) {
  LogLine("CreateBanner EnableBannerInList ", EnableBannerInList ? "True" : "False", " BannerOrderInList ",
          BannerOrderInList, " == order ", order);
  // With BannerOrderInList at 3, the calls for entries 1 and 2 return here, 3 goes on to create
  // the banner, and 4 returns again.
  if (!EnableBannerInList || BannerOrderInList != order) return;
  const auto banner = Platform::Resources::Load<Platform::TemplateAsset>(kBannerResource, "template");
  if (!banner) return;  // the resource logged why
  Platform::GameObject* made = banner->Instantiate(&parent);
  if (!made) return;
  if (auto* behaviour = made->GetComponent<BannerBehavior>()) behaviour->SetData(BannerURL);
  else Platform::Log::Error("The \"", kBannerResource, "\" resource has no BannerBehavior");
}

}  // namespace Kovo
