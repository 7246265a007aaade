// Audio files (platform/audio/audio_clip.h, audio_decoders.h): downloaded song audio and the player's own
// files. Decode recognises WAV, Ogg Vorbis and MP3 and gives a clip or nothing with a reason, never a crash.
// A clip it gives has at least one frame of one channel or more at a positive rate, whole frames, and
// samples that are finite and within [-1, 1], which the mixer relies on. Memory follows the bytes given: SDL
// (the WAV reader) never asks for more at once than the decoded samples of such a file could take.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "fuzz/checks/fuzz_checks.h"
#include "platform/audio/audio_clip.h"

namespace Kovo::Fuzz {
namespace {

constexpr const char* kReader = "AudioClip";

// The largest block SDL was asked for since the last Reset. The functions wrap the ones SDL had, so blocks
// allocated before and after they were put in place are freed alike.
class SdlAllocationWatch {
 public:
  static void Reset() {
    static const bool installed = Install();
    (void)installed;
    _largest = 0;
  }
  static std::size_t Largest() { return _largest; }

 private:
  static bool Install() {
    SDL_GetMemoryFunctions(&_malloc, &_calloc, &_realloc, &_free);
    return SDL_SetMemoryFunctions(&Malloc, &Calloc, &Realloc, _free) == 0;
  }
  static void Note(std::size_t size) { _largest = std::max(_largest, size); }
  static void* SDLCALL Malloc(std::size_t size) {
    Note(size);
    return _malloc(size);
  }
  static void* SDLCALL Calloc(std::size_t count, std::size_t size) {
    Note(count * size);
    return _calloc(count, size);
  }
  static void* SDLCALL Realloc(void* block, std::size_t size) {
    Note(size);
    return _realloc(block, size);
  }

  static inline SDL_malloc_func _malloc = nullptr;
  static inline SDL_calloc_func _calloc = nullptr;
  static inline SDL_realloc_func _realloc = nullptr;
  static inline SDL_free_func _free = nullptr;
  static inline std::size_t _largest = 0;
};

bool CheckDecode(const std::uint8_t* data, std::size_t size, const char* name) {
  std::string error;
  SdlAllocationWatch::Reset();
  const auto clip = Platform::AudioClip::Decode({data, size}, name, error);
  // ADPCM, the densest WAV coding, gives four samples a byte, and SDL converts them to 16 bits.
  if (SdlAllocationWatch::Largest() > 64 * size + (1 << 20))
    Broken(kReader, "SDL was asked for " + std::to_string(SdlAllocationWatch::Largest()) + " bytes for " +
                        std::to_string(size) + " bytes of audio");
  if (!clip) {
    if (error.empty()) Broken(kReader, "refused audio without a reason");
    return false;
  }
  if (clip->channels() < 1 || clip->frequency() < 1 || clip->samples() < 1)
    Broken(kReader, "gave a clip without channels, rate or frames");
  const auto samples = clip->Data();
  if (samples.size() != static_cast<std::size_t>(clip->samples()) * static_cast<std::size_t>(clip->channels()))
    Broken(kReader, "gave a clip that is not whole frames");
  for (float sample : samples)
    if (!std::isfinite(sample) || sample < -1.0f || sample > 1.0f)
      Broken(kReader, "gave a sample that is not a finite number within [-1, 1]: " + std::to_string(sample));
  return true;
}

}  // namespace

bool CheckAudioClip(const std::uint8_t* data, std::size_t size) {
  // The name only matters for an MP3 with junk before its first frame.
  const bool bySignature = CheckDecode(data, size, "clip");
  return CheckDecode(data, size, "clip.mp3") || bySignature;
}

}  // namespace Kovo::Fuzz
