#include "screens/results/score_animator.h"

#include "platform/audio/audio_source.h"
#include "platform/core/time.h"

namespace Kovo {

void ScoreAnimator::Start() {
  if (!_counting && !_finished) SetScoreText("0");
}

void ScoreAnimator::StartAnimation(int score) {
  _maxScore = score;
  _currentScore = 0;
  _timeAcum = 0;
  _finished = false;
  SetScoreText("0");
  _counting = true;
  if (audioSource) audioSource->Play();
  // No time to count in shows the score at once (and divides by nothing).
  if (Duration <= 0) Finish();
}

void ScoreAnimator::Update() {
  if (!_counting) return;
  _timeAcum += Platform::Time::DeltaTime();
  if (_timeAcum >= Duration) {
    Finish();
    return;
  }
  const int value = static_cast<int>(static_cast<double>(_timeAcum) * _maxScore / Duration);
  // The text is only made when the shown number changes.
  if (value == _currentScore) return;
  _currentScore = value;
  SetScoreText(std::to_string(value));
}

void ScoreAnimator::Finish() {
  _counting = false;
  _finished = true;
  _currentScore = _maxScore;
  SetScoreText(std::to_string(_maxScore));
  if (audioSource) audioSource->Stop();
}

}  // namespace Kovo
