#include "platform/audio/mp3_file_info.h"

#include <mpg123.h>
#include <sys/stat.h>
#include <taglib/mpegfile.h>
#include <taglib/mpegproperties.h>
#include <taglib/tag.h>
#include <taglib/tpropertymap.h>

#include <memory>
#include <mutex>

namespace Platform {
namespace {

// Frames that must decode in a row, and how far past the tags the stream may begin.
constexpr int kFramesToCheck = 4;
constexpr long kResyncLimit = 16 * 1024;

struct HandleCloser {
  void operator()(mpg123_handle* h) const {
    mpg123_close(h);
    mpg123_delete(h);
  }
};

}  // namespace

std::optional<Mp3Tags> ReadMp3Tags(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  // MPEG::File reads the file whatever its name ends with and never throws. It calls any openable file
  // valid, so a file with neither a tag nor an audio frame counts as unreadable here.
  TagLib::MPEG::File file(path.c_str(), true, TagLib::AudioProperties::Accurate);
  const bool hasSomething = file.isValid() && (file.hasID3v2Tag() || file.hasID3v1Tag() || file.hasAPETag() ||
                                               file.firstFrameOffset() >= 0);
  if (!hasSomething) return std::nullopt;
  Mp3Tags tags;
  if (file.tag()) tags.title = file.tag()->title().to8Bit(true);
  // The property map lists each genre apart (the tag's own genre() joins them) and names ID3v1 numbers.
  TagLib::PropertyMap properties = file.properties();
  auto genres = properties.find("GENRE");
  if (genres != properties.end() && !genres->second.isEmpty()) tags.genre = genres->second.front().to8Bit(true);
  if (const TagLib::MPEG::Properties* audio = file.audioProperties())
    tags.durationSeconds = static_cast<float>(audio->lengthInMilliseconds()) / 1000.0f;
  return tags;
}

bool IsValidMp3File(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  static std::once_flag init;
  std::call_once(init, [] { mpg123_init(); });
  int error = MPG123_OK;
  std::unique_ptr<mpg123_handle, HandleCloser> handle(mpg123_new(nullptr, &error));
  if (!handle) return false;
  mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0);
  mpg123_param(handle.get(), MPG123_RESYNC_LIMIT, kResyncLimit, 0);
  if (mpg123_open(handle.get(), path.c_str()) != MPG123_OK) return false;
  int frames = 0;
  while (frames < kFramesToCheck) {
    off_t frame = 0;
    unsigned char* audio = nullptr;
    size_t bytes = 0;
    const int result = mpg123_decode_frame(handle.get(), &frame, &audio, &bytes);
    if (result == MPG123_NEW_FORMAT) continue;
    if (result != MPG123_OK) break;
    ++frames;
  }
  // A short but whole file (a jingle of a few frames) is audio too, when every frame it has decoded.
  return frames >= kFramesToCheck || (frames > 0 && mpg123_decode_frame(handle.get(), nullptr, nullptr, nullptr) == MPG123_DONE);
}

}  // namespace Platform
