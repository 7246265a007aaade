/*
 * Ties the platform services to the lifetime of one object: its constructor starts them, its
 * destructor stops them, and a flag shared by the whole process tells whether they are up. The
 * boot code asks for that flag before it calls BuildServiceObjects, so the long-lived scene
 * objects must be built while the DesktopServices object exists.
 */
#include "app/desktop_services.h"

#include "app/house_advert_loader.h"
#include "app/service_connections.h"
#include "monetization/ads_implementation.h"
#include "monetization/mediation_controller.h"
#include "platform/analytics/analytics_log.h"
#include "platform/android/android_activity.h"
#include "platform/core/application.h"
#include "platform/core/game_object.h"
#include "platform/device/controller_rumble.h"
#include "platform/device/file_dialog.h"
#include "platform/vessa/vessa_sdk.h"
#include "scenes/more_coins_popup.h"
#include "services/facebook_manager.h"
#include "services/fire_base_manager.h"
#include "services/native_bridge.h"
#include "services/remote_config.h"
#include "services/social_manager.h"

namespace Kovo::App {
namespace {

// A plain flag, not a count: with two DesktopServices objects, the first one destroyed would clear
// it for both.
bool running = false;

}  // namespace

bool DesktopServices::Running() { return running; }

DesktopServices::DesktopServices() {
  running = true;
  // The log opens first and closes last, so it is open for as long as the Android side and the SDK
  // run.
  Platform::AnalyticsLog::Open();
  Platform::AndroidActivity::Start();
  Platform::VessaSdk::Start(Platform::VessaSdk::OptionsFromSettings());
}

DesktopServices::~DesktopServices() {
  Platform::FileDialog::CloseAll();
  Platform::VessaSdk::Stop();
  Platform::AndroidActivity::Stop();
  Platform::ControllerRumble::Release();
  Platform::AnalyticsLog::Close();
  running = false;
}

void BuildServiceObjects() {
  using Platform::GameObject;
  // The device doorway first: the managers' first calls may already show a toast.
  GameObject& bridge = GameObject::Create(NativeBridge::kObjectName);
  GameObject::DontDestroyOnLoad(&bridge);
  bridge.AddComponent<NativeBridge>();
  GameObject::Create("FireBaseManager").AddComponent<FireBaseManager>();
  GameObject::Create("RemoteConfig").AddComponent<RemoteConfig>();
  GameObject::Create("SocialManager").AddComponent<SocialManager>();
  GameObject::Create("FacebookManager").AddComponent<FacebookManager>();
  GameObject::Create("ServiceConnections").AddComponent<ServiceConnections>();
  auto& ads = GameObject::Create("AdsImplementation").AddComponent<AdsImplementation>();
  ads.popupBuilder = [](Platform::Transform& canvas) { return BuildMoreCoinsPopup(canvas); };
  // The house banner's settings come with the remote configuration's first answer.
  GameObject::Create("MediationController").AddComponent<MediationController>(Platform::Application::IsDevelopmentBuild());
  GameObject& advert = GameObject::Create("HouseAdvert");
  // The loader's OnDestroy clears the advert source, so a scene change that destroyed this object
  // would take the house advert away.
  GameObject::DontDestroyOnLoad(&advert);
  advert.AddComponent<HouseAdvertLoader>();
}

}  // namespace Kovo::App
