// Importing song folders: the packaged songs, a small made-up song with audio, and broken folders.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>

#include "platform/core/file_util.h"
#include "tests/tools/song_fixtures.h"
#include "song_import/chart_validator.h"
#include "song_import/ogg_reader.h"
#include "tools/song_import/ogg_writer.h"
#include "song_import/song_code.h"
#include "song_import/song_folder_importer.h"

namespace Kovo::Tools {
namespace {

namespace fs = std::filesystem;

// Where the system package puts its songs. The one test that reads them is skipped when the folder
// is absent.
const fs::path kSectoid = "/usr/share/games/fretsonfire/data/songs/sectoid";

// Counts regular files at every depth and gives 0 for a folder that does not exist. Folders are
// not counted, so an importer that creates its output folders and then fails still passes a check
// for 0.
size_t FilesUnder(const fs::path& dir) {
  size_t count = 0;
  std::error_code ec;
  if (!fs::exists(dir, ec)) return 0;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) count += entry.is_regular_file();
  return count;
}

TEST(SongFolderImporter, ImportsThePackagedSongsWithAllFourDifficulties) {
  if (!fs::is_directory(kSectoid)) GTEST_SKIP() << "fretsonfire-songs-sectoid is not installed";
  const SongFolderImporter importer;
  ImportOptions options;
  // Only the chart text and the record are looked at, so the clip is not encoded. The record still
  // has to carry the song's duration.
  options.writeAudio = false;
  int songs = 0;
  for (const char* folder : {"Escape from chaosland", "Feelings", "Metal madness", "War of freedom"}) {
    const ImportResult result = importer.Import((kSectoid / folder).string(), options);
    ASSERT_TRUE(result.ok) << folder << ": " << result.error;
    ++songs;
    // The song's name is expected to equal its folder's name, and the code to follow from it by
    // the rule that SongCode tests further down.
    EXPECT_EQ(result.record.code, SongCode::FromName(folder));
    EXPECT_EQ(result.record.name, folder);
    EXPECT_GT(result.record.duration, 60.0);
    const ChartCheckReport report = ChartValidator::Check(result.chartText, result.record.duration);
    ASSERT_TRUE(report.Ok()) << folder << ": " << report.errors.front();
    for (size_t d = 0; d < 4; ++d) {
      // The report's difficulties run from easiest to hardest, in the order of kDifficultyNames.
      const DifficultyStats& stats = report.difficulties[d];
      EXPECT_GT(stats.notes, 40) << folder << " " << kDifficultyNames[d];
      EXPECT_GT(stats.types.count("Star"), 0u) << folder << " " << kDifficultyNames[d];
      EXPECT_GT(stats.types.count("Large"), 0u) << folder << " " << kDifficultyNames[d];
      // The note count must rise strictly from each difficulty to the next. The easiest has none
      // below it to compare with.
      if (d > 0) {
        EXPECT_LT(report.difficulties[d - 1].notes, stats.notes) << folder << " " << kDifficultyNames[d];
      }
    }
    EXPECT_LE(report.difficulties[0].largestChord, 1) << folder;
    // The same folder gives the same chart.
    EXPECT_EQ(importer.Import((kSectoid / folder).string(), options).chartText, result.chartText) << folder;
  }
  EXPECT_EQ(songs, 4);
}

// Follows one import from the folder to the disk: the returned record first, then the chart, the
// record file and the clip as they were written, so the checks cover the files and not only the
// result object.
TEST(SongFolderImporter, WritesChartRecordAndTheMixOfBothAudioFiles) {
  const fs::path dir = Testing::MakeSongFolder("import_small");
  const fs::path out = Testing::FreshFolder("import_small_out");
  ImportOptions options;
  options.outDir = out.string();
  // The importer takes the encoder as a function from its caller. Imports that write a clip set
  // it; those with writeAudio off leave it unset.
  options.encodeAudio = OggWriter::Encode;
  options.toDownload = true;
  const ImportResult result = SongFolderImporter().Import(dir.string(), options);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.record.code, "Test_Tune");
  // The file name is the code in lower case. The chart, the record and the clip all use it, each
  // in its own subfolder.
  EXPECT_EQ(result.record.song, "test_tune");
  EXPECT_EQ(result.record.style, "Funk");
  EXPECT_TRUE(result.record.toDownload);
  EXPECT_NEAR(result.record.duration, 10.0, 0.05);

