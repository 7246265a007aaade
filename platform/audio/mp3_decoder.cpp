#include <mpg123.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "platform/audio/audio_decoders.h"

namespace Platform {
namespace {

struct MemoryReader {
  std::span<const std::uint8_t> bytes;
  off_t position = 0;  // may lie past the end, as with a file
};

mpg123_ssize_t Read(void* source, void* destination, size_t count) {
  auto* r = static_cast<MemoryReader*>(source);
  const auto size = static_cast<off_t>(r->bytes.size());
  if (r->position >= size) return 0;
  size_t n = std::min(count, static_cast<size_t>(size - r->position));
  std::memcpy(destination, r->bytes.data() + r->position, n);
  r->position += static_cast<off_t>(n);
  return static_cast<mpg123_ssize_t>(n);
}

off_t Seek(void* source, off_t offset, int whence) {
  auto* r = static_cast<MemoryReader*>(source);
  off_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? r->position : static_cast<off_t>(r->bytes.size());
  if (base + offset < 0) return -1;
  r->position = base + offset;
  return r->position;
}

// Size in bytes of the MPEG audio frame whose header starts at `p`, or 0 when it is no valid header
// (or a free-format frame, whose size the header does not give).
size_t FrameSize(const std::uint8_t* p) {
  static constexpr int kBitrates[2][3][15] = {
      // MPEG 1: layers I, II, III
      {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
       {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
       {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
      // MPEG 2 and 2.5: layers I, II, III
      {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
       {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
       {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
  static constexpr int kRates[3] = {44100, 48000, 32000};
  if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return 0;
  const int version = (p[1] >> 3) & 3;  // 3: MPEG 1, 2: MPEG 2, 0: MPEG 2.5
  const int layerBits = (p[1] >> 1) & 3;
  const int bitrateIndex = (p[2] >> 4) & 15;
  const int rateIndex = (p[2] >> 2) & 3;
  if (version == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return 0;
  const int layer = 4 - layerBits;  // 1, 2 or 3
  const bool mpeg1 = version == 3;
  const long bitrate = kBitrates[mpeg1 ? 0 : 1][layer - 1][bitrateIndex] * 1000L;
  const long rate = kRates[rateIndex] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
  const long padding = (p[2] >> 1) & 1;
  if (layer == 1) return static_cast<size_t>((12 * bitrate / rate + padding) * 4);
  const long factor = (layer == 3 && !mpeg1) ? 72 : 144;
  return static_cast<size_t>(factor * bitrate / rate + padding);
}

bool IsFreeFormatHeader(const std::uint8_t* p) {
  return p[0] == 0xFF && (p[1] & 0xE0) == 0xE0 && ((p[1] >> 3) & 3) != 1 && ((p[1] >> 1) & 3) != 0 &&
         ((p[2] >> 4) & 15) == 0 && ((p[2] >> 2) & 3) != 3;
}

std::uint32_t BigEndian32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// The frame count a Xing/Info or VBRI header in the first frame announces (not counting that frame), or -1.
long AnnouncedFrames(const std::uint8_t* frame, size_t size) {
  const bool mpeg1 = ((frame[1] >> 3) & 3) == 3;
  const bool mono = ((frame[3] >> 6) & 3) == 3;
  const size_t xing = 4 + (mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17));
  if (size >= xing + 12 && (std::memcmp(frame + xing, "Xing", 4) == 0 || std::memcmp(frame + xing, "Info", 4) == 0)) {
    if (BigEndian32(frame + xing + 4) & 1) return static_cast<long>(BigEndian32(frame + xing + 8));
    return -1;
  }
  if (size >= 36 + 18 && std::memcmp(frame + 36, "VBRI", 4) == 0) return static_cast<long>(BigEndian32(frame + 36 + 14)) - 1;
  return -1;
}

// Walks the frames from the first one to the end of the data. A frame reaching past the end, or fewer
// frames than the stream's own header announces, means the data was cut off; mpg123 would decode the
// part that is there without a word.
bool CheckComplete(std::span<const std::uint8_t> b, std::string& error) {
  size_t p = 0;
  // ID3v2 tags (there may be several) come first.
  while (b.size() - p >= 10 && std::memcmp(b.data() + p, "ID3", 3) == 0) {
    const size_t tag = (size_t{b[p + 6] & 0x7Fu} << 21) | (size_t{b[p + 7] & 0x7Fu} << 14) |
                       (size_t{b[p + 8] & 0x7Fu} << 7) | size_t{b[p + 9] & 0x7Fu};
    const size_t total = 10 + tag + ((b[p + 5] & 0x10) ? 10 : 0);
    if (b.size() - p < total) {
      error = "the MP3 data is truncated (inside its ID3 tag)";
      return false;
    }
    p += total;
  }
  // The first frame: a valid header followed by another valid header, or ending the data.
  size_t first = p;
  for (; first + 4 <= b.size(); ++first) {
    // A free-format stream does not give its frame size; the decoder alone can tell.
    if (IsFreeFormatHeader(b.data() + first)) return true;
    size_t size = FrameSize(b.data() + first);
    if (size == 0) continue;
    if (first + size == b.size() || (first + size + 4 <= b.size() && FrameSize(b.data() + first + size) != 0)) break;
    if (first + size > b.size()) break;  // a lone cut-off frame
  }
  if (first + 4 > b.size()) {
    error = "no MPEG audio frames found";
    return false;
  }
  const long announced = AnnouncedFrames(b.data() + first, b.size() - first);
  long frames = 0;
  p = first;
  while (p + 4 <= b.size()) {
    const size_t size = FrameSize(b.data() + p);
    if (size == 0) break;  // trailing tags (ID3v1, APE, Lyrics) or junk end the frames
    if (p + size > b.size()) {
      error = "the MP3 data is truncated (its last frame is cut off)";
      return false;
    }
    p += size;
    ++frames;
  }
  // Encoders disagree on whether the count includes the header frame itself, so one frame is allowed.
  if (announced >= 0 && frames < announced) {
    error = "the MP3 data is truncated (" + std::to_string(frames) + " of " + std::to_string(announced) + " frames)";
    return false;
  }
  return true;
}

struct HandleDeleter {
  void operator()(mpg123_handle* h) const {
    mpg123_close(h);
    mpg123_delete(h);
  }
};

}  // namespace

bool DecodeMp3(std::span<const std::uint8_t> bytes, DecodedAudio& out, std::string& error) {
  static std::once_flag once;
  std::call_once(once, [] { mpg123_init(); });  // a no-op since 1.27, required before

  if (!CheckComplete(bytes, error)) return false;
  int rc = MPG123_OK;
  std::unique_ptr<mpg123_handle, HandleDeleter> handle(mpg123_new(nullptr, &rc));
  if (!handle) {
    error = std::string("MP3 decoder unavailable: ") + mpg123_plain_strerror(rc);
    return false;
  }
  mpg123_handle* h = handle.get();
  // Quiet: the library's own messages would go to stderr; failures are reported through `error`.
  mpg123_param(h, MPG123_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0);
  mpg123_param(h, MPG123_RESYNC_LIMIT, 4096, 0);
  mpg123_format_none(h);
  const long* rates = nullptr;
  size_t rateCount = 0;
  mpg123_rates(&rates, &rateCount);
  for (size_t i = 0; i < rateCount; ++i) mpg123_format(h, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);

  MemoryReader reader{bytes, 0};
  if (mpg123_replace_reader_handle(h, Read, Seek, nullptr) != MPG123_OK || mpg123_open_handle(h, &reader) != MPG123_OK) {
    error = std::string("MP3 decoder could not open the data: ") + mpg123_strerror(h);
    return false;
  }
  long rate = 0;
  int channels = 0, encoding = 0;
  if (mpg123_getformat(h, &rate, &channels, &encoding) != MPG123_OK) {
    error = std::string("invalid MP3 data: ") + mpg123_strerror(h);
    return false;
  }
  // A stream whose later frames change rate or channel count is converted to the first frame's format.
  mpg123_format_none(h);
  mpg123_format(h, rate, channels, MPG123_ENC_FLOAT_32);
  out.channels = channels;
  out.frequency = static_cast<int>(rate);
  out.samples.clear();
  out.samples.reserve(SamplesToReserve(mpg123_length(h), channels, bytes.size()));

  std::vector<unsigned char> buffer(1 << 16);
  for (;;) {
    size_t done = 0;
    rc = mpg123_read(h, buffer.data(), buffer.size(), &done);
    if (done > 0) {
      const size_t base = out.samples.size();
      out.samples.resize(base + done / sizeof(float));
      std::memcpy(out.samples.data() + base, buffer.data(), done - done % sizeof(float));
    }
    if (rc == MPG123_OK || rc == MPG123_NEW_FORMAT) continue;
    if (rc == MPG123_DONE) break;
    error = std::string("damaged MP3 data: ") + mpg123_strerror(h);
    return false;
  }
  out.samples.resize(out.samples.size() - out.samples.size() % static_cast<size_t>(channels));
  if (out.samples.empty()) {
    error = "the MP3 data holds no audio frames";
    return false;
  }
  KeepSamplesInRange(out.samples);
  return true;
}

}  // namespace Platform
