/*
 * Turns encoded bytes or ready-made samples into shared clips and copies sample ranges out of
 * them. Loading from a file or from memory ends in Decode, which picks the format and runs the
 * matching decoder. DecodeFile and Decode only hand back a reason on failure; the LoadFrom methods
 * wrap them and pass that reason to Fail, which logs it.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/audio/audio_decoders.h"
#include "platform/core/file_util.h"
#include "platform/core/log.h"

namespace Platform {
namespace {

// Returns null so that a caller can log, fill the optional `error` and return in one expression.
std::shared_ptr<AudioClip> Fail(const std::string& name, const std::string& reason, std::string* error) {
  Log::Warning("Audio clip '", name, "' could not be loaded: ", reason);
  if (error) *error = reason;
  return nullptr;
}

}  // namespace

// Public for make_shared, but the private Passkey lets only the class itself supply the first
// argument. `_samples` must stay declared before `_frames`, whose value is computed from the
// moved-in samples; the division uses the parameter because `_channels` is not yet set. `channels`
// must not be 0.
AudioClip::AudioClip(Passkey, std::string name, std::vector<float> samples, int channels, int frequency, AudioFormat format)
    : _name(std::move(name)),
      _samples(std::move(samples)),
      _frames(static_cast<std::int64_t>(_samples.size() / static_cast<size_t>(channels))),
      _channels(channels),
      _frequency(frequency),
      _format(format) {}

std::shared_ptr<AudioClip> AudioClip::DecodeFile(const std::string& path, std::string& error) {
  std::error_code ec;
  // The error_code overloads report file system errors without throwing; an error in this check
  // therefore ends as "file not found".
  if (!std::filesystem::exists(path, ec)) {
    error = "file not found";
    return nullptr;
  }
  if (std::filesystem::is_directory(path, ec)) {
    error = "the path is a folder, not a file";
    return nullptr;
  }
  std::optional<std::string> bytes = ReadFile(path);
  if (!bytes) {
    error = std::string("file could not be read: ") + std::strerror(errno);
    return nullptr;
  }
  // The path becomes the clip's name and also supplies the extension Decode may fall back on. The
  // span only borrows `bytes`, which lives until Decode returns.
  return Decode(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()), path, error);
}

std::shared_ptr<AudioClip> AudioClip::Decode(std::span<const std::uint8_t> bytes, std::string name, std::string& error) {
  if (bytes.empty()) {
    error = "the data is empty";
    return nullptr;
  }
  AudioFormat format = DetectAudioFormat(bytes);
  // An MP3 may start with junk before its first frame; only then does the name decide.
  if (format == AudioFormat::Unknown && AudioFormatFromExtension(name) == AudioFormat::Mp3) format = AudioFormat::Mp3;
  DecodedAudio decoded;
  bool ok = false;
  switch (format) {
    case AudioFormat::Wav: ok = DecodeWav(bytes, decoded, error); break;
    case AudioFormat::OggVorbis: ok = DecodeOggVorbis(bytes, decoded, error); break;
    case AudioFormat::Mp3: ok = DecodeMp3(bytes, decoded, error); break;
    case AudioFormat::Unknown: error = "not audio data (neither WAV, Ogg Vorbis nor MP3)"; break;
  }
  if (!ok) return nullptr;
  return std::make_shared<AudioClip>(Passkey{}, std::move(name), std::move(decoded.samples), decoded.channels,
                                     decoded.frequency, format);
}

std::shared_ptr<AudioClip> AudioClip::LoadFromFile(const std::string& path, std::string* error) {
  std::string reason;
  auto clip = DecodeFile(path, reason);
  return clip ? clip : Fail(path, reason, error);
}

std::shared_ptr<AudioClip> AudioClip::LoadFromMemory(std::string_view bytes, std::string name, std::string* error) {
  return LoadFromMemory(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
                        std::move(name), error);
}

std::shared_ptr<AudioClip> AudioClip::LoadFromMemory(std::span<const std::uint8_t> bytes, std::string name, std::string* error) {
  std::string reason;
  // `name` is copied rather than moved, because Fail still needs it.
  auto clip = Decode(bytes, name, reason);
  return clip ? clip : Fail(name, reason, error);
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> interleaved, int channels, int frequency) {
  // The channel test comes first so that the modulo never divides by zero. An empty sample list
  // passes and gives a clip of no frames.
  if (channels < 1 || frequency < 1 || interleaved.size() % static_cast<size_t>(channels) != 0) {
    Log::Warning("Audio clip '", name, "' not created: ", interleaved.size(), " samples do not make whole frames of ",
                 channels, " channels at ", frequency, " Hz");
    return nullptr;
  }
  return std::make_shared<AudioClip>(Passkey{}, std::move(name), std::move(interleaved), channels, frequency, AudioFormat::Unknown);
}

std::int64_t AudioClip::GetData(std::span<float> out, std::int64_t offsetSamples) const {
  if (offsetSamples < 0 || offsetSamples >= _frames) return 0;
  // Rounds down to whole frames: 5 floats of room in a stereo clip hold 2 frames, and the fifth
  // float is left as it was.
  const std::int64_t room = static_cast<std::int64_t>(out.size()) / _channels;
  // Near the end the clip sets the limit: from frame 98 of 100, with room for 10, 2 frames are
  // copied. The offset check above keeps this above zero unless there is no room.
  const std::int64_t n = std::min(room, _frames - offsetSamples);
  std::copy_n(_samples.begin() + static_cast<std::ptrdiff_t>(offsetSamples * _channels), n * _channels, out.begin());
  return n;
}

}  // namespace Platform
