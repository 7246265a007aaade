/*
 * Turns PCM channels into a complete Ogg Vorbis stream held in a string. Each Encode call makes
 * its own Session and takes it through Start, Feed for each chunk, and Finish; the order matters
 * because the header pages must precede the audio and the end mark must come last. Samples become
 * blocks and then packets in libvorbis, libogg gathers the packets into pages, and AppendPage
 * copies each page to the output.
 */
#include "tools/common/vorbis_encoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace Kovo::Tools {

namespace {

// The page only points into storage that libogg reuses, so its bytes are copied at once, header
// before body.
void AppendPage(std::string& out, const ogg_page& page) {
  out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
  out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
}

// Owns the libvorbis encoder state of one stream; releases only what was set up.
class Session {
 public:
  Session() {
    vorbis_info_init(&_info);
    vorbis_comment_init(&_comment);
  }
  ~Session() {
    // The stream, block and analysis states exist only after Start got past the settings check.
    // They go in reverse order of setup, before _info, which the analysis state refers to.
    if (_started) {
      ogg_stream_clear(&_stream);
      vorbis_block_clear(&_block);
      vorbis_dsp_clear(&_dsp);
    }
    vorbis_comment_clear(&_comment);
    vorbis_info_clear(&_info);
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  bool Start(int channels, const VorbisSettings& settings, std::string& out) {
    // A refusal leaves before _started is set and before anything is appended to out.
    if (vorbis_encode_init_vbr(&_info, channels, settings.sampleRate, settings.quality) != 0) return false;
    for (const auto& [key, value] : settings.tags) vorbis_comment_add_tag(&_comment, key.c_str(), value.c_str());
    vorbis_analysis_init(&_dsp, &_info);
    vorbis_block_init(&_dsp, &_block);
    ogg_stream_init(&_stream, settings.serial);
    _started = true;
    ogg_packet header;
    ogg_packet comments;
    ogg_packet codebooks;
    vorbis_analysis_headerout(&_dsp, &_comment, &header, &comments, &codebooks);
    // A decoder expects the headers in exactly this order: identification, comments, codebooks.
    ogg_stream_packetin(&_stream, &header);
    ogg_stream_packetin(&_stream, &comments);
    ogg_stream_packetin(&_stream, &codebooks);
    // Flushing forces the headers out even when they do not fill a page, so the audio begins on a
    // page of its own as Vorbis in Ogg requires.
    ogg_page page;
    while (ogg_stream_flush(&_stream, &page) != 0) AppendPage(out, page);
    return true;
  }

  // Hands frames [offset, offset + frames) to the encoder (0 frames marks the end) and appends every ready page.
  void Feed(std::span<const VorbisChannel> channels, size_t offset, size_t frames, std::string& out) {
    if (frames > 0) {
      float** buffer = vorbis_analysis_buffer(&_dsp, static_cast<int>(frames));
      for (size_t c = 0; c < channels.size(); ++c) {
        // For the right channel of interleaved stereo, data points at sample 1 and stride is 2, so
        // a chunk at offset 4096 starts at data[8192].
        const float* in = channels[c].data + offset * channels[c].stride;
        const size_t stride = channels[c].stride;
        for (size_t f = 0; f < frames; ++f) buffer[c][f] = in[f * stride];
      }
    }
    // A count of 0 tells libvorbis that the input has ended, so Feed must not be given 0 frames
    // before the last chunk is in.
    vorbis_analysis_wrote(&_dsp, static_cast<int>(frames));
    // A chunk can complete no block or several, since the analysis looks ahead; the loop drains
    // whatever is ready.
    while (vorbis_analysis_blockout(&_dsp, &_block) == 1) {
      // With a null packet the result goes to the bitrate manager, which hands the packets out
      // below.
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
    Feed({}, 0, 0, out);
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

bool VorbisEncoder::Encode(std::span<const VorbisChannel> channels, std::size_t frames,
                           const VorbisSettings& settings, std::string& out, std::string& error) {
  out.clear();
  if (channels.empty()) {
    error = "no channels to encode";
    return false;
  }
  Session session;
  if (!session.Start(static_cast<int>(channels.size()), settings, out)) {
    error = "the Vorbis encoder refused " + std::to_string(channels.size()) + " channels at " +
            std::to_string(settings.sampleRate) + " Hz, quality " + std::to_string(settings.quality);
    return false;
  }
  // Chunks keep libvorbis' analysis buffer small.
  constexpr size_t kChunk = 4096;
  // 10000 frames go in as 4096, 4096 and 1808. With 0 frames the loop is skipped and Finish alone
  // closes the stream.
  for (size_t at = 0; at < frames; at += kChunk) session.Feed(channels, at, std::min(kChunk, frames - at), out);
  session.Finish(out);
  return true;
}

}  // namespace Kovo::Tools
