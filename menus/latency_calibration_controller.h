#pragma once
// The settings screen's audio timing popup: a tap-along to a click track that measures how late the
// player's taps arrive (TapCalibration), with the result and a retry, and a slider that sets the offset by
// hand (-200..+200 ms; Left and Right move it when focused). The offset is the engine preference
// LatencyOffset, stored as soon as it is chosen. The click track plays on a music player, whose clock is the
// one the game judges presses at, so the offset measured is the one the game needs; the menu music rests
// meanwhile. Taps: the TAP button, Space or a lane key; Escape closes the popup and stops the track.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "menus/tap_calibration.h"

namespace Platform {
class AudioClip;
class GameObject;
class RichLabel;
class Slider;
}  // namespace Platform

namespace Kovo {

class MusicPlayer;
class PopupController;

class LatencyCalibrationController : public Platform::Component {
 public:
  enum class Phase { Idle, Listening, Tapping, Measured, Failed };

  // Scene references.
  PopupController* popup = nullptr;
  MusicPlayer* player = nullptr;
  std::shared_ptr<Platform::AudioClip> clickSound;
  Platform::RichLabel* statusText = nullptr;
  Platform::RichLabel* offsetText = nullptr;
  Platform::Slider* offsetSlider = nullptr;
  Platform::GameObject* btnTap = nullptr;
  Platform::GameObject* btnStart = nullptr;
  Platform::RichLabel* startCaption = nullptr;
  Platform::GameObject* btnUse = nullptr;
  // Hidden while the track plays, so Space cannot press it by the keyboard focus.
  Platform::GameObject* btnBack = nullptr;

  // The settings button: shows the popup at rest.
  void Open();
  // Start, then Retry: plays the click track and takes taps.
  void StartMeasuring();
  // A tap along with the clicks (one per frame counts).
  void Tap();
  // Stores the offset just measured.
  void UseMeasured();
  // Stops the track and hides the popup (its back key does the same).
  void Close();
  // The slider moved (by hand or by key): the offset it shows is stored.
  void OnSliderMoved(float value);

  Phase phase() const { return _phase; }
  const TapCalibration::Result& LastResult() const { return _result; }
  // The taps of the running or last measurement, on the track's clock.
  const std::vector<double>& Taps() const { return _taps; }
  // "+40 ms", "0 ms", "-25 ms" in the language of the run.
  static std::string FormatMs(int ms);

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Finish();
  void StopTrack();
  void ShowPhase();
  void ShowOffset(int ms);

  Phase _phase = Phase::Idle;
  TapCalibration::Result _result;
  std::vector<double> _taps;
  std::shared_ptr<Platform::AudioClip> _track;
  std::uint64_t _lastTapFrame = 0;
  bool _menuMusicStopped = false;
};

}  // namespace Kovo
