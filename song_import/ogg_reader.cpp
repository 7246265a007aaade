/*
 * Decodes an Ogg Vorbis file into interleaved stereo floats, or only measures its length. Read
 * collects the frames at the file's own rate in a local buffer, then moves them to the caller or
 * resamples them, so a failed read leaves the caller's samples empty. Once ov_fopen succeeds, each
 * path out must pass ov_clear, which also closes the file.
 */
#include "song_import/ogg_reader.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>

namespace Kovo::Tools {

bool OggReader::Read(const std::string& path, AudioBuffer& audio, std::string& error) {
  audio.samples.clear();
  OggVorbis_File file;
  if (ov_fopen(path.c_str(), &file) != 0) {
    error = "not a readable Ogg Vorbis file: " + path;
    return false;
  }
  const vorbis_info* info = ov_info(&file, -1);
  if (!info || info->channels < 1 || info->rate <= 0) {
    ov_clear(&file);
    error = "no audio stream in " + path;
    return false;
  }
  const int channels = info->channels;
  const long rate = info->rate;
  std::vector<float> decoded;  // stereo at the file's rate
  const ogg_int64_t total = ov_pcm_total(&file, -1);
  // The total is negative for a stream that cannot seek, and it only sizes the buffer; the loop
  // below finds the real end.
  if (total > 0) decoded.reserve(static_cast<size_t>(total) * 2);
  int section = 0;
  for (;;) {
    float** pcm = nullptr;
    const long frames = ov_read_float(&file, &pcm, 4096, &section);
    if (frames == 0) break;
    if (frames < 0) {
      if (frames == OV_HOLE) continue;  // a gap in the stream; the rest still plays
      ov_clear(&file);
      error = "damaged audio data in " + path;
      return false;
    }
    const vorbis_info* current = ov_info(&file, section);
    // Chained streams may switch format between sections, and one buffer holds a single rate and
    // channel layout.
    if (current && (current->channels != channels || current->rate != rate)) {
      ov_clear(&file);
      error = "the audio format changes inside " + path;
      return false;
    }
    for (long f = 0; f < frames; ++f) {
      decoded.push_back(pcm[0][f]);
      decoded.push_back(channels > 1 ? pcm[1][f] : pcm[0][f]);
    }
  }
  ov_clear(&file);
  if (decoded.empty()) {
    error = "no audio in " + path;
    return false;
  }
  if (rate == AudioBuffer::kSampleRate) {
    audio.samples = std::move(decoded);
    return true;
  }
  // Linear resampling is enough for the rare file that is not at 44.1 kHz.
  const size_t inFrames = decoded.size() / 2;
  // Input frames per output frame: a 22,050 Hz file gives 0.5, so output frame 3 is the mean of
  // input frames 1 and 2.
  const double step = static_cast<double>(rate) / AudioBuffer::kSampleRate;
  const size_t outFrames = static_cast<size_t>(static_cast<double>(inFrames) / step);
  audio.samples.resize(outFrames * 2);
  for (size_t f = 0; f < outFrames; ++f) {
    const double at = static_cast<double>(f) * step;
    const size_t i = static_cast<size_t>(at);
    const size_t j = std::min(i + 1, inFrames - 1);
    const float w = static_cast<float>(at - static_cast<double>(i));
    for (size_t c = 0; c < 2; ++c) audio.samples[f * 2 + c] = decoded[i * 2 + c] * (1 - w) + decoded[j * 2 + c] * w;
  }
  return true;
}

bool OggReader::Probe(const std::string& path, double& seconds, std::string& error) {
  OggVorbis_File file;
  if (ov_fopen(path.c_str(), &file) != 0) {
    error = "not a readable Ogg Vorbis file: " + path;
    return false;
  }
  seconds = ov_time_total(&file, -1);
  ov_clear(&file);
  // Written as a negation so that NaN is refused along with zero and the negative error code.
  if (!(seconds > 0)) {
    error = "no audio in " + path;
    return false;
  }
  return true;
}

}  // namespace Kovo::Tools
