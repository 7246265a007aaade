// The analytics manager behind the gameplay's, the in-game screen's and the save data's analytics.
#include "app/service_connections.h"
#include "data/save_data.h"
#include "engine/connections/analytics_connection.h"
#include "services/fire_base_manager.h"
#include "services/firebase_facade.h"

namespace Kovo::App {
namespace {

// Looks the manager up at each call and keeps no pointer to it, so an event that comes while there
// is no manager is dropped, not queued.
template <typename F> void WithAnalytics(F&& f) {
  if (FireBaseManager* analytics = FireBaseManager::Instance()) f(*analytics);
}

struct FireBaseAnalytics final : AnalyticsConnection {
  void LogStartLevel() override { WithAnalytics([](FireBaseManager& a) { a.LogStartLevel(); }); }
  void LogEndLevel() override { WithAnalytics([](FireBaseManager& a) { a.LogEndLevel(); }); }
  void LogLevelLose() override { WithAnalytics([](FireBaseManager& a) { a.LogLevelLose(); }); }
  void LogRestartLevel() override { WithAnalytics([](FireBaseManager& a) { a.LogRestartLevel(); }); }
  void LogCustomEvent(std::string_view name) override {
    if (FireBaseManager* analytics = FireBaseManager::Instance()) analytics->LogCustomEvent(std::string(name));
  }
  void LogCustomEvent(std::string_view name, std::string_view parameter, std::string_view value) override {
    // The manager is only the gate here: an event with a parameter goes straight to the facade,
    // yet is dropped without a manager like the others.
    if (!FireBaseManager::Instance()) return;
    VessaCore::FirebaseFacade::Instance().LogCustomEvent(std::string(name), std::string(parameter), std::string(value));
  }
};

}  // namespace

void ConnectAnalytics(InstalledConnections& installed) {
  installed.Install<AnalyticsConnection>(std::make_shared<FireBaseAnalytics>());
  // The coin handlers capture the amount by value and nothing of this function's, so they can run
  // long after it has returned; `installed` keeps the subscriptions.
  installed.subscriptions += SaveData::OnCoinsEarned.Subscribe([](int amount) { WithAnalytics([amount](FireBaseManager& a) { a.LogEarnCurrency(amount); }); });
  installed.subscriptions += SaveData::OnCoinsSpent.Subscribe([](int amount) { WithAnalytics([amount](FireBaseManager& a) { a.LogSpendCurrency(amount); }); });
  // Unlike the coin events, this one carries no number to pass on.
  installed.subscriptions += SaveData::OnScoreAdded.Subscribe([] { WithAnalytics([](FireBaseManager& a) { a.LogScore(); }); });
}

}  // namespace Kovo::App
