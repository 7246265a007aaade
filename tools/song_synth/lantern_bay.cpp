// "Lantern Bay": the gentlest song of the set after the tutorial. Quarter notes at a slow tempo, rests between
// the phrases and a few long holds, so a beginner has time to see every note coming.
#include "tools/song_synth/book_songs.h"
#include "tools/song_synth/score_builder.h"

namespace Kovo::Tools::Book {

SongScore LanternBay() {
  SongScore s;
  s.code = "Lantern_Bay";
  s.name = "Lantern Bay";
  s.style = "Ballad";
  s.dateCreated = "2024-06-01T10:00:00Z";
  s.bpm = 70;
  s.lengthBeats = 33 * 4;
  s.leadTone = LeadTone::Bell;
  ScoreBuilder b(s);

  // Form: intro (bars 0-1), verse (2-9), chorus (10-17), bridge (18-21), chorus (22-29), outro (30-32).
  b.Drums(0, 2, {{"hat", "o...o...o...o..."}, {"kick", "x..............."}});
  b.Drums(2, 8, {{"kick", "x.......x......."}, {"snare", "....o.......x..."}, {"hat", "x.o.x.o.x.o.x.o."}});
  b.Drums(10, 8, {{"kick", "x.....x.x......."}, {"snare", "....x.......x..."}, {"ride", "x.o.x.o.x.o.x.o."}});
  b.Drums(18, 3, {{"kick", "x..............."}, {"ride", "x...x...x...x..."}});
  b.Drums(21, 1, {{"kick", "x..............."}, {"tomhi", "........x.x....."}, {"tomlo", "............x.x."}});
  b.Drums(22, 8, {{"kick", "x.....x.x......."}, {"snare", "....x.......x..."}, {"ride", "x.o.x.o.x.o.x.o."}});
  b.Drums(30, 2, {{"kick", "x.......x......."}, {"hat", "o...o...o...o..."}});
  b.Drums(32, 1, {{"kick", "x..............."}});
  for (int bar : {2, 6, 10, 18, 22, 26, 30, 32}) b.Hit(bar * 4.0, DrumKind::Crash);

  const char* verseChords = "F:4 C:4 Dm:4 Bb:4 F:4 C:4 Dm:4 Bb:4";
  const char* chorusChords = "Bb:4 C:4 Am:4 Dm:4 Bb:4 C:4 F:4 F:4";
  b.Chords(0, "F:4 C:4");
  b.BassRoots(0, "F:4 C:4", "x.......", 2);
  b.Chords(8, verseChords);
  b.BassRoots(8, verseChords, "x...x...", 2);
  for (double at : {40.0, 88.0}) {
    b.Chords(at, chorusChords);
    b.BassRoots(at, chorusChords, "x.x.x.xO", 2);
  }
  b.Chords(72, "Dm:4 Bb:4 F:4 C:4");
  b.BassRoots(72, "Dm:4 Bb:4 F:4 C:4", "x.......", 2);
  b.Chords(120, "Bb:4 C:4 F:4");
  b.BassRoots(120, "Bb:4 C:4", "x...x...", 2);
  b.BassRoots(128, "F:4", "x.......", 2);

  // Verse: a phrase every two bars, answered after a breath.
  b.Lead(8, "A4 G4 F4 C4 E4 G4 C5:2 F4 A4 D5 C5 D5:2_ C5 Bb4 "
            "A4 Bb4 C5 A4 G4 E4 C4 G4 F4 D4 A4 F4 [Bb4 A4 G4] r");
  b.Accent(16, NoteAttribute::Redoblante);
  b.Accent(32, NoteAttribute::Redoblante);
  // Chorus: the tune climbs to a held high F and settles.
  const char* chorus = "D5 F5 E5 D5 E5 D5 C5 G4 C5 E5 A4 C5 F5:3_ r "
                       "D5 F5 [D5:.5 C5:.5 Bb4] C5 D5 E5 G5 F5:4_ ";
  b.Lead(40, std::string(chorus) + "r:2 C5 A4");
  b.StarPhrase(40, 48);
  // After the held F the snare's light answers; in the second chorus the crash does.
  b.Accent(56, NoteAttribute::Redoblante);
  // Bridge: four held notes over the quiet ride.
  b.Lead(72, "A4:3_ F4 D5:3_ C5 A4:3_ G4 E4:2_ G4:2");
  b.Lead(88, std::string(chorus) + "r:4");
  b.Accent(88, NoteAttribute::Explotion);
  b.Lead(120, "D5:2 C5:2 Bb4:2 [G4 A4] !F4:4");
  return s;
}

}  // namespace Kovo::Tools::Book
