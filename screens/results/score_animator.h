#pragma once
// The score count-up of the won-song screen: from 0 to the score, linearly over Duration seconds, with a
// counting sound while it runs. A layout supplies the label.
#include <string>

#include "platform/core/component.h"

namespace Platform {
class AudioSource;
}  // namespace Platform

namespace Kovo {

class ScoreAnimator : public Platform::Component {
 public:
  // Seconds the count-up lasts (scene value).
  float Duration = 1.5f;
  // The counting sound, played while counting (scene reference; may be missing).
  Platform::AudioSource* audioSource = nullptr;

  // Counts from 0 up to `score`.
  void StartAnimation(int score);

  bool IsCounting() const { return _counting; }
  int MaxScore() const { return _maxScore; }
  // Counting has run to its end.
  bool Finished() const { return _finished; }

 protected:
  void Start() override;
  void Update() override;
  // Writes the score label.
  virtual void SetScoreText(const std::string& text) = 0;

 private:
  void Finish();

  int _currentScore = 0;
  int _maxScore = 0;
  float _timeAcum = 0;
  bool _counting = false;
  bool _finished = false;
};

}  // namespace Kovo
