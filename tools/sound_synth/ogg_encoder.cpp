#include "tools/sound_synth/ogg_encoder.h"

#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace Kovo::Tools::SoundSynth {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// The libvorbis state of one encode, released in reverse order of creation.
class VorbisSession {
 public:
  explicit VorbisSession(float quality) {
    vorbis_info_init(&_info);
    if (vorbis_encode_init_vbr(&_info, 2, kSampleRate, quality) != 0) {
      vorbis_info_clear(&_info);
      throw std::runtime_error("the Vorbis encoder refused its settings");
    }
    vorbis_comment_init(&_comment);
    vorbis_comment_add_tag(&_comment, "ENCODER", "kovo_sound_synth");
    vorbis_analysis_init(&_dsp, &_info);
    vorbis_block_init(&_dsp, &_block);
    ogg_stream_init(&_stream, 0x4B6F766F);
  }
  ~VorbisSession() {
    ogg_stream_clear(&_stream);
    vorbis_block_clear(&_block);
    vorbis_dsp_clear(&_dsp);
    vorbis_comment_clear(&_comment);
    vorbis_info_clear(&_info);
  }
  VorbisSession(const VorbisSession&) = delete;
  VorbisSession& operator=(const VorbisSession&) = delete;

  void WriteHeaders(std::FILE* out) {
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&_dsp, &_comment, &header, &comments, &codebooks);
    ogg_stream_packetin(&_stream, &header);
    ogg_stream_packetin(&_stream, &comments);
    ogg_stream_packetin(&_stream, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&_stream, &page) != 0) WritePage(out, page);
  }

  // Hands `frames` frames to the encoder (0 marks the end) and writes every page that is ready.
  void Encode(std::FILE* out, const StereoBuffer& buffer, size_t offset, size_t frames) {
    if (frames > 0) {
      float** channels = vorbis_analysis_buffer(&_dsp, static_cast<int>(frames));
      for (size_t i = 0; i < frames; ++i) {
        channels[0][i] = buffer.left[offset + i];
        channels[1][i] = buffer.right[offset + i];
      }
    }
    vorbis_analysis_wrote(&_dsp, static_cast<int>(frames));
    while (vorbis_analysis_blockout(&_dsp, &_block) == 1) {
      vorbis_analysis(&_block, nullptr);
      vorbis_bitrate_addblock(&_block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&_dsp, &packet) == 1) {
        ogg_stream_packetin(&_stream, &packet);
        ogg_page page;
        while (ogg_stream_pageout(&_stream, &page) != 0) WritePage(out, page);
      }
    }
  }

 private:
  static void WritePage(std::FILE* out, const ogg_page& page) {
    if (std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), out) != static_cast<size_t>(page.header_len) ||
        std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), out) != static_cast<size_t>(page.body_len)) {
      throw std::runtime_error("cannot write the Ogg file");
    }
  }

  vorbis_info _info;
  vorbis_comment _comment;
  vorbis_dsp_state _dsp;
  vorbis_block _block;
  ogg_stream_state _stream;
};

}  // namespace

void EncodeOgg(const StereoBuffer& buffer, const std::string& path, float quality) {
  std::unique_ptr<std::FILE, FileCloser> out(std::fopen(path.c_str(), "wb"));
  if (!out) throw std::runtime_error("cannot create " + path);
  VorbisSession session(quality);
  session.WriteHeaders(out.get());
  constexpr size_t kChunk = 4096;
  for (size_t offset = 0; offset < buffer.Frames(); offset += kChunk) {
    session.Encode(out.get(), buffer, offset, std::min(kChunk, buffer.Frames() - offset));
  }
  session.Encode(out.get(), buffer, buffer.Frames(), 0);
  if (std::fflush(out.get()) != 0) throw std::runtime_error("cannot write " + path);
}

}  // namespace Kovo::Tools::SoundSynth
