#pragma once
// The written songs of the song book beyond the first three, one file each (they are long).
#include "tools/song_synth/song_score.h"

namespace Kovo::Tools::Book {

// 70 beats per minute in F major on an electric-piano bell: few notes, long gaps, for a first song.
SongScore LanternBay();
// 180 beats per minute in E minor: a speed-metal riff, a verse, a chorus and a sixteenth-note solo.
SongScore Redline();
// 84 beats per minute in B minor: slow post-rock swells, the lead held for bars at a time.
SongScore Glasswing();
// 132 beats per minute in A minor on a square lead: arpeggios slid across the strings, chain after chain.
SongScore Quicksilver();
// 100 beats per minute, swung: a twelve-bar blues shuffle in A with a reedy lead.
SongScore RustyBoots();

}  // namespace Kovo::Tools::Book
