#include "screens/results/coin_animation_holder.h"

#include "data/session_data.h"
#include "localization/game_texts.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/render/animator.h"

namespace Kovo {

void CoinAnimationHolder::Awake() {
  animator = GetComponent<Platform::Animator>();
  if (animator) animator->SetEventHandler(kCountOffEvent, [this] { CountOff(); });
}

void CoinAnimationHolder::Start() { SetCoinCounterText("0"); }

void CoinAnimationHolder::StartAnimation(int coinsToCount, float duration) {
  coins = coinsToCount;
  counted = 0;
  _started = true;
  SetCoinCounterText("0");
  if (!animator) animator = GetComponent<Platform::Animator>();
  if (!animator || coins <= 0) return;
  // Nothing to count, or no time to count it in, leaves the speed alone instead of dividing by zero.
  if (duration > 0) animator->speed = kCoinClipSeconds / (duration / static_cast<float>(coins));
  animator->SetInteger(kCoinsParameter, coins);
  animator->SetTrigger(kStartTrigger);
}

void CoinAnimationHolder::CountOff() {
  // A repetition past the last coin counts nothing: the label never shows more than was paid.
  if (coins <= 0) return;
  --coins;
  if (audioSource && soundCoin) audioSource->PlayOneShot(soundCoin);
  if (animator) animator->SetInteger(kCoinsParameter, coins);
  ++counted;
  SetCoinCounterText(CounterText());
}

void CoinAnimationHolder::ShowX2() {
  // Remembered, so a coin counted in after a doubling keeps the doubled look.
  _showX2 = true;
  SetCoinCounterText(CounterText());
}

std::string CoinAnimationHolder::CounterText() const {
  const SessionData* session = SessionData::Instance();
  if (_showX2 || (session && session->isInterRewardedEarned))
    return GameTexts::Fill("{0} x2", std::to_string(counted));
  return std::to_string(counted);
}

}  // namespace Kovo