  const auto chart = Platform::ReadFile((out / "charts" / "test_tune.json").string());
  ASSERT_TRUE(chart);
  const ChartCheckReport report = ChartValidator::Check(*chart, result.record.duration);
  ASSERT_TRUE(report.Ok()) << report.errors.front();
  EXPECT_EQ(report.internalCode, "Test_Tune");
  EXPECT_GT(report.difficulties[3].types.count("Large"), 0u);  // the held expert note
  // notes.mid has only hard and expert keys, so the easy notes counted here were derived by the
  // importer. They must be single notes.
  EXPECT_EQ(report.difficulties[0].largestChord, 1);
  const auto record = Platform::ReadFile((out / "records" / "test_tune.json").string());
  ASSERT_TRUE(record);
  // A search in the raw text, so it also depends on the space after the colon in the written JSON.
  EXPECT_NE(record->find("\"toDownload\": true"), std::string::npos);

  // The clip holds both files: a 220 Hz and a 330 Hz tone, so the mix is louder than either alone.
  AudioBuffer mixed;
  std::string error;
  ASSERT_TRUE(OggReader::Read((out / "audio" / "test_tune.ogg").string(), mixed, error)) << error;
  EXPECT_NEAR(mixed.Seconds(), 10.0, 0.05);
  double energy = 0;
  float peak = 0;
  for (float s : mixed.samples) {
    energy += static_cast<double>(s) * s;
    peak = std::max(peak, std::fabs(s));
  }
  const double rms = std::sqrt(energy / static_cast<double>(mixed.samples.size()));
  // A sine of level 0.5 has an RMS of 0.354. Two tones of different pitch add by power, sqrt(0.125
  // + 0.125) = 0.5, if both are mixed at full level. The limit of about 0.424 lies between the
  // two, so a clip with one tone missing fails.
  EXPECT_GT(rms, 0.5 / std::sqrt(2.0) * 1.2);  // one tone alone has an RMS of 0.35
  // The peaks of the two tones can add up to 0.5 + 0.5 = 1.0, and the decoded mix must not go
  // beyond that.
  EXPECT_LE(peak, 1.0f);
}

// Imports the same folder twice with nothing but song.ini changed, so the difference in the charts
// comes from the delay. It is given in milliseconds: 250 moves the notes 0.25 s later.
TEST(SongFolderImporter, ShiftsTheNotesByTheSongDelay) {
  const fs::path dir = Testing::MakeSongFolder("import_delay");
  ImportOptions options;
  options.writeAudio = false;
  const ImportResult plain = SongFolderImporter().Import(dir.string(), options);
  Testing::WriteText(dir / "song.ini", "[song]\nname = Test Tune\ndelay = 250\n");
  const ImportResult delayed = SongFolderImporter().Import(dir.string(), options);
  ASSERT_TRUE(plain.ok && delayed.ok) << plain.error << delayed.error;
  // No song length is passed here, unlike in the tests above, since only the times and counts of
  // the two charts are compared.
  const ChartCheckReport a = ChartValidator::Check(plain.chartText);
  const ChartCheckReport b = ChartValidator::Check(delayed.chartText);
  for (size_t d = 0; d < 4; ++d) {
    EXPECT_NEAR(b.difficulties[d].firstTime - a.difficulties[d].firstTime, 0.25, 1e-3) << kDifficultyNames[d];
    // The shift must not drop or add notes in any of the four difficulties.
    EXPECT_EQ(a.difficulties[d].notes, b.difficulties[d].notes) << kDifficultyNames[d];
  }
}

