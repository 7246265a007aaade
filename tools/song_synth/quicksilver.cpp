// "Quicksilver": the song of chains. Its tune is made of arpeggios that the player slides across the strings,
// slow ones of quarter notes that every difficulty keeps, quicker eighth-note ones and, in the bridge,
// sixteenth-note sweeps.
#include <string>

#include "tools/song_synth/book_songs.h"
#include "tools/song_synth/score_builder.h"

namespace Kovo::Tools::Book {

// Drums are placed by bar and the tuned parts by beat, with bar n starting at beat 4n: the first
// chorus is bar 10 for Drums and beat 40 for Lead. A section that moves must take its crash,
// chords, lead and accents with it.
SongScore Quicksilver() {
  SongScore s;
  s.code = "Quicksilver";
  s.name = "Quicksilver";
  s.style = "Chiptune";
  s.dateCreated = "2024-06-04T10:00:00Z";
  s.bpm = 132;
  s.lengthBeats = 60 * 4;
  s.leadTone = LeadTone::Square;
  ScoreBuilder b(s);

  // Form: intro (bars 0-1), verse (2-9), chorus (10-17), sweeps (18-25), verse (26-33), chorus (34-41),
  // half-time bridge (42-49), chorus (50-57), ending (58-59).
  const std::map<std::string, std::string> verseDrums = {
      {"kick", "x.....x.x......."}, {"clap", "....x.......x..."}, {"hat", "x.xxx.xxx.xxx.xx"}};
  const std::map<std::string, std::string> chorusDrums = {
      {"kick", "x...x...x...x..."}, {"snare", "....x.......x..."}, {"clap", "....x.......x..."},
      {"open", "..x...x...x...x."}};
  // The lone snare on step 8, the third beat, halves the felt pulse while the tempo stays at 132.
  const std::map<std::string, std::string> bridgeDrums = {
      {"kick", "x..............."}, {"snare", "........x......."}, {"hat", "x.x.x.x.x.x.x.x."}};
  b.Drums(0, 2, {{"kick", "x...x...x...x..."}, {"hat", "x.x.x.x.x.x.x.x."}});
  b.Drums(2, 8, verseDrums);
  b.Drums(10, 8, chorusDrums);
  b.Drums(18, 8, {{"kick", "x..x..x.x..x..x."}, {"snare", "....x.......x..."}, {"hat", "xxxxxxxxxxxxxxxx"}});
  b.Drums(26, 8, verseDrums);
  b.Drums(34, 8, chorusDrums);
  // Seven bars rather than eight, because Drums adds strokes without replacing any and bar 49
  // belongs to the tom fill.
  b.Drums(42, 7, bridgeDrums);
  b.Drums(49, 1, {{"kick", "x..............."}, {"tomhi", "........x.x.x.x."}, {"tomlo", "............xxxx"}});
  b.Drums(50, 8, chorusDrums);
  b.Drums(58, 1, {{"kick", "x..............."}});
  for (int bar : {2, 10, 14, 18, 22, 26, 34, 38, 42, 50, 54, 58}) b.Hit(bar * 4.0, DrumKind::Crash);

  const std::string loop = "Am:4 F:4 G:4 Em:4 ";
  b.Chords(0, "Am:4 G:4", 4);
  b.BassRoots(0, "Am:4 G:4", "x.x.x.x.", 2);
  // The loop lasts 16 beats, so the bar advances by four. Fourteen passes fill bars 2 to 57 and
  // meet the ending at beat 232.
  for (int bar = 2; bar < 58; bar += 4) {
    b.Chords(bar * 4.0, loop, 4);
    b.BassRoots(bar * 4.0, loop, bar >= 42 && bar < 50 ? "x...x..." : "xOxOxOxO", 2);
  }
  b.Chords(232, "Am:8", 4);
  // A chord of eight beats would wrap the pattern and strike again at beat 236, under the ringing
  // pad.
  b.BassRoots(232, "Am:4", "x.......", 2);

  // The verse adds up to 32 beats, so from beat 8 it ends at 40, where the chorus begins. An edit
  // must keep that sum, or the tune overlaps or leaves a gap.
  const std::string verse = "[A4:.5 C5:.5 E5] [G5:.5 E5:.5 C5] [F4:.5 A4:.5 C5] A4:.5 C5:.5 F5 "
                            "[G4:.5 B4:.5 D5] [F5:.5 D5:.5 B4] E5:1.5 D5:.5 [B4:.5 G4:.5 E4] "
                            "[A4:.5 C5:.5 E5] [G5:.5 E5:.5 C5] [F4:.5 A4:.5 C5] A4:.5 C5:.5 F5 "
                            "[G4:.5 B4:.5 D5] [F5:.5 D5:.5 B4] E5:2_ r:2 ";
  const std::string chorus = "E5 A5:.5 G5:.5 E5 C5 F5 A5:.5 G5:.5 F5 C5 [D5 E5 G5] B5 [B5 G5 E5] r "
                             "E5 A5:.5 G5:.5 E5 C5 F5 A5:.5 G5:.5 F5 A5 [G5:.5 F5:.5 E5:.5 D5:.5] [E5 D5] E5:3_ r ";
  const std::string sweeps = "[A4:.25 C5:.25 E5:.25 A5:.25] [G5:.25 E5:.25 C5:.25 A4:.25] C5 E5 "
                             "[F4:.25 A4:.25 C5:.25 F5:.25] [E5:.25 C5:.25 A4:.25 F4:.25] A4 C5 "
                             "[G4:.25 B4:.25 D5:.25 G5:.25] [F5:.25 D5:.25 B4:.25 G4:.25] B4 D5 "
                             "[E4:.25 G4:.25 B4:.25 E5:.25] [G5:.25 E5:.25 B4:.25 G4:.25] E4:2 ";
  const std::string bridge = "[A4 C5 E5] A5 F5:3_ r [G4 B4 D5] G5 E5:3_ r "
                             "[A4 C5 E5] A5 C6:3_ r [G5 F5 D5] B4 E5:2_ [E5 G5] ";
  b.Lead(8, verse);
  b.Accent(24, NoteAttribute::Redoblante);
  b.Lead(40, chorus);
  b.StarPhrase(40, 48);
  // One pass of the sweeps is 16 beats; two fill the eight bars up to beat 104.
  b.Lead(72, sweeps + sweeps);
  b.Accent(72, NoteAttribute::Explotion);
  b.Lead(104, verse);
  b.Lead(136, chorus);
  b.Accent(152, NoteAttribute::Redoblante);
  b.Lead(168, bridge);
  b.Lead(200, chorus);
  b.Accent(200, NoteAttribute::Explotion);
  // The slide takes three beats and the A5 the last five, ending on beat 240. Having no "_", the
  // A5 is charted as a tap although it sounds long.
  b.Lead(232, "[E5 C5 A4] !A5:5");
  return s;
}

}  // namespace Kovo::Tools::Book
