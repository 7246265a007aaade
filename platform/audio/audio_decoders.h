#pragma once
// Whole-buffer decoders from encoded bytes to interleaved float samples in [-1, 1]. Each one refuses
// input that is not its format, is truncated or is damaged, with the reason in `error`, and never
// returns an empty result as a success. Samples the codec gives beyond full scale (lossy codecs overshoot
// on loud masters, float WAV data may hold anything) are clipped, and ones that are not numbers are silence,
// so that one bad sample cannot poison a whole mix.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Platform {

struct DecodedAudio {
  std::vector<float> samples;  // interleaved, channels * frames values
  int channels = 0;
  int frequency = 0;           // sample frames per second
};

// RIFF WAVE through SDL: PCM 8/16/24/32 bit, float, A-law, mu-law and ADPCM.
bool DecodeWav(std::span<const std::uint8_t> bytes, DecodedAudio& out, std::string& error);
// Ogg Vorbis through libvorbisfile; chained streams must keep one channel count and rate.
bool DecodeOggVorbis(std::span<const std::uint8_t> bytes, DecodedAudio& out, std::string& error);
// MPEG audio layers I-III through libmpg123, with encoder delay and padding removed (gapless).
bool DecodeMp3(std::span<const std::uint8_t> bytes, DecodedAudio& out, std::string& error);

// What every decoder does last: samples beyond [-1, 1] clipped to it, NaN made 0.
void KeepSamplesInRange(std::vector<float>& samples);
// The samples to reserve for a stream whose headers claim `claimedFrames` frames. The claim is outside data: it
// is believed only as far as `encodedBytes` could hold frames, and decoding grows the samples past it when it must.
std::size_t SamplesToReserve(std::int64_t claimedFrames, int channels, std::size_t encodedBytes);

}  // namespace Platform