TEST(SongFolderImporter, SkipsBrokenFoldersWithAReasonAndWritesNothing) {
  // breakIt damages one thing in a good song folder made anew for the case, and reason is a part
  // of the error that must follow.
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> breakIt;
    const char* reason;
  };
  // A few cases are close to valid. "no_audio" removes only song.ogg, so guitar.ogg by itself does
  // not make a song, and "unreadable_guitar" fails although song.ogg is good.
  // "chart_without_notes" is a proper MIDI file with a key outside the fret blocks and a star
  // power phrase. In "notes_after_the_audio" the only note starts at pulse 9600, which is beat 100
  // or 50 s, long after the 10 s of audio.
  const Case cases[] = {
      {"no_chart", [](const fs::path& d) { fs::remove(d / "notes.mid"); }, "no chart"},
      {"garbage_chart", [](const fs::path& d) { Testing::WriteText(d / "notes.mid", "not midi at all"); }, "MIDI"},
      {"truncated_chart",
       [](const fs::path& d) {
         const std::string whole = *Platform::ReadFile((d / "notes.mid").string());
         Testing::WriteText(d / "notes.mid", whole.substr(0, whole.size() / 3));
       },
       "damaged MIDI file"},
      {"chart_without_notes",
       [](const fs::path& d) { Testing::WriteMidi(d / "notes.mid", {{40, 0, 96}, {116, 0, 960}}, {{0, 120}}); },
       "no guitar notes"},
      {"no_audio", [](const fs::path& d) { fs::remove(d / "song.ogg"); }, "no audio"},
      {"unreadable_audio", [](const fs::path& d) { Testing::WriteText(d / "song.ogg", "OggS but broken"); }, "Ogg Vorbis"},
      {"unreadable_guitar", [](const fs::path& d) { Testing::WriteText(d / "guitar.ogg", std::string(5000, 'x')); }, "guitar.ogg"},
      {"notes_after_the_audio",
       [](const fs::path& d) { Testing::WriteMidi(d / "notes.mid", {{96, 96 * 100, 24}}, {{0, 120}}); },
       "no playable notes"},
  };
  for (const Case& c : cases) {
    const fs::path dir = Testing::MakeSongFolder(std::string("broken_") + c.name);
    c.breakIt(dir);
    const fs::path out = Testing::FreshFolder(std::string("broken_out_") + c.name);
    ImportOptions options;
    options.outDir = out.string();
    // With an encoder set and audio writing left on, the check for an empty output also covers the
    // clip.
    options.encodeAudio = OggWriter::Encode;
    const ImportResult result = SongFolderImporter().Import(dir.string(), options);
    EXPECT_FALSE(result.ok) << c.name;
    EXPECT_NE(result.error.find(c.reason), std::string::npos) << c.name << ": " << result.error;
    EXPECT_EQ(FilesUnder(out), 0u) << c.name;
  }
  // A missing folder is reported through the result like any other broken one, not by an
  // exception.
  EXPECT_FALSE(SongFolderImporter().Import("/nonexistent/song/folder", {}).ok);
}

TEST(SongFolderImporter, RefusesADelayThatIsNotAPlainNumberInRange) {
  const fs::path dir = Testing::MakeSongFolder("import_odd_delay");
  ImportOptions options;
  options.writeAudio = false;
  // The C library's strtod accepts all four of these. 0x1p4 is only 16, a modest delay, so it has
  // to be refused for its notation and not for its size.
  for (const char* delay : {"nan", "inf", "1e300", "0x1p4"}) {
    Testing::WriteText(dir / "song.ini", std::string("[song]\nname = Test Tune\ndelay = ") + delay + "\n");
    const ImportResult result = SongFolderImporter().Import(dir.string(), options);
    EXPECT_FALSE(result.ok) << delay;
    // rfind with position 0 matches only at the start, so the message must begin with this text.
    // The value is quoted as it was written in song.ini.
    EXPECT_EQ(result.error.rfind(std::string("song.ini: delay \"") + delay + "\" is ", 0), 0u) << result.error;
  }
}

