/*
 * Runs one timing measurement as a small state machine and writes the chosen offset to
 * LatencyOffset. StartMeasuring plays the click track and enters Listening; Update moves on to
 * Tapping by the player's clock and calls Finish at the end, which turns the collected taps into
 * Measured or Failed. ShowPhase redraws the buttons and the status from _phase, so it has to
 * follow a change of phase. The measured offset is stored only when UseMeasured is called, while a
 * slider move is stored at once. StopTrack is the shared way out, and also brings the menu music
 * back.
 */
#include "menus/latency_calibration_controller.h"

#include <string>

#include "engine/gameplay/latency_offset.h"
#include "engine/gameplay/music_player.h"
#include "localization/game_texts.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/ui/rich_label.h"
#include "platform/ui/slider.h"
#include "menus/menu_sounds_controller.h"
#include "widgets/popup_controller.h"

namespace Kovo {
namespace {

using T = GameTexts;

void ButtonSound() {
  if (MenuSoundsController* sounds = MenuSoundsController::Instance()) sounds->PlaySoundButton();
}

void SetActive(Platform::GameObject* object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

std::string LatencyCalibrationController::FormatMs(int ms) {
  std::string number = std::to_string(ms);
  // to_string writes the minus itself, so only a positive number needs a sign: 40 becomes "+40", 0
  // stays "0".
  if (ms > 0) number.insert(number.begin(), '+');
  return T::Fill(T::Get(T::kLatencyMs), number);
}

void LatencyCalibrationController::Start() {
  if (offsetSlider) {
    offsetSlider->SetRange(static_cast<float>(LatencyOffset::kMinMs), static_cast<float>(LatencyOffset::kMaxMs));
    offsetSlider->SetWholeNumbers(true);
    // Set without notifying, so that showing the stored offset does not count as a move by the
    // player. The range goes in first, so the value meets its final limits.
    offsetSlider->SetValueWithoutNotify(static_cast<float>(LatencyOffset::GetMs()));
  }
  ShowOffset(LatencyOffset::GetMs());
  ShowPhase();
  // Escape (the popup's back key) ends a measurement as Close does.
  if (popup) popup->onHide = [this] {
    StopTrack();
    _phase = Phase::Idle;
  };
}

void LatencyCalibrationController::Open() {
  ButtonSound();
  _phase = Phase::Idle;
  // Read afresh at each opening, since the preference may have changed since Start.
  const int stored = LatencyOffset::GetMs();
  if (offsetSlider) offsetSlider->SetValueWithoutNotify(static_cast<float>(stored));
  ShowOffset(stored);
  ShowPhase();
  if (popup) popup->Show();
}

void LatencyCalibrationController::StartMeasuring() {
  if (!player) {
    Platform::Log::Error("The timing calibration has no player for its click track");
    return;
  }
  // The click track is built once and kept for every retry. Both checks return before any state
  // changes, so a failed start leaves the phase and the last result as they were.
  if (!_track) _track = TapCalibration::MakeClickTrack(clickSound);
  if (!_track) {
    Platform::Log::Error("The timing calibration has no click sound; nothing can be measured");
    return;
  }
  // The menu music rests while the clicks play, and comes back after them if it was playing.
  MenuSoundsController* sounds = MenuSoundsController::Instance();
  if (sounds && sounds->audioSourceMusicMenu && sounds->audioSourceMusicMenu->isPlaying()) {
    sounds->StopMusicMenu();
    // Only ever set to true here: starting again during a run finds the music silent, and must not
    // forget that it is owed a restart.
    _menuMusicStopped = true;
  }
  // A retry starts from nothing; taps left from the last run would be measured against the new
  // one.
  _taps.clear();
  _result = {};
  _lastTapFrame = 0;
  player->Stop();
  player->Play(_track);
  _phase = Phase::Listening;
  ShowPhase();
}

void LatencyCalibrationController::Tap() {
  if ((_phase != Phase::Listening && _phase != Phase::Tapping) || !player) return;
  // The TAP button pressed by Space and Space itself arrive in one frame: one tap.
  const std::uint64_t frame = Platform::Time::FrameCount();
  if (frame == _lastTapFrame) return;
  _lastTapFrame = frame;
  // The time is the track's position, not the wall clock. Taps during the count-in are collected
  // as well and passed to Measure with the rest.
  _taps.push_back(player->time());
  // Only the Tapping text shows the count; while Listening the display has nothing to update.
  if (_phase == Phase::Tapping) ShowPhase();
}

void LatencyCalibrationController::Update() {
  if (_phase != Phase::Listening && _phase != Phase::Tapping) return;
  if (Platform::Input::GetKeyDown(Platform::KeyCode::Space)) Tap();
  const double t = player ? player->time() : 0;
  // Tapping begins half an interval before the click numbered kCountIn, so the text changes ahead
  // of that click. If that click came at 2.0 s with clicks 0.5 s apart, the change would be at
  // 1.75 s.
  const bool counting = t < TapCalibration::ClickTime(TapCalibration::kCountIn) - TapCalibration::kInterval / 2;
  const Phase now = counting ? Phase::Listening : Phase::Tapping;
  // Redraws only on a change, not in every frame.
  if (now != _phase) {
    _phase = now;
    ShowPhase();
  }
  // The track stopped by itself (a player that stops at the clip's end) or the last click had its time.
  if (!player || !player->IsPlaying() || t >= TapCalibration::Length()) Finish();
}

// Stops the track first, so the menu music returns whether or not the measurement succeeds. The
// phase has to be set before ShowPhase, which reads it together with _result.
void LatencyCalibrationController::Finish() {
  StopTrack();
  _result = TapCalibration::Measure(_taps);
  _phase = _result.measured ? Phase::Measured : Phase::Failed;
  Platform::Log::Info("Timing calibration: ", _taps.size(), " taps, ", _result.tapsUsed, " used, ", _result.tapsRejected,
                      " rejected", _result.measured ? ", offset " + std::to_string(_result.offsetMs) + " ms" : ", no measurement");
  ShowPhase();
}

void LatencyCalibrationController::UseMeasured() {
  ButtonSound();
  if (_phase != Phase::Measured) return;
  // The slider and the text take the value SetMs returns, so they show what was stored rather than
  // what was asked for.
  const int stored = LatencyOffset::SetMs(_result.offsetMs);
  if (offsetSlider) offsetSlider->SetValueWithoutNotify(static_cast<float>(stored));
  ShowOffset(stored);
}

void LatencyCalibrationController::Close() {
  ButtonSound();
  // With a popup, the track is stopped by the onHide handler that Start installed.
  if (popup) popup->Hide();
  else StopTrack();
}

void LatencyCalibrationController::OnSliderMoved(float value) {
  ShowOffset(LatencyOffset::SetMs(value));
}

void LatencyCalibrationController::OnDestroy() { StopTrack(); }

void LatencyCalibrationController::StopTrack() {
  if (player && player->IsPlaying()) player->Stop();
  if (_menuMusicStopped) {
    // Cleared before the music starts, so a repeated call, such as OnDestroy after a close, does
    // not start it twice.
    _menuMusicStopped = false;
    if (MenuSoundsController* sounds = MenuSoundsController::Instance()) sounds->PlayMusicMenu();
  }
}

void LatencyCalibrationController::ShowPhase() {
  const bool running = _phase == Phase::Listening || _phase == Phase::Tapping;
  SetActive(btnTap, running);
  SetActive(btnStart, !running);
  SetActive(btnBack, !running);
  SetActive(btnUse, _phase == Phase::Measured);
  // Any phase but Idle has a run behind it, so the button then reads as a retry.
  if (startCaption) startCaption->SetText(T::Get(_phase == Phase::Idle ? T::kLatencyStart : T::kRetry));
  if (!statusText) return;
  switch (_phase) {
    case Phase::Idle: statusText->SetText(T::Get(T::kLatencyHelp)); break;
    case Phase::Listening: statusText->SetText(T::Get(T::kLatencyListen)); break;
    case Phase::Tapping: statusText->SetText(T::Fill(T::Get(T::kLatencyTapping), std::to_string(_taps.size()))); break;
    case Phase::Measured: statusText->SetText(T::Fill(T::Get(T::kLatencyResult), FormatMs(_result.offsetMs))); break;
    case Phase::Failed: statusText->SetText(T::Get(T::kLatencyTooFew)); break;
  }
}

void LatencyCalibrationController::ShowOffset(int ms) {
  if (offsetText) offsetText->SetText(T::Fill(T::Get(T::kLatencyOffset), FormatMs(ms)));
}

}  // namespace Kovo
