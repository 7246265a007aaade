#pragma once
// The messages the main thread sends the audio renderer. Plain data: clips and taps travel as raw
// pointers that the mixer keeps alive until the renderer hands them back.
#include <cstdint>

namespace Platform {

class AudioClip;
class AudioTap;

enum class VoiceState : std::uint8_t { Stopped, Playing, Paused };

struct AudioCommand {
  enum class Type : std::uint8_t {
    SetClip,          // clip; stops the voice and rewinds it
    Play,             // position: start from there
    Pause,
    UnPause,
    Stop,             // rewinds and ends the voice's one-shots
    Seek,             // position
    SetParameters,    // volume, pitch, loop, mute
    PlayOneShot,      // clip, volume
    SetTap,           // tap (null detaches)
    FreeVoice,        // the voice's owner is gone: let go of everything
    SetMasterVolume,  // volume
    SetMasterTap,     // tap (null detaches)
  };
  Type type = Type::Stop;
  bool loop = false;
  bool mute = false;
  std::uint32_t voice = 0;
  std::uint64_t sequence = 0;  // assigned by the mixer, increasing
  const AudioClip* clip = nullptr;
  AudioTap* tap = nullptr;
  double position = 0;         // in frames of the voice's clip
  float volume = 1;
  float pitch = 1;
};

}  // namespace Platform
