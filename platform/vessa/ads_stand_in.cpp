// "com.orbelin.vessa.ads.AdsFacade": the desktop's ad network. A load answers after the network's load
// time and fills at its fill rate (or fails when a failure is forced); a show of a filled placement opens
// the house advert above the game, and its end answers the show's listener: earned when watched to the
// end, declined when closed early, when nothing was loaded or when showing is forced to fail. Nothing pays
// money or calls a network. State lives on the SDK's thread; the video and the load clock live on the main
// loop, and every answer goes back to the SDK's thread, as a real SDK calls from its own threads.
#include <random>
#include <set>
#include <vector>

#include "platform/android/java_class.h"
#include "platform/android/files/java_object.h"
#include "platform/android/main_loop_queue.h"
#include "platform/core/log.h"
#include "platform/vessa/ad_video_overlay.h"
#include "platform/vessa/records/local_text.h"
#include "platform/vessa/vessa_classes.h"

namespace Platform::VessaClasses {
namespace {

constexpr const char* kClassName = "com.orbelin.vessa.ads.AdsFacade";

struct AdsState {
  AdNetworkSettings settings;  // read-only after registration
  // The rest on the SDK's thread only.
  std::mt19937 random{std::random_device{}()};
  std::shared_ptr<JavaObject> events;
  std::set<std::string, std::less<>> loaded;
  bool showing = false;
};

std::shared_ptr<AdsState>& Current() {
  static std::shared_ptr<AdsState> state;
  return state;
}

// Calls the SDK's event listener (set by Init) on the SDK's thread; before Init nobody hears it.
void Notify(AdsState& s, const char* method, std::vector<JavaValue> args) {
  if (s.events) s.events->Call(method, JavaArgs(args.data(), args.size()));
}

void Answer(const std::shared_ptr<JavaObject>& callback, const char* method, std::vector<JavaValue> args = {}) {
  callback->Call(method, JavaArgs(args.data(), args.size()));
}

// The method's work on the SDK's thread, with its placement and its per-request listener.
JavaMethod OnSdkThread(const char* name,
                       std::function<void(const std::shared_ptr<AdsState>&, const std::string&, const std::shared_ptr<JavaObject>&)> work) {
  return [name, work = std::move(work)](JavaArgs args) {
    RequireArgumentCount(kClassName, name, args, 2);
    std::string placement = args[0].AsString();
    auto callback = RequireListener(kClassName, name, args[1]);
    VessaSdk::Post([state = Current(), work, placement = std::move(placement), callback] {
      if (state) work(state, placement, callback);
    });
    return JavaValue();
  };
}

void Load(const std::shared_ptr<AdsState>& s, const std::string& placement, const std::shared_ptr<JavaObject>& callback) {
  std::string failure;
  if (s->settings.failure == AdNetworkSettings::Failure::Load) failure = "Network error";
  else if (std::uniform_real_distribution<double>(0, 1)(s->random) >= s->settings.fillRate) failure = "No fill";
  auto answer = [s, placement, callback, failure] {
    if (failure.empty()) {
      s->loaded.insert(placement);
      Answer(callback, "OnAdLoaded");
      Notify(*s, "onAdLoaded", {JavaValue(placement)});
    } else {
      Answer(callback, "OnAdFailedToLoad");
      Notify(*s, "onAdFailedToLoad", {JavaValue(placement), JavaValue(failure)});
    }
  };
  // A placement that is filled already answers at once; a load takes the network's time.
  if (s->loaded.contains(placement)) {
    Answer(callback, "OnAdLoaded");
    Notify(*s, "onAdLoaded", {JavaValue(placement)});
    return;
  }
  MainLoopQueue::Post([seconds = s->settings.loadSeconds, answer] { AdVideoOverlay::After(seconds, [answer] { VessaSdk::Post(answer); }); });
}

void Show(const std::shared_ptr<AdsState>& s, const std::string& placement, const std::shared_ptr<JavaObject>& callback) {
  if (s->showing || !s->loaded.contains(placement) || s->settings.failure == AdNetworkSettings::Failure::Show) {
    Log::Info("Ad network: nothing to show for ", placement, s->showing ? " (a video is showing)" : "");
    s->loaded.erase(placement);
    Answer(callback, "OnRewardedDeclined");
    return;
  }
  s->loaded.erase(placement);
  s->showing = true;
  Notify(*s, "onAdOpened", {JavaValue(placement)});
  AdVideoOverlay::Video video{.lengthSeconds = s->settings.videoSeconds,
                              .closeAfterSeconds = s->settings.closeAfterSeconds,
                              .language = VessaText::LanguageCode()};
  video.onStarted = [s, placement] { VessaSdk::Post([s, placement] { Notify(*s, "onAdVideoStarted", {JavaValue(placement)}); }); };
  video.onEnded = [s, placement, callback](bool earned) {
    VessaSdk::Post([s, placement, callback, earned] {
      s->showing = false;
      Answer(callback, earned ? "OnRewardedEarned" : "OnRewardedDeclined");
      Notify(*s, earned ? "onRewardedEarned" : "onRewardedDeclined", {JavaValue(placement)});
      Notify(*s, "onAdClosed", {JavaValue(placement)});
      Answer(callback, "OnContinueWithFlow");
    });
  };
  MainLoopQueue::Post([video = std::move(video)]() mutable { AdVideoOverlay::Play(std::move(video)); });
}

}  // namespace

void RegisterAds(const VessaSdk::Options& options) {
  auto state = std::make_shared<AdsState>();
  state->settings = options.adNetwork;
  Current() = state;

  JavaClassDefinition definition{.name = kClassName};
  definition.staticMethods["Init"] = [](JavaArgs args) {
    RequireArgumentCount(kClassName, "Init", args, 3);
    RequireActivity(kClassName, "Init", args[0]);
    auto events = RequireListener(kClassName, "Init", args[2]);
    VessaSdk::Post([state = Current(), events] {
      if (!state) return;
      state->events = events;
      Notify(*state, "onSdkInit", {});
    });
    return JavaValue();
  };
  // The desktop shows no banner, so there is none to hide.
  definition.staticMethods["HideBanner"] = [](JavaArgs args) {
    RequireArgumentCount(kClassName, "HideBanner", args, 2);
    return JavaValue();
  };
  definition.staticMethods["LoadRewarded"] = OnSdkThread("LoadRewarded", Load);
  definition.staticMethods["LoadRewardedInter"] = OnSdkThread("LoadRewardedInter", Load);
  definition.staticMethods["ShowRewarded"] = OnSdkThread("ShowRewarded", Show);
  definition.staticMethods["ShowRewardedInter"] = OnSdkThread("ShowRewardedInter", Show);
  definition.staticMethods["IsRewardedInterLoaded"] = OnSdkThread(
      "IsRewardedInterLoaded", [](const std::shared_ptr<AdsState>& s, const std::string& placement, const std::shared_ptr<JavaObject>& callback) {
        Answer(callback, "result", {JavaValue(s->loaded.contains(placement))});
      });
  JavaRuntime::Register(std::move(definition));
}

void ResetAds() {
  Current().reset();
  AdVideoOverlay::Discard();
}

}  // namespace Platform::VessaClasses
