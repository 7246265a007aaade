/*
 * Turns an in-memory Ogg Vorbis file into interleaved float samples with vorbisfile. The raw page
 * structure is walked first, so cut-off data is refused before the library opens it. The library
 * then pulls its bytes through callbacks that move a cursor over the caller's span, and its
 * per-channel blocks are woven into the output. A failure returns false with a message in `error`;
 * the output may hold part of the samples by then.
 */
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/audio/audio_decoders.h"

namespace Platform {
namespace {

struct MemoryReader {
  std::span<const std::uint8_t> bytes;
  size_t position = 0;
};

size_t Read(void* destination, size_t size, size_t count, void* source) {
  auto* r = static_cast<MemoryReader*>(source);
  if (size == 0) return 0;
  // Whole items only, and the result counts items, not bytes, as fread does. With 10 bytes left,
  // size 4 and count 5, this copies 8 bytes and returns 2.
  size_t items = std::min(count, (r->bytes.size() - r->position) / size);
  std::memcpy(destination, r->bytes.data() + r->position, items * size);
  r->position += items * size;
  return items;
}

int Seek(void* source, ogg_int64_t offset, int whence) {
  auto* r = static_cast<MemoryReader*>(source);
  ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(r->position)
                                                                  : static_cast<ogg_int64_t>(r->bytes.size());
  ogg_int64_t target = base + offset;
  // The end itself is a valid target. A refused seek leaves the position alone, so it never passes
  // the size, which the subtraction in Read relies on.
  if (target < 0 || target > static_cast<ogg_int64_t>(r->bytes.size())) return -1;
  r->position = static_cast<size_t>(target);
  return 0;
}

long Tell(void* source) { return static_cast<long>(static_cast<MemoryReader*>(source)->position); }

const char* Describe(int code) {
  switch (code) {
    case OV_EREAD: return "read error";
    case OV_ENOTVORBIS: return "not Vorbis audio";
    case OV_EVERSION: return "unsupported Vorbis version";
    case OV_EBADHEADER: return "damaged Vorbis header";
    case OV_EFAULT: return "internal decoder fault";
    case OV_HOLE: return "damaged or missing data inside the stream";
    case OV_EBADLINK: return "damaged link in a chained stream";
    case OV_EINVAL: return "invalid stream";
    default: return "undecodable Ogg data";
  }
}

// The Ogg pages must tile the data and the last one must close its stream. vorbisfile quietly stops at
// the last complete page of a cut-off file, so this is how a truncated download is told from a whole one.
bool PagesEndCleanly(std::span<const std::uint8_t> b, std::string& error) {
  size_t p = 0;
  bool endOfStream = false;
  while (p < b.size()) {
    // 27 bytes is the fixed part of a page header, whose last byte, at offset 26, counts the
    // segments.
    if (b.size() - p < 27 || std::memcmp(b.data() + p, "OggS", 4) != 0) {
      if (endOfStream) return true;  // bytes after a closed stream (a trailing tag) are harmless
      error = b.size() - p < 27 ? "the Ogg data is truncated" : "the Ogg data is damaged";
      return false;
    }
    const size_t segments = b[p + 26];
    if (b.size() - p < 27 + segments) {
      error = "the Ogg data is truncated";
      return false;
    }
    size_t body = 0;
    // Each table entry is one segment's length. Segments of 255, 255 and 10 give a body of 520 and
    // a page of 27 + 3 + 520 = 550 bytes.
    for (size_t i = 0; i < segments; ++i) body += b[p + 27 + i];
    const size_t pageSize = 27 + segments + body;
    if (b.size() - p < pageSize) {
      error = "the Ogg data is truncated";
      return false;
    }
    // Bit 0x04 marks the last page of a logical stream. Each page overwrites the flag, so a stream
    // chained after a closed one must close too.
    endOfStream = (b[p + 5] & 0x04) != 0;
    p += pageSize;
  }
  if (!endOfStream) error = "the Ogg data is truncated (its stream does not end)";
  return endOfStream;
}

}  // namespace

bool DecodeOggVorbis(std::span<const std::uint8_t> bytes, DecodedAudio& out, std::string& error) {
  if (!PagesEndCleanly(bytes, error)) return false;
  MemoryReader reader{bytes, 0};
  OggVorbis_File file;
  // No close callback, since the bytes belong to the caller; the reader must stay alive until
  // ov_clear.
  const ov_callbacks callbacks{Read, Seek, nullptr, Tell};
  if (int rc = ov_open_callbacks(&reader, &file, nullptr, 0, callbacks); rc < 0) {
    error = std::string("invalid Ogg Vorbis data: ") + Describe(rc);
    return false;
  }
  const vorbis_info* info = ov_info(&file, -1);
  out.channels = info->channels;
  out.frequency = static_cast<int>(info->rate);
  out.samples.clear();
  out.samples.reserve(SamplesToReserve(ov_pcm_total(&file, -1), out.channels, bytes.size()));

  bool ok = true;
  int link = -1;
  for (;;) {
    float** pcm = nullptr;
    int current = 0;
    // 4096 is an upper limit, not a promise. The library owns the buffers behind `pcm` and reuses
    // them, so each block is copied before the next read.
    long frames = ov_read_float(&file, &pcm, 4096, &current);
    if (frames == 0) break;
    if (frames < 0) {
      error = std::string("damaged Ogg Vorbis data: ") + Describe(static_cast<int>(frames));
      ok = false;
      break;
    }
    // Starting at -1 makes the first block pass this check too.
    if (current != link) {
      const vorbis_info* now = ov_info(&file, current);
      if (now->channels != out.channels || now->rate != out.frequency) {
        error = "the Ogg Vorbis stream changes its channel count or sample rate";
        ok = false;
        break;
      }
      link = current;
    }
    const size_t base = out.samples.size();
    const int ch = out.channels;
    out.samples.resize(base + static_cast<size_t>(frames) * static_cast<size_t>(ch));
    float* dst = out.samples.data() + base;
    for (int c = 0; c < ch; ++c) {
      const float* src = pcm[c];
      // In stereo, frame 3 of channel 1 lands at dst[3 * 2 + 1] = dst[7].
      for (long i = 0; i < frames; ++i) dst[i * ch + c] = src[i];
    }
  }
  // Every way out of the loop leads here, so the decoder is released after errors as well.
  ov_clear(&file);
  if (ok && out.samples.empty()) {
    error = "the Ogg Vorbis data holds no samples";
    ok = false;
  }
  if (ok) KeepSamplesInRange(out.samples);
  return ok;
}

}  // namespace Platform
