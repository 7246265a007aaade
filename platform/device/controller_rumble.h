#pragma once
// The desktop's vibrator: the rumble of a connected game controller, through SDL. Main thread (SDL's
// controller functions belong to the thread that pumps its events).
#include <cstdint>

namespace Platform::ControllerRumble {

// Android's default amplitude: the device's own strength.
constexpr int kDefaultAmplitude = -1;

// Rumbles the first connected game controller for `milliseconds` (capped to SDL's limit) at an Android
// amplitude (1..255, or kDefaultAmplitude). Returns 0 when a controller rumbles, -1 when there is none or
// none can rumble, as a phone without a vibrator answers.
int Vibrate(std::int64_t milliseconds, int amplitude);
// Lets go of the controller it holds (shut-down, tests).
void Release();

}  // namespace Platform::ControllerRumble
