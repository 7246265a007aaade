#include "tools/song_import/ogg_writer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

#include "platform/core/file_util.h"

namespace Kovo::Tools {

namespace {

void AppendPage(std::string& out, const ogg_page& page) {
  out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
  out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
}

// Owns the libvorbis encoder state for one file.
class Encoder {
 public:
  Encoder() {
    vorbis_info_init(&_info);
    vorbis_comment_init(&_comment);
  }
  ~Encoder() {
    if (_started) {
      ogg_stream_clear(&_stream);
      vorbis_block_clear(&_block);
      vorbis_dsp_clear(&_dsp);
    }
    vorbis_comment_clear(&_comment);
    vorbis_info_clear(&_info);
  }
  Encoder(const Encoder&) = delete;
  Encoder& operator=(const Encoder&) = delete;

  bool Start(float quality, int serial, const std::map<std::string, std::string>& tags, std::string& out) {
    if (vorbis_encode_init_vbr(&_info, 2, AudioBuffer::kSampleRate, quality) != 0) return false;
    for (const auto& [key, value] : tags) vorbis_comment_add_tag(&_comment, key.c_str(), value.c_str());
    vorbis_analysis_init(&_dsp, &_info);
    vorbis_block_init(&_dsp, &_block);
    ogg_stream_init(&_stream, serial);
    _started = true;
    ogg_packet header;
    ogg_packet comments;
    ogg_packet codebooks;
    vorbis_analysis_headerout(&_dsp, &_comment, &header, &comments, &codebooks);
    ogg_stream_packetin(&_stream, &header);
    ogg_stream_packetin(&_stream, &comments);
    ogg_stream_packetin(&_stream, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&_stream, &page) != 0) AppendPage(out, page);
    return true;
  }

  void Feed(const float* interleaved, int frames, std::string& out) {
    if (frames > 0) {
      float** buffer = vorbis_analysis_buffer(&_dsp, frames);
      for (int f = 0; f < frames; ++f) {
        buffer[0][f] = interleaved[f * 2];
        buffer[1][f] = interleaved[f * 2 + 1];
      }
    }
    vorbis_analysis_wrote(&_dsp, frames);  // 0 frames marks the end of the stream
    while (vorbis_analysis_blockout(&_dsp, &_block) == 1) {
      vorbis_analysis(&_block, nullptr);
      vorbis_bitrate_addblock(&_block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&_dsp, &packet) == 1) {
        ogg_stream_packetin(&_stream, &packet);
        ogg_page page;
        while (ogg_stream_pageout(&_stream, &page) != 0) AppendPage(out, page);
      }
    }
  }

  void Finish(std::string& out) {
    Feed(nullptr, 0, out);
    ogg_page page;
    while (ogg_stream_flush(&_stream, &page) != 0) AppendPage(out, page);
  }

 private:
  vorbis_info _info;
  vorbis_comment _comment;
  vorbis_dsp_state _dsp{};
  vorbis_block _block{};
  ogg_stream_state _stream{};
  bool _started = false;
};

}  // namespace

bool OggWriter::Write(const AudioBuffer& audio, const std::string& path, float quality, int serial,
                      const std::map<std::string, std::string>& tags, std::string& error) {
  if (audio.Frames() == 0) {
    error = "no audio to encode for " + path;
    return false;
  }
  std::string out;
  out.reserve(audio.Frames() / 3);
  Encoder encoder;
  if (!encoder.Start(quality, serial, tags, out)) {
    error = "the Vorbis encoder refused quality " + std::to_string(quality);
    return false;
  }
  constexpr size_t kChunk = 4096;
  for (size_t at = 0; at < audio.Frames(); at += kChunk) {
    const size_t frames = std::min(kChunk, audio.Frames() - at);
    encoder.Feed(audio.samples.data() + at * 2, static_cast<int>(frames), out);
  }
  encoder.Finish(out);
  return Platform::WriteFileAtomic(path, out, false, &error);
}

}  // namespace Kovo::Tools
