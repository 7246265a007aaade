/*
 * Recognises an encoded audio format from leading bytes or from a file name's extension, and names
 * it for messages. The two lookups share no state and are never compared here. Neither decodes
 * anything, so a match says nothing about the rest of the data.
 */
#include "platform/audio/audio_format.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

namespace Platform {
namespace {

bool StartsWith(std::span<const std::uint8_t> bytes, size_t offset, const char* text) {
  // The length check comes first, so short or empty input is a mismatch, not a read past the end.
  size_t n = std::strlen(text);
  return bytes.size() >= offset + n && std::memcmp(bytes.data() + offset, text, n) == 0;
}

// An MPEG audio frame header: 11 sync bits, a defined version and layer, a usable bitrate and sample rate.
bool IsMpegFrameHeader(std::span<const std::uint8_t> b) {
  if (b.size() < 4) return false;
  if (b[0] != 0xFF || (b[1] & 0xE0) != 0xE0) return false;
  // With bytes FF FB 90, version is 3, layer 1, bitrate 9 and rate 0, so the header passes.
  const int version = (b[1] >> 3) & 3;
  const int layer = (b[1] >> 1) & 3;
  const int bitrate = (b[2] >> 4) & 15;
  const int rate = (b[2] >> 2) & 3;
  return version != 1 && layer != 0 && bitrate != 15 && rate != 3;
}

}  // namespace

AudioFormat DetectAudioFormat(std::span<const std::uint8_t> bytes) {
  if (StartsWith(bytes, 0, "RIFF") && StartsWith(bytes, 8, "WAVE")) return AudioFormat::Wav;
  if (StartsWith(bytes, 0, "OggS")) return AudioFormat::OggVorbis;
  if (StartsWith(bytes, 0, "ID3")) return AudioFormat::Mp3;
  // Tried last because a few header bits are weaker evidence than a text signature.
  if (IsMpegFrameHeader(bytes)) return AudioFormat::Mp3;
  return AudioFormat::Unknown;
}

AudioFormat AudioFormatFromExtension(std::string_view name) {
  size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return AudioFormat::Unknown;
  std::string ext(name.substr(dot + 1));
  // Taking unsigned char matters: tolower is undefined for negative char values.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (ext == "wav" || ext == "wave") return AudioFormat::Wav;
  if (ext == "ogg" || ext == "oga") return AudioFormat::OggVorbis;
  if (ext == "mp3") return AudioFormat::Mp3;
  return AudioFormat::Unknown;
}

const char* AudioFormatName(AudioFormat format) {
  switch (format) {
    case AudioFormat::Wav: return "WAV";
    case AudioFormat::OggVorbis: return "Ogg Vorbis";
    case AudioFormat::Mp3: return "MP3";
    case AudioFormat::Unknown: break;
  }
  return "unknown";
}

}  // namespace Platform
