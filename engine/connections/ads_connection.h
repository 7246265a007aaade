#pragma once
// What gameplay and the screens ask of advertising (AdsImplementation and its more-coins popup).
// Advertising installs itself here while it exists; without it no video is offered.
#include <functional>

#include "platform/core/connection.h"
#include "platform/core/event.h"

namespace Platform {
class Transform;
}  // namespace Platform

namespace Kovo {

// The more-coins popup as the HUD drives it: Show opens it (or focuses it when open), IsVisible tells
// whether it is open, and OnHide is raised once it closes, with true when no reward was earned.
struct MoreCoinsPopupLink {
  std::function<void()> Show;
  std::function<bool()> IsVisible;
  Platform::Event<bool>* OnHide = nullptr;
};

struct AdsConnection : Platform::Connection<AdsConnection> {
  using Callback = std::function<void()>;
  static constexpr std::string_view kSubsystem = "advertising";

  virtual ~AdsConnection() = default;
  // Loads a rewarded video and a rewarded interstitial ahead of a possible offer.
  virtual void PreloadRewardedVideos() = 0;
  // Answers through the listener, on the main loop, whether a rewarded interstitial is ready.
  virtual void IsRewardedInterLoaded(std::function<void(bool loaded)> listener) = 0;
  // Show a rewarded interstitial or a rewarded video; exactly one of the two callbacks runs, in a later
  // frame, on the main loop.
  virtual void ShowRewardedInter(Callback onEarned, Callback onCancelled) = 0;
  virtual void ShowRewarded(Callback onEarned, Callback onCancelled) = 0;
  // Builds the more-coins popup under the HUD's canvas when the game scene is built.
  virtual MoreCoinsPopupLink BuildMoreCoinsPopup(Platform::Transform& canvas) = 0;
};

}  // namespace Kovo
