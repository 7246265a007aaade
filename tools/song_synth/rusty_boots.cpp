// "Rusty Boots": a twelve-bar blues shuffle. Every off-beat eighth is swung late (the score's swing), the bass
// walks the boogie figure under each chord, and the reedy square lead plays the head twice, then a solo.
#include <string>

#include "tools/song_synth/book_songs.h"
#include "tools/song_synth/score_builder.h"

namespace Kovo::Tools::Book {

namespace {

// One bar of the boogie bass from `root` (a MIDI key): root, third, fifth, sixth, seventh and back down, in
// eighths.
void Boogie(SongScore& s, double beat, int root) {
  static constexpr int kSteps[8] = {0, 4, 7, 9, 10, 9, 7, 4};
  for (int i = 0; i < 8; ++i) s.bass.push_back({beat + i * 0.5, 0.45, root + kSteps[i], i % 2 == 0 ? 0.9f : 0.7f});
}

}  // namespace

SongScore RustyBoots() {
  SongScore s;
  s.code = "Rusty_Boots";
  s.name = "Rusty Boots";
  s.style = "Blues Shuffle";
  s.dateCreated = "2024-06-05T10:00:00Z";
  s.bpm = 100;
  s.swing = 2.0 / 3.0;
  s.lengthBeats = 42 * 4;
  s.leadTone = LeadTone::Square;
  ScoreBuilder b(s);

  // Form: intro (bars 0-1), head (2-13), head again (14-25), solo (26-37), ending (38-41).
  const std::map<std::string, std::string> shuffle = {
      {"kick", "x.......x......."}, {"snare", "....x.......x..."}, {"ride", "x.x.x.x.x.x.x.x."}};
  b.Drums(0, 1, {{"ride", "x.x.x.x.x.x.x.x."}});
  b.Drums(1, 1, {{"ride", "x.x.x.x.x.x.x.x."}, {"snare", "........o.o.x.x."}});
  b.Drums(2, 12, shuffle);
  b.Drums(14, 12, {{"kick", "x.....x.x......."}, {"snare", "....x.......x..."}, {"hat", "x.o.x.o.x.o.x.o."}});
  b.Drums(26, 11, {{"kick", "x...x...x...x..."}, {"snare", "....x.......x..."}, {"ride", "x.x.x.x.x.x.x.x."},
                   {"open", "..o...o...o...o."}});
  b.Drums(37, 1, {{"kick", "x..............."}, {"tomhi", "....x.x.x......."}, {"tomlo", "..........x.x.x."}});
  b.Drums(38, 3, shuffle);
  b.Drums(41, 1, {{"kick", "x..............."}});
  for (int bar : {2, 14, 26, 32, 38, 41}) b.Hit(bar * 4.0, DrumKind::Crash);

  // The twelve bars, each chord a bar; the MIDI keys of the bass roots (A1, D2, E2).
  const std::string twelve = "A7:4 A7:4 A7:4 A7:4 D7:4 D7:4 A7:4 A7:4 E7:4 D7:4 A7:4 E7:4 ";
  const int roots[12] = {33, 33, 33, 33, 38, 38, 33, 33, 40, 38, 33, 40};
  b.Chords(0, "A7:4 E7:4", 3);
  Boogie(s, 0, 33);
  Boogie(s, 4, 40);
  for (int chorus = 0; chorus < 3; ++chorus) {
    const double start = 8 + chorus * 48.0;
    b.Chords(start, twelve, 3);
    for (int bar = 0; bar < 12; ++bar) Boogie(s, start + bar * 4, roots[bar]);
  }
  b.Chords(152, "A7:4 E7:4 A7:8", 3);
  Boogie(s, 152, 33);
  Boogie(s, 156, 40);
  b.BassRoots(160, "A:4", "x.......", 1);

  const std::string head = "E5:.5 G5:.5 A5 G5:.5 E5:.5 C5 D5:.5 Eb5:.5 E5:2_ r "
                           "E5:.5 G5:.5 A5 G5:.5 E5:.5 C5 A4:3_ r "
                           "D5:.5 F#5:.5 A5 G5:.5 F#5:.5 D5 C5:.5 D5:.5 Eb5:2_ r "
                           "E5:.5 G5:.5 A5 G5:.5 E5:.5 C5 A4:2_ r:2 "
                           "B4:.5 D5:.5 E5 G#5 E5 F#5 D5 A4 F#4 "
                           "[A4:.5 C5:.5 D5:.5 E5:.5] G5 E5 [B4 D5 E5] r ";
  b.Lead(8, head);
  b.Accent(8, NoteAttribute::Explotion);
  b.Accent(24, NoteAttribute::Redoblante);
  b.Lead(56, head);
  b.StarPhrase(56, 64);
  b.Accent(72, NoteAttribute::Redoblante);
  // The solo: the licks climb, bend onto held notes and run down the scale.
  b.Lead(104, "A5:.5 C6:.5 A5:.5 G5:.5 E5 G5 A5:3_ r "
              "[C6:.5 A5:.5 G5:.5 E5:.5] G5 A5 E5:2_ [D5 C5] "
              "D5:.5 F#5:.5 A5:.5 C6:.5 A5 F#5 D5:.5 F#5:.5 A5:.5 F#5:.5 D5 C5 "
              "E5:.5 G5:.5 A5 C6 A5 E5:.5 G5:.5 A5:2_ r "
              "B5:.5 G#5:.5 E5:.5 D5:.5 B4 E5 D5:.5 F#5:.5 A5 D6 A5 "
              "[E5:.5 D5:.5 C5:.5 A4:.5] C5 E5 [G#5 E5 B4] r ");
  b.Accent(128, NoteAttribute::Explotion);
  b.Lead(152, "E5:.5 G5:.5 A5 G5:.5 E5:.5 C5 [B4 D5 G#5] r !A5:8");
  return s;
}

}  // namespace Kovo::Tools::Book
