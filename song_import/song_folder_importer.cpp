/*
 * Turns a folder with notes.mid, song.ogg and optional guitar.ogg and song.ini into a checked
 * chart and a catalogue record, and writes them with a mixed clip when an output folder is set.
 * Import runs in one line: names, MIDI chart, audio length, delay, chart pipeline, validation,
 * record, files. Each step that fails returns at once through one local helper, and disk output
 * comes last. The stored names of the import problems are here too, and the folder cache uses them
 * both ways.
 */
#include "song_import/song_folder_importer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "platform/core/file_util.h"
#include "song_import/audio_mixer.h"
#include "song_import/chart_validator.h"
#include "song_import/chart_writer.h"
#include "song_import/midi_chart_reader.h"
#include "song_import/ogg_reader.h"
#include "song_import/song_code.h"
#include "song_import/song_ini.h"
#include "song_import/text_encoding.h"

namespace Kovo::Tools {

namespace fs = std::filesystem;

namespace {

// The last note ends this long before the audio does: the game ends the song 0.1 s before the clip's end.
constexpr double kTailSeconds = 0.5;
// A song's delay moves its notes by at most a minute either way.
constexpr NumberRange kDelayRange{-60000, 60000, "milliseconds"};

// The serial depends on the code alone, so importing a song again gives its stream the same
// number. The mask clears the top bit, which keeps the int from being negative.
int SerialFor(const std::string& code) {
  unsigned hash = 2166136261u;
  for (unsigned char c : code) hash = (hash ^ c) * 16777619u;
  return static_cast<int>(hash & 0x7FFFFFFF);
}

// The file's modification time in UTC. A time that cannot be read gives a fixed date, so it does
// not stop the import.
std::string FileDate(const fs::path& path) {
  std::error_code ec;
  const auto written = fs::last_write_time(path, ec);
  if (ec) return "2024-01-01T00:00:00Z";
  // The file clock's epoch is up to the implementation, so the time is converted to the system
  // clock before it becomes a calendar date.
  const auto system = std::chrono::file_clock::to_sys(written);
  const std::time_t seconds = std::chrono::system_clock::to_time_t(std::chrono::time_point_cast<std::chrono::seconds>(system));
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

// Strings reach the game verbatim, so names keep to printable text without quotes or backslashes.
std::string PlainText(const std::string& text) {
  std::string plain;
  for (char c : text) {
    // The cast matters where char is signed: the bytes of a UTF-8 letter beyond ASCII would be
    // negative there and would be dropped as control characters.
    if (c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20) continue;
    plain += c;
  }
  return plain;
}

// Writes each file under a temporary name beside it, then renames them all. On failure it removes what it
// wrote, the files already renamed too: a song is there whole or not at all.
bool WriteAll(const std::vector<std::pair<fs::path, std::string>>& files, std::string& error) {
  std::error_code ec;
  // += extends the file name and adds no path component: "x.ogg" becomes "x.ogg.part" in the same
  // directory, so the later rename stays on one file system.
  auto partOf = [](fs::path path) { return path += ".part"; };
  auto fail = [&](size_t renamed, size_t written, const fs::path& path, const std::string& why) {
    // The first `renamed` files already have their final names; the others, up to `written`, are
    // still parts. With 1 renamed of 3 written, this removes the first final file and the parts of
    // the second and third.
    for (size_t i = 0; i < written; ++i) fs::remove(i < renamed ? files[i].first : partOf(files[i].first), ec);
    // `why` may be `error` itself, as in the first loop below; the whole text is built before it
    // is assigned.
    error = "cannot write " + path.string() + ": " + why;
    return false;
  };
  for (size_t i = 0; i < files.size(); ++i) {
    const auto& [path, data] = files[i];
    fs::create_directories(path.parent_path(), ec);
    // Nothing is renamed until every part is written, hence 0. Passing i counts only the files
    // before this one.
    if (!Platform::WriteFileAtomic(partOf(path).string(), data, false, &error)) return fail(0, i, path, error);
  }
  for (size_t i = 0; i < files.size(); ++i) {
    const fs::path& path = files[i].first;
    if (fs::is_directory(path, ec)) return fail(i, files.size(), path, "a folder is in the way");
    fs::rename(partOf(path), path, ec);
    if (ec) return fail(i, files.size(), path, ec.message());
  }
  return true;
}

}  // namespace

namespace {
// These names are stored in the folder cache. Changing one makes entries written under the old
// name read back as Other.
constexpr std::pair<ImportProblem, std::string_view> kProblemNames[] = {
    {ImportProblem::None, ""},
    {ImportProblem::NoChart, "no-chart"},
    {ImportProblem::DamagedChart, "damaged-chart"},
    {ImportProblem::NoAudio, "no-audio"},
    {ImportProblem::DamagedAudio, "damaged-audio"},
    {ImportProblem::SongIni, "song-ini"},
    {ImportProblem::Other, "other"},
};
}  // namespace

std::string_view ToString(ImportProblem problem) {
  for (const auto& [value, name] : kProblemNames)
    if (value == problem) return name;
  return "other";
}

ImportProblem ImportProblemFromString(std::string_view name) {
  for (const auto& [value, known] : kProblemNames)
    if (known == name) return value;
  return ImportProblem::Other;
}

ImportResult SongFolderImporter::Import(const std::string& folder, const ImportOptions& options) const {
  const auto started = std::chrono::steady_clock::now();
  ImportResult result;
  // Returns a copy of the result as far as it got. A late failure can carry notes, chart text and
  // counts, so callers must go by `ok`.
  auto fail = [&](std::string why, ImportProblem problem = ImportProblem::Other) {
    result.ok = false;
    result.problem = problem;
    result.error = std::move(why);
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return result;
  };
  const fs::path dir(folder);
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return fail("not a folder");
  // Texts from the folder are decoded, but options are used as given, so they must be UTF-8
  // already.
  for (const std::string* text : {&options.code, &options.style, &options.copyright}) {
    if (!IsValidUtf8(*text)) return fail("an import option is not UTF-8 text");
  }

  SongIni ini;
  // Only a plain file is read: a pipe or a device under that name would hold the import forever.
  const fs::path iniPath = dir / "song.ini";
  // symlink_status looks at the entry itself, so a link that leads nowhere counts as present and
  // is refused; it is not taken for a missing song.ini.
  if (fs::exists(fs::symlink_status(iniPath, ec)) && !fs::is_regular_file(iniPath, ec)) return fail("song.ini is not a file", ImportProblem::SongIni);
  if (auto text = Platform::ReadFile(iniPath.string())) {
    ini = SongIni::Parse(*text);
  } else {
    result.notes.push_back("no song.ini; the folder name is the title");
  }
  // Folder names are bytes too: a pack unzipped from another system may name its folders in a code page.
  const std::string name = PlainText(ini.Get("name").value_or(DecodeText(dir.filename().string())));
  // A title without ASCII letters or digits, such as one all in Cyrillic, gives an empty code and
  // fails below unless the options bring a code.
  const std::string code = options.code.empty() ? SongCode::FromName(name) : options.code;
  if (code.empty()) return fail("the song has no usable name");
  if (const std::string problem = SongCode::Problem(code); !problem.empty()) return fail(problem);

  const fs::path midiPath = dir / "notes.mid";
  if (!fs::is_regular_file(midiPath, ec)) return fail("no chart (notes.mid)", ImportProblem::NoChart);
  MidiChart midi;
  std::string error;
  if (!MidiChartReader::Read(midiPath.string(), midi, error)) return fail(error, ImportProblem::DamagedChart);
  // One difficulty with notes is enough here; empty ones are handled one by one further down.
  bool anyGem = false;
  for (const auto& gems : midi.difficulties) anyGem = anyGem || !gems.empty();
  if (!anyGem) return fail("the chart has no guitar notes", ImportProblem::DamagedChart);

  // Audio: song.ogg, and guitar.ogg when the guitar is a separate stem.
  const fs::path songPath = dir / "song.ogg";
  const fs::path guitarPath = dir / "guitar.ogg";
  const bool hasGuitar = fs::is_regular_file(guitarPath, ec);
  if (!fs::is_regular_file(songPath, ec)) return fail("no audio (song.ogg)", ImportProblem::NoAudio);
  double audioSeconds = 0;
  // Only the length is needed at this point. The samples are read near the end, and only when a
  // clip is written.
  if (!OggReader::Probe(songPath.string(), audioSeconds, error)) return fail(error, ImportProblem::DamagedAudio);
  if (hasGuitar) {
    double guitarSeconds = 0;
    if (!OggReader::Probe(guitarPath.string(), guitarSeconds, error)) return fail(error, ImportProblem::DamagedAudio);
    // The longer stem sets the song's length, which bounds the notes and goes into the record.
    audioSeconds = std::max(audioSeconds, guitarSeconds);
  }

  // NaN would pass the comparison, so it is caught by the finite test.
  if (!std::isfinite(audioSeconds) || audioSeconds > MidiChartReader::kMaxSeconds)
    return fail("the audio lasts longer than " + std::to_string(std::lround(MidiChartReader::kMaxSeconds / 60)) + " minutes",
                ImportProblem::DamagedAudio);

  // A positive delay (milliseconds) makes the notes come later against the audio.
  double delayMillis = 0;
  // Without a delay in song.ini the value stays 0 and the call succeeds.
  if (!ini.Number("delay", kDelayRange, delayMillis, error)) return fail("song.ini: " + error, ImportProblem::SongIni);
  const double delay = delayMillis / 1000.0;

  ChartSource source;
  source.internalCode = code;
  source.meter = midi.meter;
  const FretFolder folding;
  static constexpr std::array<const char*, 4> kMidiNames = {"easy", "medium", "hard", "expert"};
  for (size_t d = 0; d < midi.difficulties.size(); ++d) {
    std::vector<FretGem> gems;
    // The gem is a copy, so the shift leaves the MIDI chart as it was read.
    for (FretGem gem : midi.difficulties[d]) {
      gem.time += delay;
      // With a delay of -2000 ms, a gem at 1.5 s lands at -0.5 s and is dropped.
      if (gem.time < 0 || gem.time > audioSeconds - kTailSeconds) continue;
      // In audio of 180 s notes must end by 179.5 s, so a gem at 179 s lasting 2 s is cut to 0.5
      // s. The test above keeps this from going below zero.
      gem.duration = std::min(gem.duration, audioSeconds - kTailSeconds - gem.time);
      gems.push_back(gem);
    }
    // A difficulty can also end up empty because the delay moved all its gems out of range. Its
    // slot in `source.given` is then not filled, and the import goes on.
    if (gems.empty()) {
      result.notes.push_back(std::string("no ") + kMidiNames[d] + " chart");
      continue;
    }
    source.given[d] = folding.Fold(gems);
  }
  // The phrases must shift by the same delay as the gems, or they would cover other notes than the
  // chart meant.
  for (const StarPhrase& phrase : midi.starPhrases) source.starPhrases.emplace_back(phrase.first + delay, phrase.second + delay);
  if (midi.starPhrases.empty()) result.notes.push_back("no star power phrases; Star notes chosen");
  // Stage cues on the metre, as a drummer accents: a crash on each four-bar phrase, the kick on every other
  // downbeat, the snare in the middle of the bars between.
  for (size_t beat = 0; beat < midi.beatTimes.size(); ++beat) {
    int bar = 0;
    double position = 0;
    double beatsPerBar = 4;
    // Only `bar` is used afterwards; the other two are there because Locate fills them.
    midi.meter.Locate(static_cast<double>(beat), bar, position, beatsPerBar);
    const int strength = midi.meter.Strength(static_cast<double>(beat));
    // The metre is asked by beat number and only the time is shifted, so the delay never changes a
    // beat's bar or strength.
    const double time = midi.beatTimes[beat] + delay;
    // Strength picks the cue and the bar's parity thins it out: strength 4 gives a Drum in bar 2
    // but nothing in bar 3, and strength 3 the reverse with Redoblante.
    if (strength == 5) source.cues.push_back({time, NoteAttribute::Splash});
    else if (strength == 4 && bar % 2 == 0) source.cues.push_back({time, NoteAttribute::Drum});
    else if (strength == 3 && bar % 2 == 1) source.cues.push_back({time, NoteAttribute::Redoblante});
  }

  ChartOrigins origins;
  const auto chart = ChartPipeline().Build(source, &origins);
  if (!chart) return fail("the chart has no playable notes", ImportProblem::DamagedChart);
  result.chartText = ChartWriter::Write(*chart);
  // The check reads the written text, not the chart in memory, so a mistake made in writing is
  // caught as well.
  const ChartCheckReport check = ChartValidator::Check(result.chartText, audioSeconds);
  if (!check.Ok()) return fail("the built chart fails its check: " + check.errors.front(), ImportProblem::DamagedChart);
  for (size_t d = 0; d < static_cast<size_t>(kDifficultyCount); ++d) {
    result.noteCounts[d] = static_cast<int>(chart->difficulties[d].size());
    const DifficultyStats& stats = check.difficulties[d];
    // A type the chart does not use has no entry in the map and counts as 0.
    auto count = [&](const char* type) {
      const auto found = stats.types.find(type);
      return found == stats.types.end() ? 0 : found->second;
    };
    result.notes.push_back(std::string(kDifficultyNames[d]) + ": " + std::to_string(result.noteCounts[d]) + " notes (" +
                           std::to_string(count("Large")) + " held, " + std::to_string(count("Star")) + " star, " +
                           std::to_string(count("Connected") + count("Node")) + " in " + std::to_string(stats.chains) +
                           " chains), " + origins.origin[d]);
  }

  CatalogueRecord& record = result.record;
  record.code = code;
  record.name = name;
  record.song = SongCode::FileName(code);
  record.duration = audioSeconds;
  record.durationString = CatalogueRecord::FormatDuration(audioSeconds);
  record.style = PlainText(ini.Get("genre").value_or(options.style));
  // Dates come from notes.mid and not from the clock, so importing an unchanged folder again gives
  // the same dates.
  record.dateCreated = FileDate(midiPath);
  record.dateUpdated = record.dateCreated;
  record.toDownload = options.toDownload;

  // Without an output folder the import ends in memory: the result still holds the chart text and
  // the record.
  if (!options.outDir.empty()) {
    // Everything is made before anything is written, and the files are written under temporary names and
    // renamed only when all three are there, so a failed import leaves no half of a song behind.
    const fs::path out(options.outDir);
    std::vector<std::pair<fs::path, std::string>> files;
    if (options.writeAudio) {
      AudioBuffer songAudio;
      if (!OggReader::Read(songPath.string(), songAudio, error)) return fail(error, ImportProblem::DamagedAudio);
      AudioBuffer mixed;
      if (hasGuitar) {
        AudioBuffer guitarAudio;
        if (!OggReader::Read(guitarPath.string(), guitarAudio, error)) return fail(error, ImportProblem::DamagedAudio);
        // Both stems go in at full gain.
        mixed = AudioMixer::Mix({&songAudio, &guitarAudio}, {1.0f, 1.0f});
      } else {
        // A single stem needs no mixing, but it still goes through the limiter.
        mixed = std::move(songAudio);
        AudioMixer::Limit(mixed);
      }
      std::map<std::string, std::string> tags{{"TITLE", name}};
      if (auto artist = ini.Get("artist")) tags["ARTIST"] = *artist;
      if (!options.copyright.empty()) tags["COPYRIGHT"] = options.copyright;
      std::string encoded;
      // Calling an empty std::function would throw, so a missing encoder is reported as an
      // ordinary failure.
      if (!options.encodeAudio) return fail("no audio encoder was given to write the song's clip");
      if (!options.encodeAudio(mixed, options.quality, SerialFor(code), tags, encoded, error)) return fail(error);
      files.emplace_back(out / "audio" / (record.song + ".ogg"), std::move(encoded));
    }
    files.emplace_back(out / "charts" / (record.song + ".json"), result.chartText);
    // A given record path is used whole and need not lie under the output folder.
    const fs::path recordPath = options.recordPath.empty() ? out / "records" / (record.song + ".json") : fs::path(options.recordPath);
    files.emplace_back(recordPath, record.ToJson().dump(2) + "\n");
    // Files are renamed in list order, so the record appears only once the files it refers to are
    // in place.
    if (!WriteAll(files, error)) return fail(error);
  }
  // Reached only when every step has passed; no other line sets `ok` to true.
  result.ok = true;
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return result;
}

}  // namespace Kovo::Tools
