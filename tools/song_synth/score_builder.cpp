/*
 * Turns short text notations into timed events appended to one score that the caller owns. Melody
 * and bass text is split into tokens and read by a shared parser, while chord text becomes roots
 * and qualities that feed both the pad and the bass roots. Positions are absolute beats, and the
 * tuned parts return the beat where they end so that calls can be chained. Nothing is sorted or
 * replaced, so overlapping calls layer. Malformed text throws, and events appended before the
 * error stay in the score.
 */
#include "tools/song_synth/score_builder.h"

#include <cctype>
#include <stdexcept>

namespace Kovo::Tools {

namespace {

// Brackets become tokens of their own even when they touch a note: "[A4:.25 B4]" gives "[",
// "A4:.25", "B4" and "]".
std::vector<std::string> Tokens(const std::string& text) {
  std::vector<std::string> tokens;
  std::string token;
  for (char c : text) {
    // The cast matters because isspace is undefined for negative char values other than EOF.
    if (std::isspace(static_cast<unsigned char>(c))) {
      if (!token.empty()) tokens.push_back(token);
      token.clear();
    } else if (c == '[' || c == ']') {
      if (!token.empty()) tokens.push_back(token);
      token.clear();
      tokens.emplace_back(1, c);
    } else {
      token += c;
    }
  }
  if (!token.empty()) tokens.push_back(token);
  return tokens;
}

// An empty text counts as one beat, so "C5" and "C5:" mean the same.
double Length(const std::string& token, const std::string& text) {
  if (text.empty()) return 1.0;
  try {
    size_t used = 0;
    const double length = std::stod(text, &used);
    // Comparing the used count rejects trailing text such as "2x", which stod alone would read as
    // 2. The handler below rewords this error and stod's own, so callers see one message with the
    // whole token.
    if (used != text.size() || length <= 0) throw std::invalid_argument(token);
    return length;
  } catch (const std::exception&) {
    throw std::invalid_argument("bad length in \"" + token + "\"");
  }
}

// Semitones above C, since octave numbers change at C and not at A.
constexpr int kSemitones[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G

}  // namespace

ScoreBuilder::ScoreBuilder(SongScore& score) : _score(score) {}

// "F#3" gives 5 + 1 for the sharp and (3 + 1) * 12 for the octave, so 54. A flat may cross the
// octave: "Cb4" is 59, the key of B3.
int ScoreBuilder::Pitch(const std::string& name) {
  if (name.size() < 2) throw std::invalid_argument("bad pitch \"" + name + "\"");
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  if (letter < 'A' || letter > 'G') throw std::invalid_argument("bad pitch \"" + name + "\"");
  int semitone = kSemitones[letter - 'A'];
  size_t at = 1;
  if (name[at] == '#') semitone += 1, ++at;
  else if (name[at] == 'b') semitone -= 1, ++at;
  // The length test comes first, so "C#" is refused before its missing octave digit is read.
  // Octaves have one digit.
  if (at + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[at])))
    throw std::invalid_argument("bad pitch \"" + name + "\"");
  return (name[at] - '0' + 1) * 12 + semitone;
}

// Marks are peeled from the outside in: prefixes, then "@n", then "_", then the length. "F4:3_@1"
// loses "@1" for string 1, then "_" for a hold, leaving "F4:3", key 65 for three beats. Taking "_"
// before "@n" would miss the hold.
double ScoreBuilder::Notes(double beat, const std::string& notes, bool lead) {
  int slide = -1;
  for (const std::string& raw : Tokens(notes)) {
    if (raw == "[") {
      if (!lead || slide >= 0) throw std::invalid_argument("unexpected \"[\"");
      // The counter belongs to the builder, not the call, so slides from separate Lead calls never
      // share a number; the charter would join those that did into one chain.
      slide = _nextSlide++;
      continue;
    }
    if (raw == "]") {
      if (slide < 0) throw std::invalid_argument("unexpected \"]\"");
      slide = -1;
      continue;
    }
    std::string token = raw;
    bool charted = true;
    bool accent = false;
    while (!token.empty() && (token[0] == '~' || token[0] == '!')) {
      if (token[0] == '~') charted = false;
      else accent = true;
      token.erase(0, 1);
    }
    int lane = -1;
    const size_t atSign = token.find('@');
    if (atSign != std::string::npos) {
      const std::string laneText = token.substr(atSign + 1);
      if (laneText.size() != 1 || laneText[0] < '0' || laneText[0] > '2') throw std::invalid_argument("bad string in \"" + raw + "\"");
      lane = laneText[0] - '0';
      token.erase(atSign);
    }
    bool held = false;
    if (!token.empty() && token.back() == '_') {
      held = true;
      token.pop_back();
    }
    const size_t colon = token.find(':');
    const std::string pitchText = token.substr(0, colon);
    const double length = Length(raw, colon == std::string::npos ? std::string() : token.substr(colon + 1));
    // A rest only moves the beat, also inside a slide, and any accent mark on it is dropped.
    if (pitchText == "r") {
      beat += length;
      continue;
    }
    const int pitch = Pitch(pitchText);
    if (lead) {
      if (held && slide >= 0) throw std::invalid_argument("a slide note cannot be held: \"" + raw + "\"");
      // A lane of -1 leaves the string to the charter, and a slide of -1 means the note is in no
      // chain.
      _score.lead.push_back({beat, length, pitch, accent ? 1.0f : 0.85f, lane, slide, held, charted});
      if (accent) Accent(beat, NoteAttribute::Explotion);
    } else {
      // Bass notes keep only the accent's loudness; string, hold and chart marks are read but not
      // stored.
      _score.bass.push_back({beat, length, pitch, accent ? 1.0f : 0.85f});
    }
    beat += length;
  }
  if (slide >= 0) throw std::invalid_argument("a slide is not closed with \"]\"");
  return beat;
}

