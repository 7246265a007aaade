#include <SDL.h>

#include <cstring>
#include <string>
#include <mutex>

#include "platform/audio/audio_decoders.h"

namespace Platform {
namespace {

// SDL by default plays what it can of a cut-off file; a clip that silently ends early is a lost part of
// the sound, so incomplete chunks are an error here.
void RequireCompleteWaveFiles() {
  static std::once_flag once;
  std::call_once(once, [] { SDL_SetHintWithPriority(SDL_HINT_WAVE_TRUNCATION, "strict", SDL_HINT_DEFAULT); });
}

// Copies the bytes instead of casting the pointer, as a byte buffer promises no alignment for
// wider types.
template <typename T> T Load(const Uint8* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// SDL hands WAV data over as little-endian U8, S16, S32 or F32 frames.
bool ToFloat(const SDL_AudioSpec& spec, const Uint8* data, Uint32 length, std::vector<float>& out, std::string& error) {
  const SDL_AudioFormat f = spec.format;
  const int bytes = SDL_AUDIO_BITSIZE(f) / 8;
  if (bytes == 0 || SDL_AUDIO_ISBIGENDIAN(f)) {
    error = "unsupported WAV sample format";
    return false;
  }
  const size_t count = length / static_cast<size_t>(bytes);
  // An empty data chunk comes back without a buffer, which no copy may read from.
  if (count == 0 || !data) {
    error = "the WAV data holds no samples";
    return false;
  }
  out.resize(count);
  if (SDL_AUDIO_ISFLOAT(f) && bytes == 4) {
    std::memcpy(out.data(), data, count * 4);
  } else if (bytes == 1) {
    const bool isSigned = SDL_AUDIO_ISSIGNED(f);
    for (size_t i = 0; i < count; ++i)
      out[i] = isSigned ? static_cast<float>(static_cast<Sint8>(data[i])) / 128.0f
                        : (static_cast<float>(data[i]) - 128.0f) / 128.0f;
  } else if (bytes == 2) {
    for (size_t i = 0; i < count; ++i) out[i] = static_cast<float>(Load<Sint16>(data + 2 * i)) / 32768.0f;
  } else if (bytes == 4) {
    for (size_t i = 0; i < count; ++i)
      out[i] = static_cast<float>(static_cast<double>(Load<Sint32>(data + 4 * i)) / 2147483648.0);
  } else {
    error = "unsupported WAV sample format";
    return false;
  }
  return true;
}

// SDL allocates what a chunk's header claims before it reads the chunk, so a few bytes claiming 4 GB would take
// 4 GB. Every chunk after the RIFF header must fit in the bytes there are (strict truncation refuses a chunk
// that does not anyway); the pad byte after an odd-sized last chunk may be missing.
bool ChunksFit(std::span<const std::uint8_t> bytes, std::string& error) {
  if (bytes.size() < 12) return true;  // SDL refuses it as no WAV data
  std::size_t at = 12;
  while (bytes.size() - at >= 8) {
    const Uint32 length = SDL_SwapLE32(Load<Uint32>(bytes.data() + at + 4));
    const std::size_t left = bytes.size() - at - 8;
    if (length > left) {
      error = "the WAV data is truncated (a chunk claims " + std::to_string(length) + " bytes where " +
              std::to_string(left) + " are left)";
      return false;
    }
    at += 8 + length;
    if (length % 2 == 1 && at < bytes.size()) ++at;
  }
  return true;
}

}  // namespace

bool DecodeWav(std::span<const std::uint8_t> bytes, DecodedAudio& out, std::string& error) {
  RequireCompleteWaveFiles();
  if (bytes.size() > static_cast<size_t>(SDL_MAX_SINT32)) {
    error = "the WAV data is too large";
    return false;
  }
  if (!ChunksFit(bytes, error)) return false;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) {
    error = SDL_GetError();
    return false;
  }
  SDL_AudioSpec spec{};
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV_RW(rw, 1, &spec, &data, &length)) {
    error = std::string("invalid WAV data: ") + SDL_GetError();
    return false;
  }
  bool ok = ToFloat(spec, data, length, out.samples, error);
  SDL_FreeWAV(data);
  if (!ok) return false;
  out.channels = spec.channels;
  out.frequency = spec.freq;
  if (out.channels <= 0 || out.frequency <= 0) {
    error = "invalid WAV format header";
    return false;
  }
  out.samples.resize(out.samples.size() - out.samples.size() % static_cast<size_t>(out.channels));
  if (out.samples.empty()) {
    error = "the WAV data holds no samples";
    return false;
  }
  KeepSamplesInRange(out.samples);
  return true;
}

}  // namespace Platform
