#pragma once
// The encoded audio formats a clip can be loaded from, recognised by their leading bytes.
#include <cstdint>
#include <span>
#include <string_view>

namespace Platform {

enum class AudioFormat { Unknown, Wav, OggVorbis, Mp3 };

// The format the bytes start with; Unknown when no signature matches. An MP3 without an ID3 tag is
// recognised by a plausible first frame header.
AudioFormat DetectAudioFormat(std::span<const std::uint8_t> bytes);
// The format a file name's extension names (".wav", ".ogg", ".mp3", any case); Unknown otherwise.
AudioFormat AudioFormatFromExtension(std::string_view name);
// "WAV", "Ogg Vorbis", "MP3" or "unknown", for messages.
const char* AudioFormatName(AudioFormat format);

}  // namespace Platform
