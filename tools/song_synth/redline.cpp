// "Redline": the fastest and densest song of the set, for experts. An eighth-note riff at 180 beats per minute,
// a verse, a chorus of sliding climbs, and a solo of sixteenth-note runs over a double kick.
#include <string>

#include "tools/song_synth/book_songs.h"
#include "tools/song_synth/score_builder.h"

namespace Kovo::Tools::Book {

SongScore Redline() {
  SongScore s;
  s.code = "Redline";
  s.name = "Redline";
  s.style = "Speed Metal";
  s.dateCreated = "2024-06-02T10:00:00Z";
  s.bpm = 180;
  // The form ends with bar 71, so the score is 288 beats long; the closing chord at beat 280 lasts
  // exactly to that point.
  s.lengthBeats = 72 * 4;
  ScoreBuilder b(s);

  // Form: intro (bars 0-1), riff (2-9), verse (10-17), chorus (18-25), riff (26-29), solo (30-37),
  // verse (38-45), chorus (46-53), chorus (54-61), riff (62-69), the last hit (70-71).
  const std::map<std::string, std::string> riffDrums = {
      {"kick", "x.x.x.x.x.x.x.x."}, {"snare", "....x.......x..."}, {"hat", "x.x.x.x.x.x.x.x."}};
  const std::map<std::string, std::string> verseDrums = {
      {"kick", "x...x.x.x...x.x."}, {"snare", "....x.......x..."}, {"hat", "x.x.x.x.x.x.x.x."}};
  // Sixteen kicks a bar at this tempo are twelve strokes a second. The charter turns only downbeat
  // kicks into stage cues, so the lights don't follow the rest.
  const std::map<std::string, std::string> chorusDrums = {
      {"kick", "xxxxxxxxxxxxxxxx"}, {"snare", "....x.......x..."}, {"ride", "x.x.x.x.x.x.x.x."}};
  b.Drums(0, 2, {{"kick", "x...x...x...x..."}, {"hat", "x.x.x.x.x.x.x.x."}});
  // These toms are added over bar 1 of the groove above, whose kick and hat keep sounding beneath
  // the fill. Bar 69 is layered the same way.
  b.Drums(1, 1, {{"tomhi", "........xxxx...."}, {"tomlo", "............xxxx"}});
  b.Drums(2, 8, riffDrums);
  b.Drums(10, 8, verseDrums);
  b.Drums(18, 8, chorusDrums);
  b.Drums(26, 4, riffDrums);
  b.Drums(30, 8, chorusDrums);
  b.Drums(38, 8, verseDrums);
  // Sixteen bars cover both closing choruses, matching the doubled chorus in the lead from beat
  // 184.
  b.Drums(46, 16, chorusDrums);
  b.Drums(62, 8, riffDrums);
  b.Drums(69, 1, {{"tomhi", "........xxxx...."}, {"tomlo", "............xxxx"}});
  b.Drums(70, 1, {{"kick", "x..............."}});
  for (int bar : {2, 10, 18, 22, 26, 30, 34, 38, 46, 50, 54, 58, 62, 70}) b.Hit(bar * 4.0, DrumKind::Crash);

  const std::string loop = "Em:4 C:4 D:4 Bm:4 ";
  b.Chords(0, "Em:8", 3);
  b.BassRoots(0, "Em:8", "xxxxxxxx", 2);
  for (int bar = 2; bar < 70; bar += 4) {
    b.Chords(bar * 4.0, loop, 3);
    // The octave bass runs through bars 18 to 37: the first chorus, the short riff and the solo.
    // The later choruses, at bars 46 and 54, keep straight eighths.
    b.BassRoots(bar * 4.0, loop, bar >= 18 && bar < 38 ? "xOxOxOxO" : "xxxxxxxx", 2);
  }
  b.Chords(280, "Em:8", 3);
  b.BassRoots(280, "Em:4", "x.......", 2);

  // The riff is 16 beats, so it is doubled for the eight-bar sections and played once at beat 104.
  // Its trailing space matters: without it, joining two copies would fuse "F#4" and "E4:.5" into
  // one token that Pitch rejects.
  const std::string riff = "E4:.5 E4:.5 G4:.5 E4:.5 A4:.5 E4:.5 B4:.5 A4:.5 "
                           "C5:.5 B4:.5 G4:.5 E4:.5 C5:.5 B4:.5 G4:.5 A4:.5 "
                           "D5:.5 A4:.5 F#4:.5 A4:.5 D5:.5 E5:.5 F#5:.5 D5:.5 "
                           "B4:.5 F#4:.5 B4:.5 D5:.5 [F#5:.25 E5:.25 D5:.25 B4:.25] F#4 ";
  const std::string verse = "B4 E5 G5:.5 F#5:.5 E5 C5 E5 G5:.5 A5:.5 G5 F#5 D5 A4:.5 D5:.5 F#5 B5:2_ A5:.5 G5:.5 F#5 "
                            "B4 E5 G5:.5 F#5:.5 E5 C5 E5 G5:.5 A5:.5 B5 A5:.5 G5:.5 F#5:.5 E5:.5 D5 A4 "
                            "[B4 D5 F#5] B5 ";
  const std::string chorus = "G5 F#5 E5 B4 [C5 D5 E5] G5 A5:.5 G5:.5 F#5 D5 A4 [B4 D5 F#5] B5 "
                             "G5 F#5 E5 B4 [C5 D5 E5] G5 A5:.5 B5:.5 A5:.5 F#5:.5 D5 A4 F#5:4_ ";
  // One pass is 16 beats, a bar for each chord of the loop, so a change to the loop's harmony
  // needs matching changes here.
  const std::string solo = "[E5:.25 F#5:.25 G5:.25 B5:.25] E5:.5 B4:.5 [G5:.25 F#5:.25 E5:.25 B4:.25] G4 "
                           "[C5:.25 D5:.25 E5:.25 G5:.25] C5:.5 G4:.5 [E5:.25 D5:.25 C5:.25 G4:.25] E4 "
                           "[D5:.25 E5:.25 F#5:.25 A5:.25] D5:.5 A4:.5 [F#5:.25 E5:.25 D5:.25 A4:.25] F#4 "
                           "B4:.5 D5:.5 F#5:.5 B5:.5 A5:.5 F#5:.5 D5:.5 B4:.5 ";
  b.Lead(8, riff + riff);
  b.Accent(8, NoteAttribute::Explotion);
  b.Lead(40, verse);
  b.Accent(56, NoteAttribute::Redoblante);
  b.Lead(72, chorus);
  b.StarPhrase(72, 80);
  b.Lead(104, riff);
  b.Lead(120, solo + solo);
  b.Accent(136, NoteAttribute::Redoblante);
  b.Lead(152, verse);
  b.Lead(184, chorus + chorus);
  // Beat 216 is where the second of the two joined choruses starts: 184 plus 32.
  b.Accent(216, NoteAttribute::Explotion);
  b.Lead(248, riff + riff);
  b.Lead(280, "!E5:4");
  return s;
}

}  // namespace Kovo::Tools::Book
