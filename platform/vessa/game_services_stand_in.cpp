// "com.orbelin.vessa.gps.GPSFacade": game services kept on the desktop. Sign-in succeeds at once (the
// desktop has one local player); unlocks and scores are checked against the catalogue of the build
// settings and kept in the SDK's file; a new unlock shows the services' banner, and the achievements and
// leaderboards views open above the game. Everything runs on the SDK's thread; what is drawn moves to
// the main loop.
#include <mutex>

#include "platform/android/java_class.h"
#include "platform/android/main_loop_queue.h"
#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/vessa/game_services_overlay.h"
#include "platform/vessa/records/game_services_store.h"
#include "platform/vessa/records/local_text.h"
#include "platform/vessa/vessa_classes.h"

namespace Platform::VessaClasses {
namespace {

constexpr const char* kClassName = "com.orbelin.vessa.gps.GPSFacade";

// One registration's data. Queued jobs hold it by shared pointer, so it lives until the last of
// them has run.
struct GameServicesState {
  GameServicesCatalogue catalogue;  // read-only after registration
  std::string storePath;
  // Both on the SDK's thread only.
  std::unique_ptr<GameServicesStore> store;
  std::shared_ptr<JavaObject> listener;
};

// Empty before RegisterGameServices and again after ResetGameServices. Methods look it up when
// they are called, not when they are registered.
std::shared_ptr<GameServicesState>& Current() {
  static std::shared_ptr<GameServicesState> state;
  return state;
}

GameServicesStore& Store(GameServicesState& s) {
  // Constructing the store reads its file, so that waits for the first job that needs the records;
  // registration and sign-in don't touch the file.
  if (!s.store) s.store = std::make_unique<GameServicesStore>(s.storePath);
  return *s.store;
}

std::string Replace(std::string_view text, std::string_view value) {
  std::string out(text);
  // Only the first "{0}" is replaced, and a text without one comes back unchanged: "Best: {0}"
  // with "120" gives "Best: 120".
  if (auto at = out.find("{0}"); at != std::string::npos) out.replace(at, 3, value);
  return out;
}

// Rows follow the catalogue's order, and an unlocked id that the catalogue doesn't list gets no
// row. The result holds finished texts only, so it can leave the SDK's thread without the state.
GameServicesOverlay::View AchievementsView(GameServicesState& s, const std::string& lang) {
  GameServicesOverlay::View view{std::string(VessaText::Get(VessaText::Word::Achievements, lang)), {},
                                 std::string(VessaText::Get(VessaText::Word::Close, lang))};
  for (const auto& a : s.catalogue.achievements) {
    const bool done = Store(s).IsUnlocked(a.id);
    view.rows.push_back({VessaText::Pick(a.name, lang), VessaText::Pick(a.description, lang),
                         std::string(VessaText::Get(done ? VessaText::Word::Unlocked : VessaText::Word::Locked, lang)), done});
  }
  return view;
}

GameServicesOverlay::View LeaderboardsView(GameServicesState& s, const std::string& lang) {
  GameServicesOverlay::View view{std::string(VessaText::Get(VessaText::Word::Leaderboards, lang)), {},
                                 std::string(VessaText::Get(VessaText::Word::Close, lang))};
  for (const auto& l : s.catalogue.leaderboards) {
    // An empty optional means no score yet, which differs from a best of 0: the first shows "-"
    // and is drawn muted, the second shows "0" and is drawn bright.
    auto best = Store(s).Best(l.id);
    view.rows.push_back({VessaText::Pick(l.name, lang),
                         best ? Replace(VessaText::Get(VessaText::Word::YourBest, lang), std::to_string(*best))
                              : std::string(VessaText::Get(VessaText::Word::NoScoreYet, lang)),
                         best ? std::to_string(*best) : "-", best.has_value()});
  }
  return view;
}

// The method's work on the SDK's thread, with the state it runs on.
JavaMethod OnSdkThread(const char* name, size_t count,
                       std::function<void(GameServicesState&, const std::vector<JavaValue>&)> work) {
  // Wraps the work as a Java method. The argument count is checked on the caller's thread, before
  // anything is queued; the work runs later and its result can't reach the caller, who gets an
  // empty value at once.
  return [name, count, work = std::move(work)](JavaArgs args) {
    RequireArgumentCount(kClassName, name, args, count);
    auto state = Current();
    // The arguments are copied and the state is shared because the job may run after this call has
    // returned, and even after ResetGameServices.
    VessaSdk::Post([state, work, values = std::vector<JavaValue>(args.begin(), args.end())] { work(*state, values); });
    return JavaValue();
  };
}

}  // namespace

void RegisterGameServices(const VessaSdk::Options& options) {
  auto state = std::make_shared<GameServicesState>();
  state->catalogue = GameServicesCatalogue::Parse(options.gameServicesCatalogue);
  const std::string directory = options.dataDirectory.empty() ? Application::PersistentDataPath() : options.dataDirectory;
  state->storePath = directory + "/" + GameServicesStore::kFileName;
  // Set before the class is registered, so a method can't be called and find no state.
  Current() = state;

  JavaClassDefinition definition{.name = kClassName};
  definition.staticMethods["Init"] = [](JavaArgs args) {
    RequireArgumentCount(kClassName, "Init", args, 2);
    RequireActivity(kClassName, "Init", args[0]);
    auto listener = RequireListener(kClassName, "Init", args[1]);
    // The listener is stored by a job because that field belongs to the SDK's thread. A second
    // Init replaces the first listener.
    VessaSdk::Post([services = Current(), listener] { services->listener = listener; });
    return JavaValue();
  };
  definition.staticMethods["SignIn"] = OnSdkThread("SignIn", 0, [](GameServicesState& s, const std::vector<JavaValue>&) {
    if (!s.listener) {
      Log::Warning("GPSFacade.SignIn before Init: nobody hears the outcome");
      return;
    }
    // Called straight from the job, so the listener hears the outcome on the SDK's thread.
    s.listener->Call("onConnected");
  });
  definition.staticMethods["UnlockAchievement"] =
      OnSdkThread("UnlockAchievement", 1, [](GameServicesState& s, const std::vector<JavaValue>& a) {
        const std::string& id = a[0].AsString();
        const auto* entry = s.catalogue.FindAchievement(id);
        // Unknown ids stop here, so the game can't add records for achievements the catalogue
        // doesn't have.
        if (!entry) {
          Log::Warning("Game services: there is no achievement ", id, " in the catalogue");
          return;
        }
        if (!Store(s).Unlock(id)) return;  // unlocked before: the services show nothing again
        const std::string lang = VessaText::LanguageCode();
        // The texts are picked here, while the catalogue entry is at hand, and only strings go to
        // the main loop, where the overlay has to be used.
        MainLoopQueue::Post([title = std::string(VessaText::Get(VessaText::Word::AchievementUnlocked, lang)),
                             name = VessaText::Pick(entry->name, lang)] { GameServicesOverlay::ShowBanner(title, name); });
      });
  definition.staticMethods["SendScoreToLeaderboard"] =
      OnSdkThread("SendScoreToLeaderboard", 2, [](GameServicesState& s, const std::vector<JavaValue>& a) {
        const std::string& id = a[0].AsString();
        const std::int64_t score = a[1].AsLong();
        if (!s.catalogue.FindLeaderboard(id)) {
          Log::Warning("Game services: there is no leaderboard ", id, " in the catalogue");
          return;
        }
        // The result is dropped: a score that doesn't beat the best changes nothing, and the game
        // isn't told.
        Store(s).Submit(id, score);
      });
  definition.staticMethods["ShowAchievements"] =
      OnSdkThread("ShowAchievements", 0, [](GameServicesState& s, const std::vector<JavaValue>&) {
        // The capture is evaluated now, so the store is read on the SDK's thread and the main loop
        // gets a finished view. An unlock made after this point doesn't appear in it.
        MainLoopQueue::Post([view = AchievementsView(s, VessaText::LanguageCode())] { GameServicesOverlay::ShowView(view); });
      });
  definition.staticMethods["ShowLeaderboards"] =
      OnSdkThread("ShowLeaderboards", 0, [](GameServicesState& s, const std::vector<JavaValue>&) {
        MainLoopQueue::Post([view = LeaderboardsView(s, VessaText::LanguageCode())] { GameServicesOverlay::ShowView(view); });
      });
  JavaRuntime::Register(std::move(definition));
}

// Drops only this reference; jobs already queued finish on the old state. The next registration
// starts with a new one, which opens its store afresh.
void ResetGameServices() { Current().reset(); }

}  // namespace Platform::VessaClasses
