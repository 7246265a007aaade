#pragma once
// The maker's Android service SDK ("com.orbelin.vessa.*") as it runs on the desktop: its classes are
// C++ stand-ins registered with the Java bridge under their Java names, called exactly as on a device,
// and they answer on the SDK's own thread as the real SDK does. Behind them sit real desktop pieces:
// the analytics log, remote values fetched over HTTP and cached, game services kept in a local file
// with their own overlay, the desktop's URL handler, file dialog, music folder and game controller.
//
// The advertising class ("ads.AdsFacade") answers from the desktop's ad network, whose house advert
// shows in its own overlay (ad_video_overlay.h).
#include <functional>
#include <string>

#include "platform/vessa/records/ad_network_settings.h"

namespace Platform {

class VessaSdk {
 public:
  struct Options {
    // Folder of the SDK's files (remote-value cache, game services); empty: the persistent-data directory.
    std::string dataDirectory = {};
    // Address of the remote configuration document (a JSON object of key to value); empty: the
    // defaults (and cached values) only.
    std::string remoteConfigUrl = {};
    double remoteConfigTimeoutSeconds = 10;
    // The share dialog's address; "{0}" becomes the shared address, percent-encoded.
    std::string shareUrlTemplate = "https://www.facebook.com/sharer/sharer.php?u={0}";
    // The scene object the SDK's engine messages ("FileResult", "PermissionResult") go to.
    std::string messageReceiver = "NativeBridge";
    // The game-services catalogue: {"achievements": [{"id", "name", "description"}], "leaderboards":
    // [{"id", "name"}]}, names and descriptions a text or an object of language code to text.
    std::string gameServicesCatalogue = {};
    // How the ad network fills, how long loads and videos take, and a forced failure.
    AdNetworkSettings adNetwork = {};
  };
  // The setting that carries the command line's "--ads" list over the "adNetwork" setting's values.
  static constexpr const char* kAdNetworkListSetting = "adNetworkList";
  // The options as the build settings give them ("remoteConfigUrl", "remoteConfigTimeoutSeconds",
  // "socialShareUrl", "gameServicesCatalogue" as a JSON value, "adNetwork" with the "adNetworkList"
  // over it).
  static Options OptionsFromSettings();

  // Main thread, after the Android activity has started. Starts the SDK's thread and registers every
  // stand-in class; starting again stops the previous SDK first.
  static void Start(Options options);
  // Main thread. Runs the SDK's queued work, then unregisters the classes and ends the thread.
  static void Stop();
  static bool IsStarted();

  // Runs work on the SDK's own thread (listener callbacks, file writes). Dropped when the SDK is stopped.
  static void Post(std::function<void()> work);
  // Waits until the SDK's thread has run everything posted so far (tests, shut-down).
  static void WaitIdle();
  // The options the SDK runs with; valid while started.
  static const Options& RunningOptions();
};

}  // namespace Platform
