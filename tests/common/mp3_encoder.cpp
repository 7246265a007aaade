/*
 * Turns interleaved float samples into a complete MP3 held in a string. One function sets up a
 * LAME encoder, splits the samples into a left and a right plane, encodes them in chunks and
 * appends the bytes as they come. The settings and tags must be in place before lame_init_params,
 * and the flush must follow the last chunk. A failed init, encode or flush throws
 * std::runtime_error.
 */
#include "tests/common/mp3_encoder.h"

#include <lame/lame.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace KovoTesting {

std::string EncodeMp3(const std::vector<float>& interleaved, int channels, int rate, const Mp3Tags& tags, int kbps) {
  if (channels < 1 || channels > 2 || rate <= 0) throw std::runtime_error("EncodeMp3: 1 or 2 channels and a rate");
  // The deleter closes the encoder on the throwing paths below as well.
  std::unique_ptr<lame_global_flags, int (*)(lame_global_flags*)> lame(lame_init(), &lame_close);
  if (!lame) throw std::runtime_error("EncodeMp3: lame_init failed");
  lame_set_num_channels(lame.get(), channels);
  lame_set_in_samplerate(lame.get(), rate);
  lame_set_out_samplerate(lame.get(), rate);
  lame_set_mode(lame.get(), channels == 1 ? MONO : JOINT_STEREO);
  lame_set_brate(lame.get(), kbps);
  lame_set_bWriteVbrTag(lame.get(), 0);  // no Info frame to rewrite at the end: the bytes are final as written
  lame_set_quality(lame.get(), 7);  // fast; the tests need decodable frames, not the best sound
  id3tag_init(lame.get());
  id3tag_add_v2(lame.get());
  std::string title = tags.title, artist = tags.artist, genre = tags.genre;
  if (!title.empty()) id3tag_set_title(lame.get(), title.c_str());
  if (!artist.empty()) id3tag_set_artist(lame.get(), artist.c_str());
  if (!genre.empty()) (void)id3tag_set_genre(lame.get(), genre.c_str());
  if (lame_init_params(lame.get()) < 0) throw std::runtime_error("EncodeMp3: lame_init_params failed");

  // The division drops an incomplete last frame: 7 stereo samples give 3 frames.
  const int frames = static_cast<int>(interleaved.size() / static_cast<size_t>(channels));
  std::vector<float> left(static_cast<size_t>(frames)), right(static_cast<size_t>(frames));
  for (int i = 0; i < frames; ++i) {
    left[static_cast<size_t>(i)] = std::clamp(interleaved[static_cast<size_t>(i * channels)], -1.0f, 1.0f);
    // For mono, channels - 1 is 0, so right repeats left; for stereo, frame 3 reads samples 6 and
    // 7.
    right[static_cast<size_t>(i)] =
        std::clamp(interleaved[static_cast<size_t>(i * channels + channels - 1)], -1.0f, 1.0f);
  }
  std::string out;
  constexpr int kChunk = 8192;
  // LAME's worst case is 1.25 bytes per sample plus 7200, here 17440 bytes; the flush reuses the
  // same buffer.
  std::vector<unsigned char> buffer(static_cast<size_t>(kChunk * 5 / 4 + 7200));
  for (int at = 0; at < frames; at += kChunk) {
    const int n = std::min(kChunk, frames - at);
    const int written = lame_encode_buffer_ieee_float(lame.get(), left.data() + at, right.data() + at, n, buffer.data(),
                                                      static_cast<int>(buffer.size()));
    if (written < 0) throw std::runtime_error("EncodeMp3: encoding failed");
    out.append(reinterpret_cast<const char*>(buffer.data()), static_cast<size_t>(written));
  }
  const int flushed = lame_encode_flush(lame.get(), buffer.data(), static_cast<int>(buffer.size()));
  if (flushed < 0) throw std::runtime_error("EncodeMp3: flushing failed");
  out.append(reinterpret_cast<const char*>(buffer.data()), static_cast<size_t>(flushed));
  return out;
}

}  // namespace KovoTesting
