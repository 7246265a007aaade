/*
 * Looks up a song by its code and composes its score afresh on each request. Three songs are
 * written here and the rest come from functions in the Book namespace. A song sets its header
 * fields, then lays drums, harmony and lead over one another through a builder that writes into
 * the same score. Sections start at fixed beats, so the note lengths in a phrase have to add up to
 * the distance to the next section. The code list and the lookup are separate, so a new song has
 * to be added to both.
 */
#include "tools/song_synth/song_book.h"

#include "tools/song_synth/book_songs.h"
#include "tools/song_synth/score_builder.h"

namespace Kovo::Tools {

namespace {

// Bars of drums and crashes, by section.
void Crashes(ScoreBuilder& b, const SongScore& score, std::initializer_list<int> bars) {
  // The default full velocity passes the charter's threshold, so these crashes also become stage
  // cues.
  for (int bar : bars) b.Hit(bar * score.beatsPerBar, DrumKind::Crash);
}

// 80 beats per minute in C major; one note every two beats at first, never two strings at once, each kind
// of note introduced on its own before the last bars mix them.
SongScore TutorialSong() {
  // Every lead note in this song names its string with "@", so the charter's contour folding never
  // decides where a beginner's note falls.
  SongScore s;
  s.code = "Tutorial_Song";
  s.name = "First Steps";
  s.style = "Pop";
  s.dateCreated = "2024-05-01T10:00:00Z";
  s.bpm = 80;
  s.lengthBeats = 24 * 4;
  // Without this flag the charter would double downbeat notes onto a second string for Legend,
  // breaking the rule of one string at a time.
  s.sameChartEverywhere = true;
  ScoreBuilder b(s);
  b.Drums(0, 1, {{"hat", "x...x...x...x..."}, {"kick", "x..............."}});
  b.Drums(1, 22, {{"kick", "x.......x......."}, {"snare", "....x.......x..."}, {"hat", "x.o.x.o.x.o.x.o."}});
  b.Drums(23, 1, {{"kick", "x..............."}});
  // The crashes announce the lessons: bar 9 is beat 36, where the holds begin, then 13 the chains,
  // 17 the star notes, 19 the mixed part and 23 the last note.
  Crashes(b, s, {1, 9, 13, 17, 19, 23});
  // F leads into the loop; from bar 1 the loop C G Am F, ending on C.
  b.Chords(0, "F:4", 4);
  b.BassRoots(0, "F:4", "x...x...", 2);
  // Five passes of four bars run from bar 1 to bar 20, so the closing chords take over at beat 84.
  for (int bar = 1; bar < 21; bar += 4) {
    b.Chords(bar * 4.0, "C:4 G:4 Am:4 F:4", 4);
    b.BassRoots(bar * 4.0, "C:4 G:4 Am:4 F:4", "x.x.x.x.", 2);
  }
  b.Chords(84, "C:4 G:4 C:4", 4);
  b.BassRoots(84, "C:4 G:4", "x.x.x.x.", 2);
  b.BassRoots(92, "C:4", "x.......", 2);
  // Taps: one string at a time, then walking across the strings.
  b.Lead(4, "E4:2@1 E4:2@1 D4:2@0 D4:2@0 A4:2@2 A4:2@2 C4:2@0 A4:2@2");
  // Fourteen quarter notes and a final half note make 16 beats, reaching the holds at beat 36.
  b.Lead(20, "C4@0 E4@1 G4@2 E4@1 B3@0 D4@1 G4@2 D4@1 A3@0 C4@1 E4@2 C4@1 A3@0 C4@1 F4:2@2");
  // Holds.
  b.Lead(36, "E4:3_@1 r D4:3_@0 r A4:3_@2 r F4:3_@1 r");
  // Chains: press the first note, then slide onto the next strings.
  b.Lead(52, "[C4@0 E4@1 G4@2] r [G4@2 D4@1 B3@0] r [A3@0 C4@1 E4@2] r [C4@1 F4@2 C4@1] r");
  // Star notes: hitting them all starts the special mode for the bars that follow.
  b.Lead(68, "G4:2@2 E4:2@1 D4:2@0 G4:2@2");
  // The span matches the four half-note taps above exactly, so neither the chains before it nor
  // the mixed part after it belong to the phrase.
  b.StarPhrase(68, 76);
  // Everything together.
  b.Lead(76, "C4@0 E4@1 A4@2 r F4:3_@1 r [C4@0 E4@1 G4@2] r G4@2 D4@1 B3@0 r !E4:4@1");
  // The builder keeps only a reference to s and writes straight into it, so s is complete here
  // without a finishing call.
  return s;
}

// 100 beats per minute in A minor: verse, chorus, a solo of quick slides, chorus again.
SongScore SunsetDrive() {
  SongScore s;
  s.code = "Sunset_Drive";
  s.name = "Sunset Drive";
  s.style = "Pop Rock";
  s.dateCreated = "2024-05-02T10:00:00Z";
  s.bpm = 100;
  s.lengthBeats = 31 * 4;
  ScoreBuilder b(s);
  b.Drums(0, 2, {{"kick", "x.......x......."}, {"hat", "x.x.x.x.x.x.x.x."}});
  // Adds a snare pickup to the groove already laid over bar 1; its kick and hat go on underneath.
  b.Drums(1, 1, {{"snare", "............x.xx"}});
  b.Drums(2, 8, {{"kick", "x.....x.x......."}, {"snare", "....x.......x..."}, {"hat", "x.x.x.x.x.x.x.x."}});
  b.Drums(10, 8, {{"kick", "x.....x.x.x....."}, {"snare", "....x.......x..."}, {"hat", "x...x...x...x..."},
                  {"open", "..x...x...x...x."}});
  b.Drums(18, 4, {{"kick", "x.x...x.x.x...x."}, {"snare", "....x.......x..."}, {"hat", "xoxoxoxoxoxoxoxo"}});
  b.Drums(22, 8, {{"kick", "x.....x.x.x....."}, {"snare", "....x.......x..."}, {"hat", "x...x...x...x..."},
                  {"open", "..x...x...x...x."}});
  b.Drums(29, 1, {{"snare", "........x.x.xxxx"}});
  b.Drums(30, 1, {{"kick", "x..............."}});
  Crashes(b, s, {2, 6, 10, 14, 18, 22, 26, 30});
  b.Chords(0, "C:4 G:4", 4);
  b.BassRoots(0, "C:4 G:4", "x...x...", 2);
  for (int bar = 2; bar < 30; bar += 4) {
    // The bass pattern follows the section where a pass starts: bars 2 and 6 take the verse
    // figure, bar 18 the solo's octaves, and bars 10, 14, 22 and 26 the chorus figure. Section
    // borders must therefore stay on the loop's four-bar grid.
    const char* pattern = bar < 10 ? "x.xOx.xO" : bar >= 18 && bar < 22 ? "xOxOxOxO" : "xxxOxxxO";
    b.Chords(bar * 4.0, "Am:4 F:4 C:4 G:4", 4);
    b.BassRoots(bar * 4.0, "Am:4 F:4 C:4 G:4", pattern, 2);
  }
  b.Chords(120, "Am:4", 4);
  b.BassRoots(120, "Am:4", "x.......", 2);

  b.Lead(8, "E4 A4 C5 B4 A4:1.5 G4:.5 F4 A4 G4 E4 G4 C5 B4:3_ r "
            "E4:.5 E4:.5 A4 C5 E5 D5 C5 A4 F4 [G4:.5 A4:.5 B4:.5 C5:.5] D5 E5 D5:2_ B4 G4");
  // The verse's high points flash the right light.
  b.Accent(10, NoteAttribute::Redoblante);
  // Beat 26 is the C5 two beats into the second phrase, sixteen beats after the C5 marked at beat
  // 10. Accents are tied to a beat and not to a note, so changing the rhythm before it means
  // moving this number.
  b.Accent(26, NoteAttribute::Redoblante);
  // This text is only 28 beats long. Each use adds its own four-beat ending to complete eight
  // bars: from beat 40 the first reaches the solo at 72, and from 88 the second reaches the last
  // note at 120.
  const char* chorus = "C5:.5 C5:.5 E5 D5:.5 C5:.5 A4 C5 A4:.5 C5:.5 F5:2_ E5:.5 D5:.5 C5:.5 D5:.5 E5 G5 D5:3_ r "
                       "C5:.5 C5:.5 E5 D5:.5 C5:.5 A4 C5 A4:.5 C5:.5 F5 E5 "
                       "[E5:.5 D5:.5 C5:.5 B4:.5] [C5:.5 D5:.5 E5:.5 G5:.5] ";
  // The conversion to std::string is needed because two character pointers can't be added.
  b.Lead(40, std::string(chorus) + "B4 D5 G5:2_");
  b.StarPhrase(40, 48);
  // Four bars, 16 beats, lead back to the chorus at beat 88. The bracketed sixteenths become
  // chains, while the plain eighths near the end stay separate taps.
  b.Lead(72, "[A4:.25 B4:.25 C5:.25 D5:.25] E5 [E5:.25 D5:.25 C5:.25 B4:.25] A4 "
             "[F4:.25 G4:.25 A4:.25 C5:.25] F5:1.5 E5:.5 D5 "
             "[G4:.25 A4:.25 B4:.25 C5:.25] [D5:.25 E5:.25 F5:.25 G5:.25] E5 C5 "
             "D5:.5 B4:.5 G4:.5 B4:.5 D5:2_");
  b.Lead(88, std::string(chorus) + "G4 B4 D5:2_");
  b.Accent(88, NoteAttribute::Explotion);
  b.Lead(120, "!A4:4");
  return s;
}

// 120 beats per minute in E minor: a driving verse, a chorus, a fast solo, the chorus again.
SongScore NeonRunner() {
  SongScore s;
  s.code = "Neon_Runner";
  s.name = "Neon Runner";
  s.style = "Synth Rock";
  s.dateCreated = "2024-05-03T10:00:00Z";
  s.bpm = 120;
  s.lengthBeats = 35 * 4;
  ScoreBuilder b(s);
  b.Drums(0, 2, {{"kick", "x...x...x...x..."}, {"open", "..x...x...x...x."}});
  b.Drums(2, 8, {{"kick", "x...x...x...x..."}, {"snare", "....x.......x..."}, {"hat", "xoxoxoxoxoxoxoxo"}});
  b.Drums(10, 8, {{"kick", "x...x...x...x..."}, {"snare", "....x.......x..."}, {"open", "..x...x...x...x."}});
  b.Drums(18, 8, {{"kick", "x..x..x.x..x..x."}, {"snare", "....x.......x..x"}, {"hat", "xoooxoooxoooxooo"}});
  b.Drums(26, 8, {{"kick", "x...x...x...x..."}, {"snare", "....x.......x..."}, {"open", "..x...x...x...x."}});
  // The fill is laid over the chorus groove in bar 33, so the kick and open hat carry on through
  // the snare roll.
  b.Drums(33, 1, {{"snare", "........xxxxxxxx"}});
  b.Drums(34, 1, {{"kick", "x..............."}});
  Crashes(b, s, {2, 10, 14, 18, 22, 26, 30, 34});
  b.Chords(0, "C:4 D:4", 3);
  b.BassRoots(0, "C:4 D:4", "x.x.x.x.", 2);
  for (int bar = 2; bar < 34; bar += 4) {
    // Bars 18 to 25 are the solo, which gets the octave bass; both choruses keep repeated roots.
    const char* pattern = bar < 10 ? "xOx.xOx." : bar >= 18 && bar < 26 ? "xOxOxOxO" : "xxxxxxxx";
    b.Chords(bar * 4.0, "Em:4 C:4 G:4 D:4", 3);
    b.BassRoots(bar * 4.0, "Em:4 C:4 G:4 D:4", pattern, 2);
  }
  b.Chords(136, "Em:4", 3);
  b.BassRoots(136, "Em:4", "x.......", 2);

  b.Lead(8, "B4:.5 B4:.5 E5:.5 B4:.5 D5 B4 C5:.5 C5:.5 E5:.5 C5:.5 G5 E5 D5:.5 D5:.5 G5:.5 D5:.5 B4 G4 A4:3_ F#4 "
            "B4:.5 B4:.5 E5:.5 B4:.5 D5:.5 E5:.5 F#5 G5 E5 C5 E5 [D5:.5 E5:.5 F#5:.5 G5:.5] F#5 D5 A4:3_ r");
  b.Accent(10, NoteAttribute::Redoblante);
  b.Accent(26, NoteAttribute::Redoblante);
  // Unlike the chorus of the song above, this one is a full 32 beats, so it is played unchanged at
  // beats 40 and 104.
  const char* chorus = "G5 F#5:.5 E5:.5 B4 E5 G5 F#5:.5 E5:.5 C5 E5 D5:.5 E5:.5 F#5:.5 G5:.5 B5 A5 F#5:3_ r "
                       "G5 F#5:.5 E5:.5 B4 E5 G5 F#5:.5 E5:.5 C5 E5 "
                       "[B5:.25 A5:.25 G5:.25 F#5:.25] [G5:.25 F#5:.25 E5:.25 D5:.25] B4 D5 D5:2_ F#5:2";
  b.Lead(40, chorus);
  b.StarPhrase(40, 48);
  // The solo fills 32 beats up to the chorus at 104. The sixteenths "B4 E5 G5 B5" in its second
  // half have no brackets, so they are charted as four quick taps, an eighth of a second apart,
  // and not as a chain.
  b.Lead(72, "[E5:.25 F#5:.25 G5:.25 A5:.25] B5 [A5:.25 G5:.25 F#5:.25 E5:.25] D5 E5:.5 G5:.5 C5:.5 E5:.5 G5:2_ "
             "[D5:.25 E5:.25 F#5:.25 G5:.25] [A5:.25 B5:.25 A5:.25 G5:.25] F#5 D5 A5:3_ r "
             "B4:.25 E5:.25 G5:.25 B5:.25 A5:.5 G5:.5 F#5:.5 E5:.5 B4 C5:.5 E5:.5 G5:.5 E5:.5 G5 E5 "
             "[G4:.5 B4:.5 D5:.5 G5:.5] [F#5:.5 D5:.5 B4:.5 G4:.5] A4:2_ D5:2");
  b.Lead(104, chorus);
  b.Accent(104, NoteAttribute::Explotion);
  // The "!" raises the note's velocity to full and also adds an Explotion cue at beat 136, so no
  // separate Accent call is needed.
  b.Lead(136, "!E5:4");
  return s;
}

}  // namespace

// The spelling has to match the comparisons in Get and the code each score carries.
std::vector<std::string> SongBook::Codes() {
  return {"Tutorial_Song", "Sunset_Drive", "Neon_Runner", "Lantern_Bay", "Redline",
          "Glasswing",     "Quicksilver",  "Rusty_Boots"};
}

// The match is exact, including case and underscores; an unknown code gives an empty result and
// does not throw. Text errors in a song surface here as std::invalid_argument, since the score is
// built during the call.
std::optional<SongScore> SongBook::Get(const std::string& code) {
  if (code == "Tutorial_Song") return TutorialSong();
  if (code == "Sunset_Drive") return SunsetDrive();
  if (code == "Neon_Runner") return NeonRunner();
  if (code == "Lantern_Bay") return Book::LanternBay();
  if (code == "Redline") return Book::Redline();
  if (code == "Glasswing") return Book::Glasswing();
  if (code == "Quicksilver") return Book::Quicksilver();
  if (code == "Rusty_Boots") return Book::RustyBoots();
  return std::nullopt;
}

}  // namespace Kovo::Tools