double ScoreBuilder::Lead(double beat, const std::string& notes) { return Notes(beat, notes, true); }

double ScoreBuilder::Bass(double beat, const std::string& notes) { return Notes(beat, notes, false); }

std::vector<ScoreBuilder::Chord> ScoreBuilder::ParseChords(const std::string& chords) {
  std::vector<Chord> parsed;
  for (const std::string& token : Tokens(chords)) {
    const size_t colon = token.find(':');
    std::string name = token.substr(0, colon);
    Chord chord{};
    chord.length = Length(token, colon == std::string::npos ? std::string() : token.substr(colon + 1));
    if (name.empty()) throw std::invalid_argument("bad chord \"" + token + "\"");
    // Suffixes come off from the end, so "7" must go before "m": "Am7" becomes "Am", then "A".
    if (name.back() == '7') chord.seventh = true, name.pop_back();
    if (name.size() > 1 && name.back() == 'm') chord.minor = true, name.pop_back();
    // The added "0" satisfies Pitch, which needs an octave, and the remainder removes it again:
    // "Bb0" is 22, leaving 10.
    chord.root = Pitch(name + "0") % 12;
    parsed.push_back(chord);
  }
  return parsed;
}

double ScoreBuilder::Chords(double beat, const std::string& chords, int octave) {
  for (const Chord& chord : ParseChords(chords)) {
    const int root = (octave + 1) * 12 + chord.root;
    std::vector<int> pitches = {root, root + (chord.minor ? 3 : 4), root + 7};
    if (chord.seventh) pitches.push_back(root + 10);
    for (int pitch : pitches) _score.pad.push_back({beat, chord.length, pitch, 0.6f});
    beat += chord.length;
  }
  return beat;
}

double ScoreBuilder::BassRoots(double beat, const std::string& chords, const std::string& pattern, int octave) {
  for (const Chord& chord : ParseChords(chords)) {
    const int root = (octave + 1) * 12 + chord.root;
    for (double step = 0; step < chord.length - 1e-9; step += 0.5) {
      // Steps count from the chord's start, so the pattern restarts at each chord and wraps within
      // a long one. An empty pattern strikes every eighth.
      const char mark = pattern.empty() ? 'x' : pattern[static_cast<size_t>(step * 2) % pattern.size()];
      if (mark == '.') continue;
      // "O" strikes the root an octave up, which keeps a root line moving.
      const bool octaveUp = mark == 'O';
      // Marks aren't validated here: one other than "x", "O" or "." plays as a soft stroke. The
      // 0.45 length leaves a small gap before the next eighth.
      _score.bass.push_back({beat + step, 0.45, root + (octaveUp ? 12 : 0), mark == 'x' || mark == 'O' ? 0.9f : 0.6f});
    }
    beat += chord.length;
  }
  return beat;
}

// The score's beatsPerBar must be set before this call, as it places the bars. In 4/4, step 4 of
// bar 2 lands on beat 9. Steps beyond the bar's length would run into the next bar.
void ScoreBuilder::Drums(int firstBar, int bars, const std::map<std::string, std::string>& pattern) {
  static const std::map<std::string, DrumKind> kPieces = {{"kick", DrumKind::Kick}, {"snare", DrumKind::Snare},
                                                          {"hat", DrumKind::HatClosed}, {"open", DrumKind::HatOpen},
                                                          {"crash", DrumKind::Crash}, {"ride", DrumKind::Ride},
                                                          {"clap", DrumKind::Clap}, {"tomhi", DrumKind::TomHigh},
                                                          {"tomlo", DrumKind::TomLow}};
  for (const auto& [piece, steps] : pattern) {
    const auto kind = kPieces.find(piece);
    if (kind == kPieces.end()) throw std::invalid_argument("unknown drum \"" + piece + "\"");
    for (int bar = firstBar; bar < firstBar + bars; ++bar) {
      for (size_t step = 0; step < steps.size(); ++step) {
        if (steps[step] == '.') continue;
        if (steps[step] != 'x' && steps[step] != 'o') throw std::invalid_argument("bad drum step in \"" + steps + "\"");
        // A soft stroke's 0.55 is below the 0.9 the charter asks for, so it sounds without making
        // a stage cue.
        Hit(bar * _score.beatsPerBar + static_cast<double>(step) * 0.25, kind->second, steps[step] == 'x' ? 1.0f : 0.55f);
      }
    }
  }
}

void ScoreBuilder::Hit(double beat, DrumKind kind, float velocity) { _score.drums.push_back({beat, kind, velocity}); }

void ScoreBuilder::StarPhrase(double fromBeat, double toBeat) { _score.starPhrases.emplace_back(fromBeat, toBeat); }

void ScoreBuilder::Accent(double beat, NoteAttribute attribute) { _score.accents.push_back({beat, attribute}); }

}  // namespace Kovo::Tools