// Song packs are often Latin-1, Windows-1252 or UTF-16; their names reach the catalogue as UTF-8, and folder
// names in a code page do too.
TEST(SongFolderImporter, ImportsSongIniTextInAnyEncodingAsUtf8) {
  const fs::path dir = Testing::MakeSongFolder("import_latin1");
  const fs::path out = Testing::FreshFolder("import_latin1_out");
  // In Latin-1 one byte stands for each accented letter, E9 for the e in the name. The string is
  // split after \xE7 because the following "a" is a hex digit and would be read as part of the
  // escape.
  Testing::WriteText(dir / "song.ini", "[song]\nname = Caf\xE9\nartist = M\xFCller\ngenre = Chanson fran\xE7" "aise\n");
  ImportOptions options;
  options.outDir = out.string();
  options.writeAudio = false;
  const ImportResult result = SongFolderImporter().Import(dir.string(), options);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.record.name, "Caf\xC3\xA9");
  EXPECT_EQ(result.record.style, "Chanson fran\xC3\xA7" "aise");
  // The accented letter is not ASCII and ends the word, so the file is named caf although the
  // record keeps the full name.
  const auto record = Platform::ReadFile((out / "records" / "caf.json").string());
  ASSERT_TRUE(record);
  EXPECT_NE(record->find("\"name\": \"Caf\xC3\xA9\""), std::string::npos) << *record;

  // This folder's name holds the raw byte E9, which is not valid UTF-8 by itself.
  const fs::path named = Testing::FreshFolder("Ol\xE9");
  // song.ini is left out, so the name has to come from the folder.
  for (const char* file : {"notes.mid", "song.ogg"}) fs::copy_file(dir / file, named / file);
  const ImportResult fromFolder = SongFolderImporter().Import(named.string(), options);
  ASSERT_TRUE(fromFolder.ok) << fromFolder.error;
  EXPECT_EQ(fromFolder.record.name, "Ol\xC3\xA9");
}

// The one rule for a song's code and file name, which the content build relies on instead of its own copy.
TEST(SongCode, CapitalisesAsciiWordsAndLowerCasesFileNames) {
  struct Case {
    const char* name;
    const char* code;
    const char* file;
  };
  // The type is spelled out because a nested braced list has none that the loop could deduce. In
  // each word only the first letter is raised and the rest is kept, so "RUNNER" stays as it is. A
  // run of other characters becomes a single underscore, and at either end it disappears. A name
  // with no ASCII letter or digit gives an empty code.
  for (const Case& c : std::initializer_list<Case>{
           {"War of freedom", "War_Of_Freedom", "war_of_freedom"},
           {"Escape from chaosland", "Escape_From_Chaosland", "escape_from_chaosland"},
           {"  neon--RUNNER 2 ", "Neon_RUNNER_2", "neon_runner_2"},
           {"Caf\xC3\xA9 del mar!", "Caf_Del_Mar", "caf_del_mar"},  // letters beyond ASCII end a word
           {"\xC4\xB0stanbul", "Stanbul", "stanbul"},           // no locale's rules: the same on every machine
           {"?!", "", ""},
       }) {
    EXPECT_EQ(SongCode::FromName(c.name), c.code) << c.name;
    // The file name is made from the code and not from the song's name, so a code chosen by hand
    // decides the file names too.
    EXPECT_EQ(SongCode::FileName(c.code), c.file) << c.name;
  }
  // Problem returns an empty string for a usable code. Dots and hyphens are allowed inside one,
  // but not a code that is only "." or "..", nor one with a slash, a backslash or a control
  // character such as a tab.
  for (const char* good : {"War_Of_Freedom", "a-b", "x.y"}) EXPECT_EQ(SongCode::Problem(good), "") << good;
  for (const char* bad : {"", "..", ".", "../up", "a/b", "a\\b", "tab\there"}) EXPECT_NE(SongCode::Problem(bad), "") << bad;
}

