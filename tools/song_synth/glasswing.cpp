// "Glasswing": the song of long holds. Slow post-rock swells where the lead sustains for a bar or more while
// the drums build beneath it, a climb of quicker notes into the chorus, and a quiet fall at the end.
#include <string>

#include "tools/song_synth/book_songs.h"
#include "tools/song_synth/score_builder.h"

namespace Kovo::Tools::Book {

SongScore Glasswing() {
  SongScore s;
  s.code = "Glasswing";
  s.name = "Glasswing";
  s.style = "Post-Rock";
  s.dateCreated = "2024-06-03T10:00:00Z";
  s.bpm = 84;
  s.lengthBeats = 40 * 4;
  ScoreBuilder b(s);

  // Form: intro (bars 0-1), swell (2-9), climb (10-17), chorus (18-25), swell (26-33), fall (34-39).
  b.Drums(0, 2, {{"ride", "x...x...x...x..."}});
  b.Drums(2, 8, {{"kick", "x.......x......."}, {"snare", "............x..."}, {"ride", "x.o.x.o.x.o.x.o."}});
  b.Drums(10, 7, {{"kick", "x.....x.x......."}, {"snare", "....x.......x..."}, {"hat", "x.o.x.o.x.o.x.o."}});
  b.Drums(17, 1, {{"kick", "x.....x.x......."}, {"tomhi", "....x.x.x.x....."}, {"tomlo", "............xxxx"}});
  b.Drums(18, 8, {{"kick", "x.x...x.x.x...x."}, {"snare", "....x.......x..."}, {"ride", "x.x.x.x.x.x.x.x."},
                  {"open", "..x...x...x...x."}});
  b.Drums(26, 8, {{"kick", "x.......x......."}, {"snare", "............x..."}, {"ride", "x.o.x.o.x.o.x.o."}});
  b.Drums(34, 4, {{"kick", "x..............."}, {"ride", "x...x...x...x..."}});
  b.Drums(38, 1, {{"kick", "x..............."}});
  // The section crashes fall on held notes, which burn a fire instead; the crashes on the taps between them
  // light the stage.
  for (int bar : {2, 4, 8, 10, 18, 20, 22, 24, 26, 32, 34, 38}) b.Hit(bar * 4.0, DrumKind::Crash);

  const std::string loop = "Bm:4 G:4 D:4 A:4 ";
  b.Chords(0, "Bm:4 G:4");
  b.BassRoots(0, "Bm:4 G:4", "x.......", 2);
  for (int bar = 2; bar < 34; bar += 4) {
    b.Chords(bar * 4.0, loop);
    b.BassRoots(bar * 4.0, loop, bar >= 18 && bar < 26 ? "x.xOx.xO" : bar >= 10 ? "x...x.x." : "x.......", 2);
  }
  b.Chords(136, "G:4 D:4 A:4 Bm:4 Bm:8");
  b.BassRoots(136, "G:4 D:4 A:4 Bm:4", "x.......", 2);
  b.BassRoots(152, "Bm:4", "x.......", 2);

  const std::string swell = "F#4:4_ D5:3_ B4 A4 F#4 A4:2_ C#5:2_ E5:2 "
                            "F#5:3_ E5 D5:2_ B4:2 A4 C#5 E5:2_ E4:3_ [E4:.5 F#4:.5] ";
  b.Lead(8, swell);
  // The climb: the one stretch of quicker notes, holds at the end of each line.
  b.Lead(40, "B4 D5 F#5 D5 G5:2_ F#5 E5 D5 F#5 A5 F#5 E5:4_ "
             "B4 D5 F#5 B5 G5:2_ [A5:.5 G5:.5 F#5] D5 F#5 A5 C#6 [C#6:.5 A5:.5 E5] r:2");
  b.StarPhrase(40, 48);
  b.Accent(48, NoteAttribute::Redoblante);
  b.Accent(64, NoteAttribute::Redoblante);
  b.Accent(112, NoteAttribute::Redoblante);
  b.Lead(72, "B5:4_ G5:3_ F#5 F#5 E5 F#5:2_ E5:2_ [E5:.5 F#5:.5 A5] "
             "B5:3_ A5 G5:2_ B5:2 A5 G5 A5:2_ C#6:2 A5:2");
  b.Accent(72, NoteAttribute::Explotion);
  b.Lead(104, swell);
  b.Lead(136, "G4:4_ F#4:3_ E4 A4:4_ [B4 C#5 D5] r !B4:8");
  return s;
}

}  // namespace Kovo::Tools::Book
