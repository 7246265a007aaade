#pragma once
// Plays a written song into stereo audio.
#include "song_import/audio_buffer.h"
#include "tools/song_synth/song_score.h"

namespace Kovo::Tools {

// Synthesises a score at 44.1 kHz stereo: a kick, snare, hats, crash, ride, clap and two toms made from swept
// sines, square partials and filtered noise, a filtered-saw bass, a soft pad and a lead (detuned saw, square or
// FM bell, as the score asks) with vibrato and an echo; swung scores play their off-beats late. The same score
// always gives the same samples.
class SongRenderer {
 public:
  // The whole song, with a short ring-out after its last beat.
  static AudioBuffer Render(const SongScore& score);
};

}  // namespace Kovo::Tools
