#pragma once
// Checks of the readers of outside data (charts, the song database and catalogue, the content catalogue and
// its downloadable bundles, the tuning, the build settings, the save file, the older editions' data, input
// scripts, the command line, audio files, the language files, the song importer's song.ini, MIDI reader and
// whole pipeline, and the platform services' answers and files: the remote configuration, HTTP answers, the
// ad network settings, the game services' records and the desktop device's files), one function per reader.
// Each feeds one input to its reader and
// checks what the reader promises in its header, not only that it survives. The libFuzzer targets under
// fuzz/ call them, and the replay test of tests/fuzz runs them over the saved findings in every build.
//
// A check returns whether the reader accepted the input. An exception the reader does not promise escapes
// the check; a broken promise throws BrokenPromise naming it.
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

namespace Kovo::Fuzz {

class BrokenPromise : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// Throws BrokenPromise with "<reader>: <what>".
[[noreturn]] void Broken(const char* reader, const std::string& what);

bool CheckChartLoader(const std::uint8_t* data, std::size_t size);
bool CheckSongDataBase(const std::uint8_t* data, std::size_t size);
bool CheckSongList(const std::uint8_t* data, std::size_t size);
bool CheckContentCatalog(const std::uint8_t* data, std::size_t size);
bool CheckGameConfig(const std::uint8_t* data, std::size_t size);
bool CheckBuildSettings(const std::uint8_t* data, std::size_t size);
bool CheckSaveCipher(const std::uint8_t* data, std::size_t size);
bool CheckSaveRecord(const std::uint8_t* data, std::size_t size);
bool CheckLegacyValues(const std::uint8_t* data, std::size_t size);
bool CheckInputScript(const std::uint8_t* data, std::size_t size);
bool CheckCommandLine(const std::uint8_t* data, std::size_t size);
bool CheckSongIni(const std::uint8_t* data, std::size_t size);
bool CheckSongFolderCache(const std::uint8_t* data, std::size_t size);
bool CheckLocalScanCache(const std::uint8_t* data, std::size_t size);
bool CheckMidiReader(const std::uint8_t* data, std::size_t size);
bool CheckSongImport(const std::uint8_t* data, std::size_t size);
bool CheckAudioClip(const std::uint8_t* data, std::size_t size);
bool CheckLocalizationData(const std::uint8_t* data, std::size_t size);
bool CheckRemoteConfig(const std::uint8_t* data, std::size_t size);
bool CheckHttpAnswer(const std::uint8_t* data, std::size_t size);
bool CheckAdNetworkSettings(const std::uint8_t* data, std::size_t size);
bool CheckGameServicesStore(const std::uint8_t* data, std::size_t size);
bool CheckAndroidDevice(const std::uint8_t* data, std::size_t size);

// One fuzz target: its name (the executable is <name>_fuzz, its findings tests/fixtures/fuzz/<name>/) and
// its check.
struct Target {
  const char* name;
  bool (*check)(const std::uint8_t* data, std::size_t size);
};
std::span<const Target> Targets();

// Runs a check as a libFuzzer entry point does: a broken promise or any escaping exception is printed and
// aborts, so libFuzzer saves the input as a finding.
int RunAsFuzzInput(bool (*check)(const std::uint8_t*, std::size_t), const std::uint8_t* data, std::size_t size);

}  // namespace Kovo::Fuzz
