// The analytics manager behind the gameplay's, the in-game screen's and the save data's hooks.
#include "app/service_connections.h"
#include "data/save_data.h"
#include "engine/gameplay_services.h"
#include "screens/ingame/hud_services.h"
#include "services/fire_base_manager.h"

namespace Kovo::App {
namespace {

template <typename F> void WithAnalytics(F&& f) {
  if (FireBaseManager* analytics = FireBaseManager::Instance()) f(*analytics);
}

}  // namespace

void ConnectAnalytics(Platform::SubscriptionBag& subscriptions) {
  GameplayServices::LogStartLevel = [] { WithAnalytics([](FireBaseManager& a) { a.LogStartLevel(); }); };
  HudServices::LogEndLevelHook = [] { WithAnalytics([](FireBaseManager& a) { a.LogEndLevel(); }); };
  HudServices::LogLevelLoseHook = [] { WithAnalytics([](FireBaseManager& a) { a.LogLevelLose(); }); };
  HudServices::LogRestartLevelHook = [] { WithAnalytics([](FireBaseManager& a) { a.LogRestartLevel(); }); };
  subscriptions += SaveData::OnCoinsEarned.Subscribe([](int amount) { WithAnalytics([amount](FireBaseManager& a) { a.LogEarnCurrency(amount); }); });
  subscriptions += SaveData::OnCoinsSpent.Subscribe([](int amount) { WithAnalytics([amount](FireBaseManager& a) { a.LogSpendCurrency(amount); }); });
  subscriptions += SaveData::OnScoreAdded.Subscribe([] { WithAnalytics([](FireBaseManager& a) { a.LogScore(); }); });
}

void DisconnectAnalytics() {
  GameplayServices::LogStartLevel = nullptr;
  HudServices::LogEndLevelHook = nullptr;
  HudServices::LogLevelLoseHook = nullptr;
  HudServices::LogRestartLevelHook = nullptr;
}

}  // namespace Kovo::App