// A code given on the command line names files: one that would reach outside the output folder is refused
// and nothing is written; the record goes where the build asks.
TEST(SongFolderImporter, RefusesACodeThatIsNoFileNameAndWritesTheRecordWhereAsked) {
  const fs::path dir = Testing::MakeSongFolder("import_code");
  const fs::path out = Testing::FreshFolder("import_code_out");
  ImportOptions options;
  // The output folder lies one level below `out`. A file that climbed out of it by "../" would
  // still land under `out`, where FilesUnder finds it.
  options.outDir = (out / "songs").string();
  options.writeAudio = false;
  for (const char* bad : {"../escape", "a/b", ".."}) {
    // A code set here takes the place of the one derived from the song's name, so it does not pass
    // through FromName and has to be checked by itself.
    options.code = bad;
    const ImportResult result = SongFolderImporter().Import(dir.string(), options);
    EXPECT_FALSE(result.ok) << bad;
    EXPECT_NE(result.error.find("song code"), std::string::npos) << result.error;
  }
  EXPECT_EQ(FilesUnder(out), 0u);

  options.code = "Own_Code";
  // The receipts folder does not exist yet, so the importer must create it. The name with spaces
  // must be used exactly as given.
  options.recordPath = (out / "receipts" / "from the build.json").string();
  const ImportResult result = SongFolderImporter().Import(dir.string(), options);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_TRUE(fs::is_regular_file(out / "songs" / "charts" / "own_code.json"));
  // With recordPath set the record goes there instead of to the usual place, not in addition to
  // it.
  EXPECT_FALSE(fs::exists(out / "songs" / "records"));
  const auto record = Platform::ReadFile(options.recordPath);
  ASSERT_TRUE(record);
  EXPECT_NE(record->find("\"song\": \"own_code\""), std::string::npos) << *record;
}

TEST(SongFolderImporter, AFailedImportLeavesNoHalfOfTheSongBehind) {
  const fs::path dir = Testing::MakeSongFolder("import_half");
  const fs::path out = Testing::FreshFolder("import_half_out");
  // The record cannot be written: a folder stands where it goes.
  fs::create_directories(out / "records" / "test_tune.json" / "in_the_way");
  ImportOptions options;
  options.outDir = out.string();
  options.encodeAudio = OggWriter::Encode;
  // The folder in the way is not empty, so neither opening the path for writing nor renaming a
  // file onto it can work. Whatever had been written for the song by then has to be taken away
  // again.
  const ImportResult result = SongFolderImporter().Import(dir.string(), options);
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("test_tune.json"), std::string::npos) << result.error;
  // The blocking folders do not disturb this count, as only regular files are counted.
  EXPECT_EQ(FilesUnder(out), 0u) << "the chart or the audio was left without its record";
}

TEST(SongFolderImporter, TheCommandLineReportsSkippedFoldersAndImportsTheRest) {
  const fs::path good = Testing::MakeSongFolder("cli_good");
  const fs::path bad = Testing::MakeSongFolder("cli_bad");
  // The bad folder comes first on the command line, so the good one is imported only if the
  // program goes on after a skip.
  fs::remove(bad / "notes.mid");
  const fs::path out = Testing::FreshFolder("cli_out");
  // The log lies beside the output folder and not in it. It is still under the process folder, so
  // it is removed with the rest.
  const fs::path log = out.parent_path() / "cli_log.txt";
  // The paths are quoted for the shell. 2>&1 comes after the redirection, so messages from both
  // streams reach the log.
  const std::string command = std::string("\"") + KOVO_SONG_IMPORT_EXE + "\" \"" + bad.string() + "\" \"" + good.string() +
                              "\" --charts-only --out \"" + out.string() + "\" > \"" + log.string() + "\" 2>&1";
  const int status = std::system(command.c_str());
  // On POSIX std::system returns a wait status, not the exit code. WEXITSTATUS has a meaning only
  // after WIFEXITED has confirmed a normal exit.
  ASSERT_TRUE(WIFEXITED(status));
  // 3 is the exit code for a run that skipped a folder, even though the other song was imported. A
  // calling script can tell it from full success.
  EXPECT_EQ(WEXITSTATUS(status), 3);
  const auto text = Platform::ReadFile(log.string());
  ASSERT_TRUE(text);
  EXPECT_NE(text->find("skipped " + bad.string() + ": no chart"), std::string::npos) << *text;
  EXPECT_NE(text->find("1 imported, 1 skipped"), std::string::npos) << *text;
  EXPECT_TRUE(fs::exists(out / "charts" / "test_tune.json"));
  EXPECT_FALSE(fs::exists(out / "audio" / "test_tune.ogg"));
}

}  // namespace
}  // namespace Kovo::Tools
