// Song folders damaged every way the wild damages them: the importer, run as its own process, ends each one
// within a few seconds as imported or skipped with a reason, never by a signal or a hang; what it imports
// loads in the game's chart loader.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <thread>

#include "songs_data/chart_loader.h"
#include "platform/core/file_util.h"
#include "tests/tools/song_fixtures.h"
#include "song_import/text_encoding.h"

namespace Kovo::Tools {
namespace {

namespace fs = std::filesystem;

// A run that lasts between the two limits still has its outcome checked and fails one expectation;
// a run past the first is killed and ends the whole test.
constexpr auto kTimeLimit = std::chrono::seconds(20);
constexpr auto kFewSeconds = std::chrono::seconds(5);

// The status is the raw word from waitpid, so it has to be decoded with WIFEXITED and WEXITSTATUS.
// After a timeout it describes the SIGKILL sent here, not an end the importer chose.
struct ImportRun {
  bool timedOut = false;
  int status = 0;
  std::string log;
};

// Runs the importer on `folder` into `out`, killing it when it outlives the time limit.
ImportRun Import(const fs::path& folder, const fs::path& out, const fs::path& logPath) {
  const std::string exe = KOVO_SONG_IMPORT_EXE;
  const std::string folderText = folder.string();
  const std::string outText = out.string();
  // execv wants pointers to non-const char but does not write through them, hence the casts. The
  // pointers lead into the local strings above, which must outlive the fork, and the list has to
  // end in a null pointer.
  std::vector<char*> argv = {const_cast<char*>(exe.c_str()), const_cast<char*>(folderText.c_str()), const_cast<char*>("--charts-only"),
                             const_cast<char*>("--out"), const_cast<char*>(outText.c_str()), nullptr};
  // The copies that dup2 makes on 1 and 2 stay open across exec, while O_CLOEXEC closes this
  // descriptor in the importer. The log thus collects both output streams in one file.
  const int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ImportRun run;
  const pid_t child = ::fork();
  // The child leaves through _exit when execv fails, so it does not run the test process's exit
  // handlers or flush its buffered output a second time. Code 127 is neither 0 nor 3, so the test
  // reports it as a bad exit code.
  if (child == 0) {
    ::dup2(log, 1);
    ::dup2(log, 2);
    ::execv(exe.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(log);
  const auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
  // With WNOHANG, waitpid returns 0 while the child still runs. Its first other result ends the
  // loop, with the status filled in if the child has ended. Polling every 5 ms adds about that
  // much to the measured time.
  while (::waitpid(child, &run.status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      // The second waitpid blocks until the killed child is gone, so no zombie process stays
      // behind and the log is no longer being written when it is read.
      run.timedOut = true;
      ::kill(child, SIGKILL);
      ::waitpid(child, &run.status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // A log that cannot be read counts as empty; the searches for its "imported" or "skipped" line
  // then fail.
  run.log = Platform::ReadFile(logPath.string()).value_or("");
  return run;
}

// Overwrites bytes in place, so the file keeps its length as long as the new bytes end inside it.
// An offset past the end throws std::out_of_range.
void Replace(const fs::path& file, size_t at, const std::string& bytes) {
  std::string data = *Platform::ReadFile(file.string());
  data.replace(at, bytes.size(), bytes);
  Testing::WriteText(file, data);
}
// MIDI stores its chunk lengths with the highest byte first: 0xFFFFFFF0 becomes FF FF FF F0, and 1
// becomes 00 00 00 01.
std::string Be32(uint32_t n) {
  return {static_cast<char>(n >> 24), static_cast<char>(n >> 16 & 0xFF), static_cast<char>(n >> 8 & 0xFF), static_cast<char>(n & 0xFF)};
}
// Latin-1 codes equal the first 256 Unicode code points, so a zero byte beside each character is
// the whole conversion: E9 becomes E9 00 in little-endian and 00 E9 in big-endian. The byte order
// mark in front tells the two apart.
std::string Utf16(const std::string& latin1, bool bigEndian) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char c : latin1) out += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
  return out;
}

// Either leaves the outcome open, but such a folder must still end in time, with exit code 0 or 3,
// and pass the checks for the outcome it got.
enum class Expect { Either, Imported, Skipped };

// One way to damage a copy of the good folder, with what must come of it. The name also becomes a
// folder name, so it has to be unique and valid as a path: copying onto files already there would
// throw.
struct Damage {
  Damage(std::string n, std::function<void(const fs::path&)> a, Expect e = Expect::Either, std::string r = {}, std::string s = {})
      : name(std::move(n)), apply(std::move(a)), expect(e), reason(std::move(r)), songName(std::move(s)) {}
  std::string name;
  std::function<void(const fs::path&)> apply;
  Expect expect;
  // Compared for Either cases too; left empty, it is found in any reason.
  std::string reason;    // a text the skip reason holds, when skipped
  std::string songName;  // the imported song's name, when it must be imported
};

// Builds the list without touching a file. The edits run later, after this function has returned,
// so the lambdas capture by value; a reference to a local such as the path helper would dangle by
// then.
std::vector<Damage> Damages() {
  std::vector<Damage> damages;
  auto midi = [](const fs::path& d) { return d / "notes.mid"; };
  // MIDI structure. The good chart's MThd is 14 bytes; its first MTrk length is at 18.
  for (size_t keep : {0, 5, 13, 14, 20, 22, 40, 200}) {
    // The cuts fall before, inside and just after each header: 13 breaks the MThd, 14 leaves it
    // alone in the file, 20 splits the track length at 18 to 21, and 22 keeps that length without
    // any track data.
    damages.emplace_back(Damage{"truncated_midi_" + std::to_string(keep), [=](const fs::path& d) {
                         const std::string data = *Platform::ReadFile(midi(d).string());
                         Testing::WriteText(midi(d), data.substr(0, std::min(keep, data.size())));
                       }});
  }
  damages.emplace_back(Damage{"midi_cut_by_one", [=](const fs::path& d) {
                       const std::string data = *Platform::ReadFile(midi(d).string());
                       Testing::WriteText(midi(d), data.substr(0, data.size() - 1));
                     }});
  // The lengths are too short, or far longer than the file. 0xFFFFFFF0 also tests the bounds
  // arithmetic: added to the data offset 22 in 32 bits, it wraps to 6, which would look like a
  // place inside the file.
  for (uint32_t length : {0u, 1u, 0x7FFFFFFFu, 0xFFFFFFF0u, 0xFFFFFFFFu})
    damages.emplace_back(Damage{"track_length_" + std::to_string(length), [=](const fs::path& d) { Replace(midi(d), 18, Be32(length)); }});
  damages.emplace_back(Damage{"header_length_huge", [=](const fs::path& d) { Replace(midi(d), 4, Be32(0xFFFFFFF0u)); }});
  damages.emplace_back(Damage{"track_count_huge", [=](const fs::path& d) { Replace(midi(d), 10, "\xFF\xFF"); }});
  // A set top bit in the division field, here in E7, marks SMPTE time instead of ticks per beat.
  damages.emplace_back(Damage{"smpte_timing", [=](const fs::path& d) { Replace(midi(d), 12, "\xE7\x28"); }, Expect::Skipped, "SMPTE"});
  // 0x0FFFFFFF is the largest delta that four bytes can hold. Six of them make 1,610,612,730
  // ticks, which still fits in a signed 32-bit number, so the song has to be refused for its
  // length and not because a counter overflowed.
  damages.emplace_back(Damage{"huge_deltas", [=](const fs::path& d) {
                       std::string body;
                       for (int i = 0; i < 6; ++i) body += Testing::MidiEvent(0x0FFFFFFF, "\x90\x60\x64");
                       Testing::WriteText(midi(d), Testing::MidiBytes(1, {body}));
                     },
                     Expect::Skipped, "lasts"});
  // The event announces 0x7F, or 127, bytes of data and brings one.
  damages.emplace_back(Damage{"short_sysex", [=](const fs::path& d) {
                       Testing::WriteText(midi(d), Testing::MidiBytes(96, {Testing::MidiEvent(0, "\xF0\x7F\x01")}));
                     },
                     Expect::Skipped, "system-exclusive"});
  // Damage inside a track, each refused with what is wrong.
  const std::pair<const char*, std::pair<std::string, const char*>> trackDamage[] = {
      {"number_longer_than_four_bytes", {"\x81\x81\x81\x81\x01\x90\x60\x64", "longer than four bytes"}},
      {"data_byte_without_status", {Testing::MidiEvent(0, "\x60\x64"), "without a status"}},
      {"meta_past_the_track", {Testing::MidiEvent(0, "\xFF\x03\x7F" "abc"), "meta event runs past"}},
      {"tempo_of_zero", {Testing::MidiEvent(0, std::string("\xFF\x51\x03\x00\x00\x00", 6)), "tempo of 0"}},
      {"status_inside_an_event", {Testing::MidiEvent(0, "\x90\x60\xE0"), "status byte inside an event"}},
  };
  // In the first entry four bytes of 81 each have the continuation bit set, so the delta goes on
  // into a fifth byte. In the third, 7F announces 127 bytes of text where the event brings three.
  for (const auto& [name, damage] : trackDamage) {
    const std::string body = damage.first;
    damages.emplace_back(Damage{name, [=](const fs::path& d) { Testing::WriteText(midi(d), Testing::MidiBytes(96, {body})); },
                                Expect::Skipped, damage.second});
  }
  // The two zero bytes are built by count, because a literal of zero bytes passed as a C string
  // would arrive empty and change nothing.
  damages.emplace_back(Damage{"zero_ticks_per_beat", [=](const fs::path& d) { Replace(midi(d), 12, std::string(2, '\0')); },
                              Expect::Skipped, "0 ticks"});
  // One tick a beat at the slowest tempo MIDI can state (16.7 s a beat): 200 beats last almost an hour.
  damages.emplace_back(Damage{"slowest_tempo_song_length", [=](const fs::path& d) {
                                // Tempo is stated in microseconds a beat: FF FF FF is 16,777,215,
                                // which puts the note at tick 200 at about 3,355 seconds.
                                Testing::WriteText(midi(d), Testing::MidiBytes(1, {Testing::MidiEvent(0, "\xFF\x51\x03\xFF\xFF\xFF") +
                                                                                   Testing::MidiEvent(200, "\x90\x60\x64")}));
                              },
                              Expect::Skipped, "lasts"});
  // Running status (note-ons without their status byte) is valid MIDI.
  damages.emplace_back(Damage{"running_status", [=](const fs::path& d) {
                                std::string body = Testing::MidiEvent(0, "\x90\x60\x64");
                                // These events are two data bytes each, a pitch from 0x60 to 0x64
                                // and a velocity, and rely on the 90 of the first event. They lie
                                // 48 ticks apart, half a beat at 96 ticks a beat.
                                for (int i = 1; i < 16; ++i) body += Testing::MidiEvent(48, std::string{static_cast<char>(0x60 + i % 5), '\x64'});
                                // Velocity 0 makes a note-on act as a note-off. Both strings hold
                                // a zero byte and so need their lengths given.
                                body += Testing::MidiEvent(48, std::string("\x60\x00", 2)) + Testing::MidiEvent(0, std::string("\xFF\x2F\x00", 3));
                                Testing::WriteText(midi(d), Testing::MidiBytes(96, {body}));
                              },
                              Expect::Imported});
  // Audio cut, emptied or with flipped bytes: refused as unreadable or imported, never a crash.
  auto song = [](const fs::path& d) { return d / "song.ogg"; };
  damages.emplace_back(Damage{"song_ogg_empty", [=](const fs::path& d) { Testing::WriteText(song(d), ""); }, Expect::Skipped, "Ogg"});
  damages.emplace_back(Damage{"song_ogg_truncated", [=](const fs::path& d) {
                                const std::string data = *Platform::ReadFile(song(d).string());
                                Testing::WriteText(song(d), data.substr(0, 200));
                              },
                              Expect::Skipped});
  // The text starts with the "OggS" mark of a real Ogg page, so looking at the first four bytes is
  // not enough to refuse it.
  damages.emplace_back(Damage{"guitar_ogg_not_audio", [=](const fs::path& d) { Testing::WriteText(d / "guitar.ogg", "OggS but not audio"); },
                              Expect::Skipped, "Ogg"});
  std::mt19937 audioRandom(20240611);
  for (int n = 0; n < 4; ++n) {
    std::vector<std::pair<size_t, unsigned char>> flips;
    // A mask runs from 1 to 255 and is not 0, so a flip changes its byte. The position stays a raw
    // random number here, since the file's size is known only when the damage is applied.
    for (int k = 0; k < 8; ++k) flips.emplace_back(audioRandom(), static_cast<unsigned char>(1 + audioRandom() % 255));
    damages.emplace_back(Damage{"song_ogg_flipped_" + std::to_string(n), [=](const fs::path& d) {
                                  std::string data = *Platform::ReadFile(song(d).string());
                                  for (const auto& [at, mask] : flips) data[at % data.size()] = static_cast<char>(data[at % data.size()] ^ mask);
                                  Testing::WriteText(song(d), data);
                                }});
  }
  // Random flips of one to four bytes of the good chart, the same every run.
  std::mt19937 random(20240607);
  // A flip may hit something harmless, such as a velocity, or break the structure, so these cases
  // leave the outcome open.
  for (int n = 0; n < 40; ++n) {
    std::vector<std::pair<size_t, unsigned char>> flips;
    const int count = 1 + static_cast<int>(random() % 4);
    for (int k = 0; k < count; ++k) flips.emplace_back(random(), static_cast<unsigned char>(1 + random() % 255));
    damages.emplace_back(Damage{"flipped_" + std::to_string(n), [=](const fs::path& d) {
                         std::string data = *Platform::ReadFile(midi(d).string());
                         for (const auto& [at, mask] : flips) data[at % data.size()] = static_cast<char>(data[at % data.size()] ^ mask);
                         Testing::WriteText(midi(d), data);
                       }});
  }
  // song.ini in each encoding: all import, with the name in UTF-8.
  const std::string cafe = "Caf\xC3\xA9 Ol\xC3\xA9";
  // Replaces the whole song.ini, so a key that a case does not write is absent.
  auto ini = [](const fs::path& d, const std::string& bytes) { Testing::WriteText(d / "song.ini", bytes); };
  damages.emplace_back(Damage{"ini_latin1", [=](const fs::path& d) { ini(d, "[song]\nname = Caf\xE9 Ol\xE9\nartist = M\xFCller\n"); },
                     Expect::Imported, "", cafe});
  // Bytes 93, 94 and 80 are curly quotes and the euro sign in Windows-1252 but control codes in
  // Latin-1. The literal is split after \x93 because C, a and f are hex digits and would be read
  // as part of the escape.
  damages.emplace_back(Damage{"ini_windows1252", [=](const fs::path& d) { ini(d, "[song]\r\nname = \x93" "Caf\xE9 Ol\xE9\x94 \x80\r\n"); },
                     Expect::Imported, "", "\xE2\x80\x9C" + cafe + "\xE2\x80\x9D \xE2\x82\xAC"});
  damages.emplace_back(Damage{"ini_utf16le", [=](const fs::path& d) { ini(d, Utf16("[song]\r\nname = Caf\xE9 Ol\xE9\r\n", false)); },
                     Expect::Imported, "", cafe});
  damages.emplace_back(Damage{"ini_utf16be", [=](const fs::path& d) { ini(d, Utf16("[song]\r\nname = Caf\xE9 Ol\xE9\r\n", true)); },
                     Expect::Imported, "", cafe});
  damages.emplace_back(Damage{"ini_utf8_bom", [=](const fs::path& d) { ini(d, "\xEF\xBB\xBF[song]\nname = " + cafe + "\n"); },
                     Expect::Imported, "", cafe});
  // The mark declares UTF-8, so the stray bytes must not be read as Latin-1: E9 before a space and
  // C3 at the line's end each become the replacement character U+FFFD.
  damages.emplace_back(Damage{"ini_broken_utf8_after_bom", [=](const fs::path& d) { ini(d, "\xEF\xBB\xBF[song]\nname = Caf\xE9 Ol\xC3\n"); },
                     Expect::Imported, "", "Caf\xEF\xBF\xBD Ol\xEF\xBF\xBD"});
  // The explicit length carries the text past its zero byte, where a C string would stop.
  damages.emplace_back(Damage{"ini_binary_junk", [=](const fs::path& d) { ini(d, std::string("[song]\nname = \x01\xFE\x00\xFFok\n", 19)); }});
  // The added byte has no partner to form a UTF-16 unit; the name before it must still be read.
  damages.emplace_back(Damage{"ini_utf16_odd_length", [=](const fs::path& d) { ini(d, Utf16("[song]\r\nname = Caf\xE9\r\n", false) + "x"); },
                              Expect::Imported, "", "Caf\xC3\xA9"});
  damages.emplace_back(Damage{"ini_a_megabyte_line", [=](const fs::path& d) { ini(d, "[song]\nname = Long\nartist = " + std::string(1 << 20, 'a') + "\n"); },
                              Expect::Imported, "", "Long"});
  // Odd numbers: refused naming the key, or read when they are plain and in range.
  const std::pair<const char*, const char*> refused[] = {
      {"nan", "not a plain decimal number"}, {"-nan", "not a plain decimal number"}, {"inf", "not a plain decimal number"},
      {"-inf", "not a plain decimal number"}, {"1e300", "outside"}, {"1e999", "beyond"}, {"0x1p10", "not a plain decimal number"},
      {"250ms", "not a plain decimal number"}, {"60001", "outside"}, {"1,5", "not a plain decimal number"}};
  for (const auto& [text, why] : refused) {
    // The expected text holds the key, the value as written and the cause, as in: song.ini: delay
    // "60001" is outside.
    damages.emplace_back(Damage{std::string("delay_") + text, [=](const fs::path& d) { ini(d, std::string("[song]\nname = Test Tune\ndelay = ") + text + "\n"); },
                       Expect::Skipped, std::string("song.ini: delay \"") + text + "\" is " + why});
  }
  // A sign, an exponent (0.5e3 is 500) and an empty value are all accepted.
  for (const char* text : {"-250", "", "+100", "0.5e3"}) {
    damages.emplace_back(Damage{std::string("delay_plain_") + text,
                       [=](const fs::path& d) { ini(d, std::string("[song]\nname = Test Tune\ndelay = ") + text + "\n"); },
                       Expect::Imported, "", "Test Tune"});
  }
  return damages;
}

// Returns void because ASSERT and FAIL leave the function with a bare return. They end this check
// but not the calling test, which goes on to its next step.
void CheckImportedChart(const fs::path& out, const std::string& what) {
  std::vector<fs::path> charts;
  for (const auto& entry : fs::directory_iterator(out / "charts")) charts.push_back(entry.path());
  ASSERT_EQ(charts.size(), 1u) << what;
  const std::string text = *Platform::ReadFile(charts[0].string());
  EXPECT_TRUE(IsValidUtf8(text)) << what;
  std::shared_ptr<Engine::SongsData::TrackInfo> track;
  // An exception that escaped would end the test and leave the remaining damages untried; caught
  // here, it fails under the name of its damage.
  try {
    track = Engine::SongsData::ChartLoader::Load(text);
  } catch (const std::exception& e) {
    FAIL() << what << ": the game cannot load the chart: " << e.what();
  }
  ASSERT_TRUE(track) << what;
  EXPECT_FALSE(track->arrDifficulties.empty()) << what;
  for (const auto& [difficulty, notes] : track->arrDifficulties) {
    std::map<int, float> timeById;
    float previous = -1;
    int previousString = -1;
    for (const auto& note : notes.arrNotes) {
      EXPECT_TRUE(std::isfinite(note->time) && note->time >= 0) << what << " " << difficulty;
      EXPECT_TRUE(note->stringPos >= 0 && note->stringPos <= 2) << what << " " << difficulty;
      // Times are compared only between neighbours on the same string, since time may start over
      // where the list moves to another string. Strings 0, 0, 1 at times 1, 2, 1 pass.
      if (note->stringPos == previousString) {
        EXPECT_GE(note->time, previous) << what << " " << difficulty << ": a string out of order";
      }
      previous = note->time;
      previousString = note->stringPos;
      // emplace refuses a key that is already present, which exposes a repeated id.
      EXPECT_TRUE(timeById.emplace(note->id, note->time).second) << what << " " << difficulty << ": id " << note->id << " twice";
    }
    // Ids follow time order over the whole difficulty.
    float last = -1;
    // The map iterates by id, whatever order the notes had in the list. Equal times are fine, as
    // in a chord: ids 0, 1, 2 at times 1, 1, 2 pass, while 1, 2, 1 fail.
    for (const auto& [id, time] : timeById) {
      EXPECT_GE(time, last) << what << " " << difficulty << " id " << id;
      last = time;
    }
  }
  for (const auto& entry : fs::directory_iterator(out / "records")) {
    const std::string record = *Platform::ReadFile(entry.path().string());
    EXPECT_TRUE(IsValidUtf8(record)) << what;
    EXPECT_TRUE(nlohmann::json::accept(record)) << what;
  }
}

// With an error code the iterator does not throw on a folder that does not exist but starts at its
// end, so an output folder that was not created counts as 0 files. Empty directories are not
// counted either.
size_t FilesUnder(const fs::path& dir) {
  size_t count = 0;
  std::error_code ec;
  for (const auto& entry : fs::recursive_directory_iterator(dir, ec)) count += entry.is_regular_file();
  return count;
}

TEST(DamagedSongFolders, EachEndsQuicklyAsImportedOrSkippedWithAReasonAndWhatIsImportedLoads) {
  const fs::path good = Testing::MakeSongFolder("damaged_good");
  const fs::path root = Testing::FreshFolder("damaged");
  int imported = 0;
  int skipped = 0;
  for (const Damage& damage : Damages()) {
    const fs::path dir = root / damage.name;
    fs::copy(good, dir, fs::copy_options::recursive);
    damage.apply(dir);
    // Each damage gets its own output folder beside the song folder, so the chart and the files
    // counted there come from this run alone.
    const fs::path out = root / (damage.name + "_out");
    const auto started = std::chrono::steady_clock::now();
    const ImportRun run = Import(dir, out, root / (damage.name + ".log"));
    const auto took = std::chrono::steady_clock::now() - started;
    // Comes before the status checks, because a killed run would otherwise be reported as ended by
    // a signal.
    ASSERT_FALSE(run.timedOut) << damage.name << ": the importer hung";
    // A folder ends within seconds even on a sanitizer build; the kill limit above only catches hangs.
    EXPECT_LT(took, kFewSeconds) << damage.name << " took " << std::chrono::duration<double>(took).count() << " s";
    ASSERT_TRUE(WIFEXITED(run.status)) << damage.name << ": ended by signal " << WTERMSIG(run.status) << "\n" << run.log;
    const int code = WEXITSTATUS(run.status);
    // Code 0 means imported and 3 means skipped; any other code fails, including the 127 of an
    // importer that could not be started.
    ASSERT_TRUE(code == 0 || code == 3) << damage.name << ": exit code " << code << "\n" << run.log;
    if (code == 0) {
      ++imported;
      EXPECT_NE(damage.expect, Expect::Skipped) << damage.name << " was imported\n" << run.log;
      EXPECT_NE(run.log.find("imported " + dir.string()), std::string::npos) << damage.name << "\n" << run.log;
      CheckImportedChart(out, damage.name);
      if (!damage.songName.empty()) {
        const fs::path recordPath = fs::directory_iterator(out / "records")->path();
        const auto record = nlohmann::json::parse(*Platform::ReadFile(recordPath.string()));
        EXPECT_EQ(record["name"], damage.songName) << damage.name;
      }
    } else {
      ++skipped;
      EXPECT_NE(damage.expect, Expect::Imported) << damage.name << " was skipped\n" << run.log;
      const std::string prefix = "skipped " + dir.string() + ": ";
      const size_t at = run.log.find(prefix);
      ASSERT_NE(at, std::string::npos) << damage.name << "\n" << run.log;
      // Takes the rest of the line after the prefix. With the prefix at 0 and 20 characters long
      // and the line break at 60, that is 60 - 0 - 20 = 40 characters. Without a line break the
      // length becomes huge and substr stops at the log's end.
      const std::string reason = run.log.substr(at + prefix.size(), run.log.find('\n', at) - at - prefix.size());
      EXPECT_GT(reason.size(), 8u) << damage.name << ": " << reason;
      EXPECT_NE(reason.find(damage.reason), std::string::npos) << damage.name << ": " << reason;
      // A skip must be complete: not even a partly written chart or record may remain.
      EXPECT_EQ(FilesUnder(out), 0u) << damage.name << " left files behind";
    }
  }
  // Both outcomes occur: the damage is real, and not everything is refused.
  EXPECT_GT(imported, 12);
  // The list demands 13 imports, which alone meet the bound above, and 23 skips, so at least 8 of
  // the 61 open cases must be refused too. Adding or removing cases shifts these sums.
  EXPECT_GT(skipped, 30);
}

}  // namespace
}  // namespace Kovo::Tools
