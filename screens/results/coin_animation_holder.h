#pragma once
// The coin count-in of the won-song screen. StartAnimation plays a short coin clip once per coin, sped up
// so the repetitions last the given time; each repetition calls CountOff (its "CountOff" event), which
// counts one coin into the label with a coin sound. A layout supplies the label.
#include <memory>
#include <string>

#include "platform/core/component.h"

namespace Platform {
class Animator;
class AudioClip;
class AudioSource;
}  // namespace Platform

namespace Kovo {

class CoinAnimationHolder : public Platform::Component {
 public:
  // Seconds of one coin clip at normal speed.
  static constexpr float kCoinClipSeconds = 0.458f;
  // Animator parameters and the clip event.
  static constexpr const char* kStartTrigger = "start";
  static constexpr const char* kCoinsParameter = "coins";
  static constexpr const char* kCountOffEvent = "CountOff";

  // Scene references: the coin sound and the source it plays on (either may be missing).
  std::shared_ptr<Platform::AudioClip> soundCoin;
  Platform::AudioSource* audioSource = nullptr;

  // Counts `coins` coins in over `duration` seconds.
  void StartAnimation(int coins, float duration);
  // One coin counted (called by the coin clip).
  void CountOff();
  // Shows the counted coins as doubled, from now on (also while counting goes on).
  void ShowX2();

  // Coins still to count, and coins shown.
  int Coins() const { return coins; }
  int Counted() const { return counted; }
  // Counting has started and coins remain.
  bool IsCounting() const { return _started && coins > 0; }

 protected:
  void Awake() override;
  void Start() override;
  // Writes the counter label.
  virtual void SetCoinCounterText(const std::string& text) = 0;

 private:
  std::string CounterText() const;

  Platform::Animator* animator = nullptr;
  int coins = 0;
  int counted = 0;
  bool _started = false;
  bool _showX2 = false;
};

}  // namespace Kovo
