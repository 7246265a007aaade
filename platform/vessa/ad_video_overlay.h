#pragma once
// The desktop ad network's full-screen video, drawn above every scene as a phone's ad activity is: a
// house advert (what the installed advert source gives: a headline, a line below it, a call to action and
// music) with a countdown to the reward, a progress bar, and a close button that appears after a few
// seconds. Watching to the end earns the reward; the close button (or the back key once it shows) ends the
// video early and declines it. While it shows it takes every tap meant for the screen below.
//
// It also keeps the network's clock: loads answer after their time in real frame time, so headless runs
// are reproducible. Main thread only; lives in the persistent scene of the current world, made on first use.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace Platform {

class AudioClip;
class AudioSource;
class Button;
class GameObject;
class Label;
class RectTransform;

// What the house advert shows. The game installs the source; without one the advert names nothing.
struct HouseAdvert {
  std::string headline;
  std::string detail;
  std::string callToAction;
  std::shared_ptr<AudioClip> music = {};  // may be null: the video is silent
  float musicStart = 0;              // seconds into the music where the advert's excerpt starts
};

class AdVideoOverlay : public Component {
 public:
  static constexpr int kSortingOrder = 30020;  // above the game services' own screens
  static constexpr const char* kObjectName = "AdVideoOverlay";

  using AdvertSource = std::function<HouseAdvert()>;
  // Main thread. Installs (or with an empty function removes) what each video shows.
  static void SetAdvertSource(AdvertSource source);

  struct Video {
    double lengthSeconds = 15;
    double closeAfterSeconds = 5;
    std::string language = {};                // code of the SDK's fixed words
    std::function<void()> onStarted = {};     // the video is on screen
    std::function<void(bool earned)> onEnded = {};  // watched to the end, or closed early
  };
  // Opens a video; one that is open is closed first (declined).
  static void Play(Video video);
  // Runs `due` after `seconds` of real frame time (the network's answers to loads).
  static void After(double seconds, std::function<void()> due);
  static AdVideoOverlay* Instance();
  // Removes the overlay and what it waits for, without answering anybody (the SDK is stopping).
  static void Discard();

  bool Showing() const { return _root != nullptr; }
  bool CloseButtonShown() const;
  double Elapsed() const { return _elapsed; }
  // The open video's object (screenshots, layout checks); nullptr when none shows.
  GameObject* VideoObject() const { return _root; }
  const std::string& Headline() const { return _shownHeadline; }
  // What the close button does: ends the video early.
  void Close();

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct Timer {
    double dueAt;
    std::function<void()> due;
  };
  static AdVideoOverlay& Ensure();
  void Build(const HouseAdvert& advert);
  void End(bool earned);
  void ShowSecondsLeft(int seconds);

  std::vector<Timer> _timers;
  std::vector<Video> _pending;
  double _clock = 0;
  Video _video;
  double _elapsed = 0;
  int _secondsShown = -1;
  std::string _shownHeadline;
  GameObject* _root = nullptr;
  GameObject* _closeObject = nullptr;
  Label* _countdown = nullptr;
  RectTransform* _progress = nullptr;
  AudioSource* _music = nullptr;
  bool _justOpened = false;
};

}  // namespace Platform
